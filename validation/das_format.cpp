/*
 * Reads a DAS file for the generic validation run. The first line chooses version 4.0 or 5.0, and
 * the second is the header, with employer, year, number, declared total and staff count. Each
 * detail line is then split into run_.ligne and passed through the ControlesDas checks in a fixed
 * order. The header must be accepted before any detail line, because it sets the run's year and
 * campaign that the date checks read. Each line overwrites the fields of the one before. terminer
 * compares the lines' total in cents and their count with the header, fills the window's labels
 * and chooses the closing box.
 */
#include "validation/das_format.h"

#include <QStringBuilder>
#include <algorithm>
#include <array>
#include <cmath>

#include "common/app_title.h"
#include "platform/vb_values.h"
#include "validation/conversions.h"
#include "validation/field_splitter.h"

namespace validation {

namespace {

const QString kInfo = QStringLiteral("DAS INFO");
const QString kLabDAS = QStringLiteral("LabDAS");
const QString kLabDAS2 = QStringLiteral("LabDAS2");
// Format picture for the totals, with two decimals.
const QString kPicture = QStringLiteral("## ### ### ### ###.00");

using M = QString LigneDas::*;

// Fields 1 to 26, the same in both versions.
constexpr std::array<M, 26> kDebut = {
    &LigneDas::num_salarie,  &LigneDas::nom,         &LigneDas::prenom,     &LigneDas::sf,
    &LigneDas::date_naiss,   &LigneDas::lieu_naiss,  &LigneDas::adresse,    &LigneDas::ville,
    &LigneDas::c_postal,     &LigneDas::presume,     &LigneDas::etranger,   &LigneDas::num_cpt_ccp,
    &LigneDas::num_cpt_banc, &LigneDas::banque,      &LigneDas::agence_banque, &LigneDas::profes,
    &LigneDas::sal_annuel,   &LigneDas::nbj_travail, &LigneDas::type_dure,  &LigneDas::date_es,
    &LigneDas::type_date_es, &LigneDas::sexe,        &LigneDas::telephone,  &LigneDas::Email,
    &LigneDas::CinNumber,    &LigneDas::IdNat,
};
// Fields 27 to 34 of a version 5.0 line.
constexpr std::array<M, 8> kFin5 = {&LigneDas::PrenomPere, &LigneDas::NomMere,      &LigneDas::PrenomMere,
                                    &LigneDas::NIN,        &LigneDas::NumActeNaiss, &LigneDas::IdFonction,
                                    &LigneDas::confirme,   &LigneDas::MotifDuree};
// Fields 27 to 32 of a version 4.0 line: the identity fields in the older order.
constexpr std::array<M, 6> kFin4 = {&LigneDas::NumActeNaiss, &LigneDas::NIN,        &LigneDas::PrenomPere,
                                    &LigneDas::NomMere,      &LigneDas::PrenomMere, &LigneDas::IdFonction};

// Field i, counted from 0, in the version's order: 0 to 31 in version 4.0 and 0 to 33 in 5.0, the
// counts Decoupe_Ligne walks.
M champ(bool version4, int i) {
  if (i < 26) return kDebut[size_t(i)];
  return version4 ? kFin4[size_t(i - 26)] : kFin5[size_t(i - 26)];
}

// A whole number as the captions and the campaign write it (the leading value).
QString entier(double v) { return QString::number(qint64(std::llround(std::clamp(v, -1e15, 1e15)))); }

}  // namespace

// ---- Header

QString Verif_EnteteFichier(const EnteteDas& e) {
  QStringList messages;
  // Only a one-character number reading 0, such as "0", gets the null message; a longer number is
  // judged by the digit rule alone.
  if (e.numero.size() == 1 && valeurEnTete(e.numero) == 0)
    messages << QStringLiteral("Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!");
  // Digits only, so a minus sign or a decimal point fails here.
  if (!seulementParmi(e.numero, u"0123456789")) messages << QStringLiteral("Numéro DAS Non Numérique ou Négatif!!!");
  // After an earlier message, the same text is added with a blank before its "!!!".
  if (!seulementParmi(e.total, u"0123456789.,"))
    messages << (messages.isEmpty() ? QStringLiteral("Montant Total des Salaires Non Numérique ou Négatif!!!")
                                    : QStringLiteral("Montant Total des Salaires Non Numérique ou Négatif !!!"));
  if (!seulementParmi(e.nombre, u"0123456789"))
    messages << (messages.isEmpty() ? QStringLiteral("Nombre Total des Salariés Non Numérique ou Négatif!!!")
                                    : QStringLiteral("Nombre Total des Salariés Non Numérique ou Négatif !!!"));
  // The messages are separated by carriage returns; an empty result means the header passed.
  return messages.join(u'\r');
}

QString texteCampagne(const QString& annee) {
  // For "2024": "01/07/2023-30/06/2024". The first year is the leading number minus one, and the
  // last is the text as written.
  return QStringLiteral("01/07/") % entier(valeurEnTete(annee) - 1) % QStringLiteral("-30/06/") % annee;
}

// The July to December captions (Lab07 to LabT4) take the year before, and the January to June
// captions take the header year: for "2024", Lab07 shows "2023-07" and Lab01 shows "2024-01".
QList<std::pair<QString, QString>> legendesMois(const QString& annee) {
  const QString avant = entier(valeurEnTete(annee) - 1);
  QList<std::pair<QString, QString>> r;
  for (const char* m : {"07", "08", "09", "T3", "10", "11", "12", "T4"})
    r.append({QStringLiteral("Lab") + QLatin1String(m), avant + u'-' + QLatin1String(m)});
  for (const char* m : {"01", "02", "03", "T1", "04", "05", "06", "T2"})
    r.append({QStringLiteral("Lab") + QLatin1String(m), annee + u'-' + QLatin1String(m)});
  return r;
}

// ---- The format

FormatDas::FormatDas() = default;

const ReglagesFormat& FormatDas::reglages() const {
  // Built once and shared by every call.
  static const ReglagesFormat r{kInfo, kInfo,
                                QStringLiteral("Erreur Première Ligne, Vous utilisez un format qui n'est plus "
                                               "supporté  \rVeuillez corriger SVP !!!"),
                                kLabDAS, kLabDAS2};
  return r;
}

Verdict FormatDas::verdictDuFormat(const Execution& e) const {
  Verdict v;
  v.complet = e.issue == Issue::Complete;  // (not yet while the run ends: terminer reads the rest)
  v.retourne = e.constats.aDesErreurs();
  // Tolerated only when there are rejections and no errors.
  v.tolere = !v.retourne && !e.constats.rejets().vide();
  // Both amounts as shown, to the cent, compared in whole cents: the lines'
  // sum is exact, whatever their number.
  const qint64 declare = centimesEnTete(entete_.total);
  qint64 ecart = 0;
  // Falls back to a comparison of doubles when the lines' total or the header amount is out of the
  // cent range, or when their difference overflows qint64.
  const bool horsLimites = e.total.horsLimites || declare == kCentimesHorsLimites ||
                           __builtin_sub_overflow(e.total.centimes, declare, &ecart);
  if (horsLimites) {
    // Beyond 64 bits of cents (no amount the program writes): as a double.
    const double d = e.totalLignes() - valeurEnTete(entete_.total);
    v.comparaison = (d > 0 ? QStringLiteral("Total Lignes DAS > Entête DAS de  ")
                           : QStringLiteral("Total Lignes DAS < Entête DAS de  ")) %
                    texteNombre(d);
  }
  else if (ecart == 0)
    v.comparaison = QStringLiteral("Total Lignes DAS = Entête DAS");
  else
    v.comparaison = (ecart > 0 ? QStringLiteral("Total Lignes DAS > Entête DAS de  ")
                               : QStringLiteral("Total Lignes DAS < Entête DAS de  ")) %
                    texteCentimes(ecart);
  // The header count is read by its leading number: 120 lines against "118" report "> Entête DAS
  // de 2".
  const double ecartNombre = double(e.nombreLignes) - valeurEnTete(entete_.nombre);
  v.comparaison += u'\n';
  if (ecartNombre == 0)
    v.comparaison += QStringLiteral("Total Nb Salariés Lignes DAS = Entête DAS");
  else
    v.comparaison += (ecartNombre > 0 ? QStringLiteral("Total Nb Salariés Lignes DAS > Entête DAS de  ")
                                      : QStringLiteral("Total Nb Salariés Lignes DAS < Entête DAS de  ")) %
                     texteNombre(ecartNombre);
  // Drives the window's warning: true when either the amounts or the counts disagree.
  v.totauxDifferents = horsLimites || ecart != 0 || ecartNombre != 0;
  return v;
}

Boite FormatDas::boiteErreur(const QString& description) const { return {description, common::AppTitle}; }

bool FormatDas::accepterPremiereLigne(const QString& ligne) {
  // Any other first line refuses the file. The version stays fixed for the run and sets the field
  // count of every detail line.
  if (est(ligne, u"DAS VELMORANT VER 4.0")) run_.version4 = true;
  else if (est(ligne, u"DAS VELMORANT VER 5.0")) run_.version4 = false;
  else return false;
  return true;
}

bool FormatDas::lireEntete(const QString& ligne, Execution& e) {
  QString champs[5];
  // Fewer than five fields ending in ';' refuses the header, and nothing of it is kept.
  if (decouperChamps(ligne, champs, 5) < 5) {
    // A header short of its fields is not a DAS header: say so plainly.
    e.boite(QStringLiteral("Erreur Deuxième Ligne incomplète : l'entête doit compter 5 champs suivis chacun de ';'"
                           " \rVeuillez corriger SVP !!!"),
            kInfo);
    e.ajouterMessage(kLabDAS, QStringLiteral("Entête Deuxième Ligne incomplète!!!"));
    return false;
  }
  entete_.employeur = champs[0];
  entete_.annee = champs[1];
  entete_.numero = sansBlancs(champs[2]);
  // "1 234,50" becomes "1234.50" before the comparisons and labels read it.
  entete_.total = sansBlancs(champs[3]).replace(u',', u'.');
  entete_.nombre = champs[4];

  // The chosen file name must begin with the eight-character employer number and hold the year at
  // characters 14 to 17. Both mismatches are reported before the header is refused.
  const bool employeurOk = QStringView(e.nomChoisi).mid(0, 8) == entete_.employeur;
  const bool anneeOk = QStringView(e.nomChoisi).mid(13, 4) == entete_.annee;
  if (!employeurOk) {
    e.boite(QStringLiteral("Erreur N° Employeur Deuxième Ligne différent du Nom du Fichier \rVeuillez corriger SVP !!!"),
            kInfo);
    e.ajouterMessage(kLabDAS, QStringLiteral("N° Employeur Deuxième Ligne différent du Nom du Fichier!!!"));
  }
  if (!anneeOk) {
    e.boite(QStringLiteral("Erreur Année Deuxième Ligne différente du Nom du Fichier \rVeuillez corriger SVP !!!"), kInfo);
    e.ajouterMessage(kLabDAS, QStringLiteral("Année Deuxième Ligne différente du Nom du Fichier!!!"));
  }
  if (!employeurOk || !anneeOk) return false;

  // The year and campaign are set before preparerCampagne, which reads them. The detail lines'
  // date checks rely on the dates it prepares.
  run_.annee = entete_.annee;
  run_.campagne = texteCampagne(entete_.annee);
  run_.preparerCampagne();
  e.messagesEntete(Verif_EnteteFichier(entete_), kInfo, kLabDAS);

  // Affiche_Entete
  e.libelles[QStringLiteral("LabSalDAS")] = entete_.total;
  e.libelles[QStringLiteral("LabNbDAS")] = entete_.nombre;
  e.libelles[QStringLiteral("LabNumDAS")] = entete_.numero;
  e.libelles[QStringLiteral("LabAnn")] = entete_.annee;
  e.libelles[QStringLiteral("LabEmpl")] = entete_.employeur;
  e.employeur = entete_.employeur;
  e.anneeOuPeriode = entete_.annee;
  // The counters start from zero at each header, so a second run does not inherit the rate or the
  // count of incomplete lines.
  run_.ninValides = 0;
  run_.nationauxPresents = 0;
  incompletes_ = 0;
  return true;
}

// ---- Detail lines

namespace {

bool blancOuApostrophe(QChar c) { return c == u' ' || c == u'\''; }

// The field `valeur` written into `champ` with each apostrophe made a blank,
// in the buffer the field already holds when it is its own and large enough
// (the fields of the previous line, mostly): a line then costs no allocation.
// An empty field found stays an empty text, never a null one.
void poserChamp(QString& champ, QStringView valeur) {
  // A new copy is made when the value is empty (the field becomes an empty, non-null text), when
  // the field's buffer is shared or when it is too small.
  if (valeur.isEmpty() || !champ.isDetached() || champ.capacity() < valeur.size()) {
    champ = valeur.toString();
    if (valeur.contains(u'\'')) champ.replace(u'\'', u' ');
    return;
  }
  // Writes in place, over the old characters, changing apostrophes as it copies.
  champ.resize(valeur.size());
  std::transform(valeur.begin(), valeur.end(), champ.data(), [](QChar c) { return c == u'\'' ? QChar(u' ') : c; });
}

}  // namespace

int FormatDas::Decoupe_Ligne(const QString& ligne) {
  const int attendus = run_.version4 ? 32 : 34;
  // As the fields of the line with its apostrophes made blanks: a field's
  // apostrophes at its ends go with its blanks.
  LigneDas& l = run_.ligne;
  const QStringView texte(ligne);
  int trouves = 0;
  qsizetype debut = 0;
  // One plain walk over the line (its fields are short: a search call for
  // each ";" costs more than it saves).
  for (qsizetype fin = 0; fin < texte.size() && trouves < attendus; ++fin) {
    if (texte[fin] != u';') continue;
    qsizetype a = debut;
    qsizetype b = fin;
    while (a < b && blancOuApostrophe(texte[a])) ++a;
    while (b > a && blancOuApostrophe(texte[b - 1])) --b;
    // " 'DUPONT' ;" gives "DUPONT"; an inner apostrophe, as in "L'ABBE", becomes a blank: "L
    // ABBE".
    poserChamp(l.*champ(run_.version4, trouves++), texte.sliced(a, b - a));
    debut = fin + 1;
  }
  // Every field is written: a short line leaves none of the previous line's values.
  for (int i = trouves; i < attendus; ++i) (l.*champ(run_.version4, i)).clear();
  // The split never writes these two fields in version 4.0, so they are cleared to stay empty for
  // the checks.
  if (run_.version4) {
    l.confirme.clear();
    l.MotifDuree.clear();
  }
  // "1 234,50" becomes "1234.50" and "3 65" becomes "365" before the numeric checks read them.
  if (l.sal_annuel.contains(u' ')) l.sal_annuel.remove(u' ');
  l.sal_annuel.replace(u',', u'.');
  if (l.nbj_travail.contains(u' ')) l.nbj_travail.remove(u' ');
  return trouves;
}

void FormatDas::validerLigne(const QString& texte, int numero, Execution& e) {
  // The checks raise their findings through the run, so it points at this run's lists before any
  // check.
  run_.constats = &e.constats;
  run_.numero = numero;
  const int attendus = run_.version4 ? 32 : 34;
  const int trouves = Decoupe_Ligne(texte);
  LigneDas& l = run_.ligne;
  if (trouves < attendus) {
    // One rejection naming the line, its checks skipped; one box for the
    // run, at the first such line, counting them all.
    const LigneConstat sujet{numero, l.num_salarie, l.nom, l.prenom};
    const QString raison = u"Ligne incomplète : " % QString::number(trouves) %
                           u" champ(s) suivi(s) de ';' au lieu de " % QString::number(attendus) %
                           u", ligne non vérifiée";
    e.constats.ajouter(constat(Classe::Rejet, true, sujet, prefixe(sujet) % u"  -  " % raison, raison));
    // The first incomplete line adds the box and records its index. Each later one rewrites that
    // box's text, so it ends with the full count, for example "Le fichier compte 3 lignes
    // incomplètes".
    if (incompletes_++ == 0) {
      boiteIncompletes_ = e.boites.size();
      premiereIncomplete_ = u"Erreur format de données pour le salarié N° " % l.num_salarie % u"\rLigne " %
                            QString::number(numero) % u" incomplète : " % QString::number(trouves) %
                            u" champ(s) suivi(s) de ';' au lieu de " % QString::number(attendus) % u".\r";
      e.boiteFaute(QString(), common::AppTitle);
    }
    // Only rewrites when the recorded box exists in the list.
    if (boiteIncompletes_ < e.boites.size())
      e.boites[boiteIncompletes_].texte =
          premiereIncomplete_ %
          (incompletes_ == 1 ? QStringLiteral("C'est la seule ligne incomplète du fichier")
                             : u"Le fichier compte " % QString::number(incompletes_) % u" lignes incomplètes") %
          u" : chacune figure dans les Erreurs de Rejet, sans autre contrôle.";
    return;
  }

  // The order matters: a check may correct its field in place, and later checks see the change.
  // etranger comes first because the NIN and account checks are skipped when it is "O".
  ControlesDas c(run_);
  using L = LabelDas;
  QString vide;
  QString blanc = QStringLiteral(" ");
  c.Verif_Code(l.etranger, L::Etranger);
  c.Verif_Numerique(l.num_salarie, L::NumSalarie);
  c.Verif_Texte(l.nom, vide, L::Nom);
  c.Verif_Texte(l.prenom, vide, L::Prenom);
  c.Verif_Texte(l.PrenomPere, vide, L::PrenomPere);
  c.Verif_Texte(l.NomMere, vide, L::NomMere);
  c.Verif_Texte(l.PrenomMere, vide, L::PrenomMere);
  if (!est(l.etranger, u"O")) c.Verif_Numerique(l.NIN, L::Nin);
  c.Verif_Texte(l.IdNat, vide, L::Nationalite);
  c.Verif_Code(l.sf, L::SituationFamiliale);
  c.Verif_Date(l.date_naiss, L::DateNaissance);
  c.Verif_Texte(l.adresse, blanc, L::Adresse);
  c.Verif_Texte(l.IdFonction, vide, L::CodeFonction);
  c.Verif_Code(l.presume, L::Presume);
  if (!est(l.etranger, u"O")) c.Verif_Texte(l.num_cpt_ccp, l.num_cpt_banc, L::CompteCcp);
  c.Verif_Numerique(l.sal_annuel, L::SalaireAnnuel);
  c.Verif_Numerique(l.nbj_travail, L::DureeTravaillee);
  c.Verif_Code(l.type_dure, L::TypeDuree);
  c.Verif_Date(l.date_es, L::DateEntreeSortie);
  c.Verif_Code(l.type_date_es, L::TypeEntreeSortie);
  c.Verif_Code(l.sexe, L::Categorie);
  // Telephone and mail are optional: an empty one is not checked.
  if (!l.telephone.isEmpty()) c.Verif_Code(l.telephone, L::Telephone);
  if (!l.Email.isEmpty()) c.Verif_Code(l.Email, L::Mail);
  c.verifierNomsMere();
  c.verifierNulsLus();

  // A salary whose cents are not digits was listed by its own check and adds nothing.
  if (const auto montant = centimesLigne(l.sal_annuel)) e.total.ajouter(*montant);
}

// ---- End of the run

void FormatDas::terminer(Execution& e) {
  // The rate is worked out only when present nationals were counted, so it never divides by zero:
  // 12 valid NINs out of 50 give 24, which shows the box if the run has no errors.
  if (run_.nationauxPresents != 0) {
    const double taux = double(run_.ninValides) / double(run_.nationauxPresents) * 100;
    if (!e.constats.aDesErreurs() && taux < 30)
      e.boite(QStringLiteral("Votre DAS présente un faible taux ") % platform::vb::Format(taux, QStringLiteral(" ## ###.00")) %
                  QStringLiteral("  % de salariés possèdent un NIN correcte !"),
              common::AppTitle, platform::Icon::Information);
  }

  // Both totals are shown from their cents, unless they are out of range; then they are shown from
  // the double.
  e.libelles[QStringLiteral("LabTotSalaires")] = e.total.horsLimites
                                                     ? platform::vb::Format(e.totalLignes(), kPicture)
                                                     : platform::vb::Format(e.total.centimes, 2, kPicture);
  const qint64 declare = centimesEnTete(entete_.total);
  e.libelles[QStringLiteral("LabSalDAS")] = declare == kCentimesHorsLimites
                                                ? platform::vb::Format(valeurEnTete(entete_.total), kPicture)
                                                : platform::vb::Format(declare, 2, kPicture);
  e.libelles[QStringLiteral("LabTotSalaries")] = QString::number(e.nombreLignes);

  const Verdict v = verdict(e);
  e.libelles[kLabDAS2] = v.comparaison;
  // The error box takes precedence; the tolerance box shows only when there is no error.
  if (v.retourne)
    e.boiteFaute(QStringLiteral("Votre Das Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\r"
                                "Veuillez Corriger votre Fichier avant envoi, S.V.P!!!"),
                 QStringLiteral("DAS VELMORANT"), platform::Icon::Warning);
  else if (v.tolere)
    e.boite(QStringLiteral("Votre Das sera acceptée même avec quelques lignes sans numéros de compte  CCP ou "
                           "bancaire, ou SS manquants, mais de préférence nous vous recommandant  de les renseigner !"),
            QStringLiteral("DAS VELMORANT"), platform::Icon::Information);

  // The month captions are set from the header year at the end of each run.
  for (const auto& [nom, legende] : legendesMois(entete_.annee)) e.libelles[nom] = legende;
}

}  // namespace validation
