/*
 * Reads a CI declaration file for a validation run and checks it. The first line picks the
 * version. The second line is the header: it is split and must match the chosen file name, then
 * its labels are filled and its dates, charges and bank account are checked. Each detail line is
 * split, given the field checks of ci_regles, compared against itself and the header, and its
 * indemnity is added to the run's total. At the end the lines' total and count are set against the
 * header in the verdict and in the red labels. `entete_`, `affichee_` and `version_` carry the
 * header's state from `lireEntete` to every later call.
 */
#include "validation/ci_fichier.h"

#include <QStringBuilder>
#include <cmath>
#include <exception>

#include "common/app_title.h"
#include "common/keys.h"
#include "platform/vb_values.h"
#include "validation/conversions.h"
#include "validation/field_splitter.h"

namespace validation::ci {

namespace vb = platform::vb;

namespace {

const QString kLabMessages = QStringLiteral("LabDAS");
const QString kLabComparaison = QStringLiteral("LabDAS2");
const QString kTitreFichier = QStringLiteral("Fichier Déclaration nominative CI");
const QString kTitreRejete = QStringLiteral("Votre Fichier de déclaration liste nominative sera rejeté !");
const QString kTitreCharge = QStringLiteral("controle charge");
const QString kCorriger = QStringLiteral("\rVeuillez corriger SVP !!!");
const QString kPicture = QStringLiteral("## ### ### ###.00");
const QString kPictureEcart = QStringLiteral("## ### ### ###.##");

// Rounded to cents the way the display pictures round (halves away from 0).
qint64 auCentime(qint64 dixMilliemes) {
  // Works in ten-thousandths: it adds half a cent, then truncates to whole cents on the absolute
  // value, so halves round away from zero. For example, 12350 (1.2350) becomes 12400 and -12350
  // becomes -12400, while 12349 becomes 12300.
  const qint64 a = (std::llabs(dixMilliemes) + 50) / 100 * 100;
  return dixMilliemes < 0 ? -a : a;
}

// A header amount as its label shows it, read back as a number.
std::optional<double> affiche(const QString& montant, QString* texte) {
  // A non-numeric amount is shown as its raw text and yields no number, so every comparison that
  // needs it is skipped.
  if (!vb::IsNumeric(montant)) {
    *texte = montant;
    return std::nullopt;
  }
  *texte = vb::Format(vb::CDbl(montant), kPicture);
  // The number is read back from the formatted text, so later comparisons use the value as the
  // label shows it, rounded to the cent by the picture.
  return vb::CDbl(*texte);
}

// A header finding: its text alone in the rejection list, neither counted nor
// printed.
void listerEntete(Execution& x, const QString& texte) {
  // Non-blocking and without columns. It is added without being counted, so `rejets().compte()`
  // never includes header findings.
  Constat k;
  k.classe = Classe::Rejet;
  k.bloquant = false;
  k.colonnes = false;
  k.texte = texte;
  x.constats.ajouterSansCompter(std::move(k));
}

}  // namespace

const QString kTexteCompteErrone = QStringLiteral(
    "Numéro de compte bancaire erroné, veuillez le corriger, afin que l'on puisse effectuer le paiement SVP");
const QString kListeCompteErrone =
    QStringLiteral("Erreur, compte bancaire de l'entreprise erroné, vérifier la clé SVP !");

QString ExtractFileName(const QString& wFichier) {
  // For example, "12345678ABCDEFGHIJ_copie" gives "12345678ABCDEFGHIJ". `lireEntete` compares this
  // with employer plus reference.
  const qsizetype i = wFichier.indexOf(u'_');
  return i < 0 ? wFichier : wFichier.left(i);
}

bool DecouperEntete(const QString& ligne, Version version, EnteteCi& e) {
  if (version == Version::V1) {
    // Version 1.0 reads fixed columns (position, width) and always reports success, whatever the
    // line's length. Characters 104 and 105, between ChargeCi and the account, are not read.
    e.employeur = champFixe(ligne, 1, 8);
    e.reference = champFixe(ligne, 9, 10);
    e.date_arret = champFixe(ligne, 19, 10);
    e.Date_reprise = champFixe(ligne, 29, 10);
    e.Montant_Indemnise = avecSepDecimal(champFixe(ligne, 39, 15));
    e.Effect_Mis_arret = champFixe(ligne, 54, 5);
    e.ChargePat = avecSepDecimal(champFixe(ligne, 59, 15));
    e.ChargeCp = avecSepDecimal(champFixe(ligne, 74, 15));
    e.ChargeCi = avecSepDecimal(champFixe(ligne, 89, 15));
    e.NCompteBnq = champFixe(ligne, 106, 20);
    e.LibAgBnq = champFixe(ligne, 126, 30);
    return true;
  }
  constexpr int kLus = 11;
  QString c[kLus];
  // Only the first eleven fields are read. The employer and reference share the first field, and
  // c[8] is left unused.
  const int trouves = decouperChamps(ligne, c, kLus);
  e.employeur = vb::Trim(vb::Mid(c[0], 1, 8));
  e.reference = vb::Trim(vb::Mid(c[0], 9, 10));
  e.date_arret = c[1];
  e.Date_reprise = c[2];
  e.Montant_Indemnise = avecSepDecimal(c[3]);
  e.Effect_Mis_arret = c[4];
  e.ChargePat = avecSepDecimal(c[5]);
  e.ChargeCp = avecSepDecimal(c[6]);
  e.ChargeCi = avecSepDecimal(c[7]);
  e.NCompteBnq = c[9];
  e.LibAgBnq = c[10];
  // Fields are still assigned when fewer are found. `lireEntete` then rejects the header on the
  // false result.
  return trouves == kLus;
}

QString Verif_EnteteFichier(const EnteteCi& e) {
  struct Regle {
    const QString& champ;
    const char16_t* permis;
    QString texte;  // the message without its "!!!"
  };
  const Regle regles[] = {
      {e.employeur, u"0123456789", QStringLiteral("N° SS Employeur Non Numérique ou Négatif")},
      {e.reference, u"0123456789", QStringLiteral("Référence Non Numérique ou Négatif")},
      {e.Montant_Indemnise, u"0123456789.,",
       QStringLiteral("Montant Total des Salaires indemnisés Non Numérique ou Négatif")},
      {e.Effect_Mis_arret, u"0123456789", QStringLiteral("Nombre Total des Salariés Non Numérique ou Négatif")},
  };
  QString r;
  for (const Regle& g : regles) {
    // A field passes only if every character is in its allowed set. The minus sign is never
    // allowed, which is how "Négatif" is caught.
    if (seulementParmi(g.champ, g.permis)) continue;
    // The first message has no blank before its "!!!", the later ones do.
    if (r.isEmpty())
      r = g.texte % u"!!!";
    else
      r += u'\r' % g.texte % u" !!!";
  }
  return r;
}

double ChargeDuFonds(double montantAffiche, double taux) {
  // The product goes through the currency conversion (four decimals) and then the display picture
  // (two decimals), so it matches what the charge label shows. For example, 1000.00 × 0.26 gives
  // "260.00", which reads back as 260. An out-of-range product throws, and `Affiche_Entete`
  // catches it.
  return vb::CDbl(vb::Format(vb::CCur(montantAffiche * taux), kPicture));
}

EnteteAffichee Affiche_Entete(const EnteteCi& e, Execution& x) {
  EnteteAffichee a;
  QString texteMontant;
  a.montantAffiche = affiche(e.Montant_Indemnise, &texteMontant);
  // When the amount is unreadable, `dixMilliemesAffiches` stays empty too, and the totals
  // comparison then reports that it is impossible.
  if (a.montantAffiche) {
    // Exact: the text's value rounded to the cent as the label rounds it.
    if (const auto dm = dixMilliemesExacts(vb::Trim(e.Montant_Indemnise)))
      a.dixMilliemesAffiches = (std::llabs(*dm) + 50) / 100 * 100 * (*dm < 0 ? -1 : 1);
    else
      a.dixMilliemesAffiches = dixMilliemes(*a.montantAffiche);
  }
  x.libelles[QStringLiteral("LabRef")] = e.reference;
  x.libelles[QStringLiteral("LabEmpl")] = e.employeur;
  x.libelles[QStringLiteral("LabDateArret")] = e.date_arret;
  x.libelles[QStringLiteral("LabDateReprise")] = e.Date_reprise;
  x.libelles[QStringLiteral("LabMtIndemnise")] = texteMontant;
  x.libelles[QStringLiteral("LabEffectif")] = e.Effect_Mis_arret;
  struct Charge {
    const char* label;
    const QString& valeur;
    double taux;
    QString alerte;
  };
  const Charge charges[] = {
      {"LabChg26", e.ChargePat, 0.26, QStringLiteral("le montant des charges SS 26% est incorrecte")},
      {"LabCh1221", e.ChargeCp, 0.1221, QStringLiteral("le montant des charges VELMORANT CP 12.21% est incorrecte")},
      {"LabChg0375", e.ChargeCi, 0.00375,
       QStringLiteral("le montant des charges CI part salarié 0.375% est incorrecte")},
  };
  std::optional<double> declarees[3];
  // A charge's label gets its text even when that text is not a number. `declarees[i]` then stays
  // empty, and the charge is later reported as incorrect.
  for (int i = 0; i < 3; ++i) {
    QString texte;
    declarees[i] = affiche(charges[i].valeur, &texte);
    x.libelles[QString::fromLatin1(charges[i].label)] = texte;
  }
  x.libelles[QStringLiteral("LabNCompte")] = e.NCompteBnq;
  x.libelles[QStringLiteral("LanBanque")] = e.LibAgBnq;

  // The site's dates. One that cannot be read is reported; the order of the
  // two is then not checked.
  const auto arret = lireDateSouple(e.date_arret);
  a.reprise = lireDateSouple(e.Date_reprise);
  auto dateIllisible = [&x](const QString& quoi, const QString& valeur) {
    const QString liste = u"Erreur Date " % quoi % u" du chantier non valide : " % valeur % u" !";
    x.rejetEntete(u"Date " % quoi % u" du chantier non valide (" % valeur % u"), veuillez la corriger SVP",
                  kTitreRejete, platform::Icon::Critical, liste);
    listerEntete(x, liste);
  };
  if (!arret) dateIllisible(QStringLiteral("arrêt"), e.date_arret);
  if (!a.reprise) dateIllisible(QStringLiteral("reprise"), e.Date_reprise);
  // Order is only checked when both dates are read, so an unreadable date yields one finding, not
  // two.
  if (arret && a.reprise && *a.reprise < *arret) {
    const QString liste = QStringLiteral("Erreur Date arrêt ou de reprise du chantier incorrecte!");
    x.rejetEntete(QStringLiteral("Date arrêt doit être antérieur à la date de reprise, veuillez la corriger SVP"),
                  kTitreRejete, platform::Icon::Critical, liste);
    listerEntete(x, liste);
  }

  // The charges against the declared total, as the labels show them.
  if (!a.montantAffiche) {
    x.rejetEntete(
        QStringLiteral("le montant indemnisé de l'entête est illisible, les charges ne peuvent être contrôlées"),
        kTitreCharge, platform::Icon::Warning);
  } else {
    // Each charge is compared exactly, as doubles, with the value its label shows. A missing
    // declared charge or an overflowing product counts as wrong and gives a warning.
    for (int i = 0; i < 3; ++i) {
      bool juste = false;
      if (declarees[i]) {
        try {
          const double attendue = ChargeDuFonds(*a.montantAffiche, charges[i].taux);
          juste = attendue == *declarees[i];
        } catch (const std::exception&) {
          juste = false;  // beyond the currency's range
        }
      }
      if (!juste) x.rejetEntete(charges[i].alerte, kTitreCharge, platform::Icon::Warning);
    }
  }

  // The account finding, like the date findings, appears both as a box and in the rejection list.
  // The charge warnings appear only as boxes.
  if (!Verif_CompteBanque(e.NCompteBnq)) {
    x.rejetEntete(kTexteCompteErrone, kTitreRejete, platform::Icon::Critical, kListeCompteErrone);
    listerEntete(x, kListeCompteErrone);
  }
  return a;
}

// Version 3.0 adds the function code as a twelfth field.
int champsAttendus(Version version) { return version == Version::V3 ? 12 : 11; }

int DecouperLigne(const QString& ligne, Version version, LigneCi& l) {
  QString t = ligne;
  // Apostrophes become blanks before splitting, so no field keeps one.
  t.replace(u'\'', u' ');
  int trouves = NbChamps;
  if (version == Version::V1) {
    struct Colonnes {
      Champ champ;
      int colonne, largeur;
    };
    static const Colonnes colonnes[] = {
        {N_SecSoc, 1, 12},          {nom, 13, 30},           {prenom, 43, 30},
        {date_naiss, 73, 10},       {profes, 83, 25},        {Date_embauche, 108, 10},
        {date_arret, 118, 10},      {Date_reprise, 128, 10}, {Nb_Heure, 138, 5},
        {Salaire_Horaire, 143, 15}, {Mt_Indemnise, 158, 15},
    };
    // The fixed columns follow one another without a gap, from 1 to 172. Version 1.0 has no
    // function code.
    for (const Colonnes& c : colonnes) l[c.champ] = champFixe(t, c.colonne, c.largeur);
    l[IdFonction].clear();
    majusculesEnPlace(l[Nb_Heure]);
  } else {
    // Splits straight into the record's array. In version 2.0 the twelfth slot is cleared so that
    // no function code from an earlier line remains in the reused `ligne_`.
    trouves = decouperChamps(t, l.champ.data(), champsAttendus(version));
    if (version == Version::V2) l[IdFonction].clear();
  }
  // Blanks are removed from the wage and the indemnity, and the decimal separator is made uniform,
  // before any check reads them.
  l[Salaire_Horaire] = avecSepDecimal(sansBlancs(l[Salaire_Horaire]));
  l[Mt_Indemnise] = avecSepDecimal(sansBlancs(l[Mt_Indemnise]));
  // The fixed-column reading always counts as complete.
  return version == Version::V1 ? champsAttendus(version) : trouves;
}

FormatCi::FormatCi(int anneeCourante) : anneeCourante_(anneeCourante) {
  reglages_.titreChoix = QStringLiteral("DAS INFO");
  reglages_.titreFichier = kTitreFichier;
  reglages_.messagePremiereLigne =
      QStringLiteral(
          "Erreur Première Ligne différente de DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 1.0 ou 2.0 ou "
          "3.0") +
      kCorriger;
  reglages_.labelMessages = kLabMessages;
  reglages_.labelComparaison = kLabComparaison;
}

// Only an exact match of the whole line is accepted. A trailing blank or a different case rejects
// the file, and `version_` keeps its previous value.
bool FormatCi::accepterPremiereLigne(const QString& ligne) {
  if (ligne == u"DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 1.0")
    version_ = Version::V1;
  else if (ligne == u"DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 2.0")
    version_ = Version::V2;
  else if (ligne == u"DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 3.0")
    version_ = Version::V3;
  else
    return false;
  return true;
}

bool FormatCi::lireEntete(const QString& ligne, Execution& e) {
  // The checks run in this order: split, year of the stop, file name, digit checks, then display.
  // A failure at either early return leaves `affichee_` as it was, and the run stops at the
  // header.
  if (!DecouperEntete(ligne, version_, entete_)) {
    e.boite(QStringLiteral("Erreur Deuxième Ligne incomplète : l'entête doit compter 11 champs suivis chacun de ';' ") +
                kCorriger,
            kTitreFichier);
    e.ajouterMessage(kLabMessages, QStringLiteral("Entête Deuxième Ligne incomplète!!!"));
    return false;
  }
  e.employeur = entete_.employeur;
  // The print-outs name the year of the site's stop.
  const auto arret = lireDateSouple(entete_.date_arret);
  // An unreadable stop date leaves the year empty.
  e.anneeOuPeriode = arret ? QString::number(arret->year()) : QString();

  // The employer and reference are trimmed, so the file name must begin with them exactly, with no
  // padding.
  if (ExtractFileName(e.nomChoisi) != entete_.employeur + entete_.reference) {
    e.boite(QStringLiteral("Erreur Numéro réference Deuxième Ligne différente du Nom du Fichier ") + kCorriger,
            kTitreFichier);
    e.ajouterMessage(kLabMessages, QStringLiteral("Référence Deuxième Ligne différente du Nom du Fichier!!!"));
    return false;
  }

  // Reports the header's digit messages, if any, before the labels and the date, charge and
  // account checks fill the display.
  e.messagesEntete(Verif_EnteteFichier(entete_), QStringLiteral("DAS INFO"), kLabMessages);
  affichee_ = Affiche_Entete(entete_, e);
  return true;
}

void FormatCi::validerLigne(const QString& ligne, int numero, Execution& e) {
  const int attendus = champsAttendus(version_);
  const int trouves = DecouperLigne(ligne, version_, ligne_);
  // A short record gives one blocking rejection. Its field checks and comparisons are skipped, and
  // its amount is not added to the total.
  if (trouves < attendus) {
    const LigneConstat s = sujet(ligne_, ContexteCi{e.constats, numero});
    const QString raison = u"Ligne incomplète : " % QString::number(trouves) %
                           u" champ(s) suivi(s) de ';' au lieu de " % QString::number(attendus) %
                           u", ligne non vérifiée";
    e.constats.ajouter(constat(Classe::Rejet, true, s, prefixe(s) % u"  -  " % raison, raison));
    return;
  }
  ContexteCi c{e.constats, numero, anneeCourante_};
  // The field checks run first because they upper-case the text fields. The subject built
  // afterwards therefore shows the names in upper case.
  VerifierChamps(ligne_, version_, c);
  comparerLigne(sujet(ligne_, c), e);
  // An indemnity whose first decimals are not digits adds nothing: its own
  // check reported it.
  if (const auto montant = centimesLigne(ligne_[Mt_Indemnise])) e.total.ajouter(*montant);
}

// The record's dates with each other and with the site, and its indemnity
// against hours x hourly wage x 0.75. These findings have no short text and
// are not printed. A value that cannot be read was reported by its own check
// and leaves its comparison undone.
void FormatCi::comparerLigne(const LigneConstat& s, Execution& e) {
  auto ajouter = [&](Classe classe, QStringView raison) {
    Constat k = constat(classe, false, s, prefixeNom(s) % raison, QString());
    k.colonnes = false;
    e.constats.ajouter(std::move(k));
  };
  const auto arret = lireDateSouple(ligne_[date_arret]);
  const auto reprise = lireDateSouple(ligne_[Date_reprise]);
  if (arret && reprise && *reprise < *arret)
    ajouter(Classe::Rejet, u"  -  Date arret ulterieur à la date de reprise pour ce salarié !!");

  const auto heures = nombreLocal(ligne_[Nb_Heure]);
  const auto salaire = nombreLocal(ligne_[Salaire_Horaire]);
  const auto declare = dixMilliemes(ligne_[Mt_Indemnise]);
  if (heures && salaire && declare) {
    // Versions 2.0 and 3.0 compare to the cent; version 1.0 to four places.
    const auto calcule = dixMilliemes(*heures * *salaire * 0.75);
    // Version 1.0 compares the full four decimals. For example, 8 hours × 10.5 × 0.75 = 63, which
    // is 630000 in ten-thousandths. A computed 63.12345 becomes 631235 (63.1235), which only
    // equals a four-place declaration. Versions 2.0 and 3.0 first round it to 631200.
    const bool juste = calcule && (version_ == Version::V1 ? *calcule : auCentime(*calcule)) == *declare;
    if (!juste) ajouter(Classe::Corrige, u"  -  Salaire horaire ou montant indemnise incorrecte !");
  }

  // Only a worker's resume date later than the site's is refused. An equal date passes, and
  // nothing is checked when either date is unreadable.
  if (reprise && affichee_.reprise && *reprise > *affichee_.reprise)
    ajouter(Classe::Rejet, u"  -  Date reprise de ce salarié non compatible avec celle du chantier");
}

void FormatCi::terminer(Execution& e) {
  const Verdict v = verdict(e);
  if (v.retourne)
    e.boiteFaute(
        QStringLiteral("Votre Fichier de déclaration de la liste nominative vous sera retourné par la VELMORANT"),
        common::AppTitle, platform::Icon::Critical);

  // When the exact total overflowed, the label falls back to the lines' total as a double.
  e.libelles[QStringLiteral("LabTotSalaires")] =
      e.total.horsLimites ? avecSepDecimal(vb::CStr(e.totalLignes())) : texteCentimes(e.total.centimes);
  e.libelles[QStringLiteral("LabTotSalaries")] = QString::number(e.nombreLignes);
  e.libelles[kLabComparaison] = v.comparaison;
  // Dark red marks each pair whose values differ, with the lines' label next to the header's.
  if (montantDifferent(e)) e.libellesRougeFonce << QStringLiteral("LabTotSalaires") << QStringLiteral("LabMtIndemnise");
  if (nombreDifferent(e)) e.libellesRougeFonce << QStringLiteral("LabTotSalaries") << QStringLiteral("LabEffectif");
}

namespace {
// The lines' total as its label shows it, in ten-thousandths.
std::optional<qint64> totalAffiche(const Execution& e) {
  // The limit keeps `centimes * 100` below the range of qint64, which tops out near 9.22e18.
  if (e.total.horsLimites || std::llabs(e.total.centimes) >= qint64(9e16)) return std::nullopt;
  return e.total.centimes * 100;
}
}  // namespace

bool FormatCi::montantDifferent(const Execution& e) const {
  const auto lignes = totalAffiche(e);
  const auto declare = affichee_.dixMilliemesAffiches;
  // Unknown totals are not shown as different. The verdict reports them as an impossible
  // comparison instead.
  return lignes && declare && *lignes != *declare;
}

bool FormatCi::nombreDifferent(const Execution& e) const {
  // Both counts are read as numbers, so "012" in the header equals 12 lines.
  return valeurEnTete(QString::number(e.nombreLignes)) != valeurEnTete(entete_.Effect_Mis_arret);
}

Verdict FormatCi::verdictDuFormat(const Execution& e) const {
  Verdict v;
  v.complet = e.issue == Issue::Complete;  // (not yet while the run ends: terminer reads the rest)
  // Returned for any rejection counted, whatever its flag.
  v.retourne = e.constats.rejets().compte() != 0;
  // Tolerated means there are rejections in the list but none counted, such as header findings
  // added without counting.
  v.tolere = !v.retourne && !e.constats.rejets().vide();

  const auto lignes = totalAffiche(e);
  const auto declare = affichee_.dixMilliemesAffiches;
  if (!lignes || !declare) {
    v.comparaison = QStringLiteral("Montant indemnisé de l'Entête illisible : comparaison impossible");
    v.totauxDifferents = true;
  } else if (*lignes != *declare) {
    qint64 d = 0;
    // When the difference itself overflows, it is computed in doubles and scaled back to units.
    // Otherwise the exact ten-thousandths are formatted with four decimals.
    const bool horsLimites = __builtin_sub_overflow(*lignes, *declare, &d);
    v.comparaison =
        (*lignes > *declare ? QStringLiteral("Cumul Montant indemnisé du Fichier déclaration nominative > Entête Fichier de  ")
               : QStringLiteral("Cumul Montant indemnisé du Fichier déclaration nominative < Entête Fichier de  ")) %
        (horsLimites ? vb::Format(std::fabs(double(*lignes) - double(*declare)) / 10000, kPictureEcart)
                     : vb::Format(std::llabs(d), 4, kPictureEcart));
    v.totauxDifferents = true;
  }
  // The headcount text is appended straight after any amount text in the same string.
  const double ecart = valeurEnTete(QString::number(e.nombreLignes)) - valeurEnTete(entete_.Effect_Mis_arret);
  if (ecart != 0) {
    v.comparaison += (ecart > 0 ? QStringLiteral("Total Nb Salariés du Fichier > Entête Fichier de  ")
                                : QStringLiteral("Total Nb Salariés du Fichier < Entête Fichier de  ")) %
                     vb::CStr(std::fabs(ecart));
    v.totauxDifferents = true;
  }
  return v;
}

Boite FormatCi::boiteErreur(const QString&) const {
  // The description is ignored, and every failure shows this fixed advice about the decimal
  // separator.
  return {QStringLiteral("Votre fichier présente des anomalies, veuillez vérifier les paramêtres régionaux de votre "
                         "ordinateur SVP  (mettez le '.' au lieu de la ','   comme séparateur décimal) !"),
          common::AppTitle, platform::Icon::Warning};
}

}  // namespace validation::ci
