/*
 * Reads one DAC declaration file for a validation run. FormatDac accepts only the fixed first
 * line. lireEntete then splits and checks the header, matches it against the chosen file's name
 * and fixes the period's bounds; it must succeed before validerLigne checks any detail line. Each
 * complete detail line adds its counts of national lines and lines without an account to the
 * format's counters, and its amount in cents to the run's total. terminer fills the total labels,
 * asks for the verdict and shows the closing box, and verdictDuFormat compares lines against
 * header in ten-thousandths and headcounts as numbers.
 */
#include "validation/dac_fichier.h"

#include <QStringBuilder>

#include "common/app_title.h"
#include "platform/vb_values.h"
#include "validation/conversions.h"
#include "validation/field_splitter.h"

namespace validation::dac {

namespace vb = platform::vb;

namespace {

const QString kLabMessages = QStringLiteral("LabDAC");
const QString kLabComparaison = QStringLiteral("LabDAC2");
const QString kTitre = QStringLiteral("DAC INFO");
// Begins with a carriage return so the request to correct stands on its own line under each error
// text.
const QString kCorriger = QStringLiteral("\rVeuillez corriger SVP !!!");
// Picture used by vb::Format both for the lines' total and for the difference shown in the
// comparison label.
const QString kPictureTotal = QStringLiteral("## ### ### ### ###.00");

}  // namespace

// Every field is assigned even when the record is short, so the labels still see what was written;
// only the return value tells the caller the header was incomplete.
bool DecouperEntete(const QString& ligne, EnteteDac& e) {
  QString champs[kChampsEntete];
  const int trouves = decouperChamps(ligne, champs, kChampsEntete);
  e.NumEmployeur = champs[0];
  e.Periode = champs[1];
  e.Type_Dac = sansBlancs(champs[2]);
  e.Assiette = avecSepDecimal(champs[3]);
  e.Effectif_total = sansBlancs(champs[4]);
  e.Effectif_Reel = champs[5];
  // Cleared first so that a header read earlier leaves no whole value behind when this one does
  // not convert.
  e.effectifReel.reset();
  // A whole number, rounded as the old conversion did; nothing when it does
  // not convert (the header check then reports it).
  if (vb::IsNumeric(e.Effectif_Reel)) {
    const double v = vb::CDbl(e.Effectif_Reel);
    // The bounds keep the rounded value inside 32 bits: 2147483647.4 is kept, while 2147483647.5
    // would round beyond the limit and leaves the value empty.
    if (v > -2147483648.5 && v < 2147483647.5) e.effectifReel = vb::CLng(v);
  }
  return trouves == kChampsEntete;
}

QString Verif_EnteteFichier(const EnteteDac& e) {
  QString r;
  // The first message takes its first wording, and each later one is appended after a carriage
  // return in its second wording, so several faults give one message per line.
  auto ajouter = [&r](const QString& premier, const QString& suivant) {
    if (r.isEmpty())
      r = premier;
    else
      r += u'\r' + suivant;
  };
  // A one-character code whose leading value is 0: "0" gives only this message, while "X" gives it
  // and the non-numeric one below.
  if (e.Type_Dac.size() == 1 && valeurEnTete(e.Type_Dac) == 0)
    ajouter(QStringLiteral("Numéro DAC Nul!!! Il Doit Etre Supérieur à 0 !!!"), QString());
  if (!seulementParmi(e.Type_Dac, u"0123456789")) {
    const QString t = QStringLiteral("Numéro DAC Non Numérique ou Négatif!!!");
    ajouter(t, t);
  }
  if (!seulementParmi(e.Assiette, u"0123456789.,"))
    ajouter(QStringLiteral("Montant Total des assiettes Non Numérique ou Négatif!!!"),
            QStringLiteral("Montant Total des assiettes Non Numérique ou Négatif !!!"));
  if (!seulementParmi(e.Effectif_total, u"0123456789"))
    ajouter(QStringLiteral("Nombre Total des Salariés Non Numérique ou Négatif!!!"),
            QStringLiteral("Nombre Total des Salariés Non Numérique ou Négatif !!!"));
  // A negative number shows a sign in its first two characters; one that
  // does not convert is reported the same way.
  const bool effectifFaux = !e.effectifReel || !seulementParmi(QString::number(*e.effectifReel).left(2), u"0123456789");
  if (effectifFaux)
    ajouter(QStringLiteral("Nombre Total des employés sans les sortants Non Numérique ou Négatif!!!"),
            QStringLiteral("Nombre Total des employés sans les sortants Non Numérique ou Négatif !!!"));
  return r;
}

std::optional<PeriodeDac> BornesPeriode(const QString& code) {
  // Six characters: a four-digit year, then either T1 to T4 or a two-digit month from 01 to 12.
  if (code.size() != 6) return std::nullopt;
  const QString annee = code.left(4);
  if (!seulementParmi(annee, u"0123456789")) return std::nullopt;
  const int a = annee.toInt();
  const QStringView fin = QStringView(code).right(2);
  int premier = 0, dernier = 0;
  if (fin.size() == 2 && fin[0] == u'T' && fin[1] >= u'1' && fin[1] <= u'4') {
    // A quarter covers three months: "2024T2" gives months 4 to 6.
    premier = (fin[1].digitValue() - 1) * 3 + 1;
    dernier = premier + 2;
  } else if (seulementParmi(fin.toString(), u"0123456789") && fin.toInt() >= 1 && fin.toInt() <= 12) {
    premier = dernier = fin.toInt();
  } else {
    return std::nullopt;
  }
  // The dates the program writes start in year 100.
  if (a < 100) return std::nullopt;
  PeriodeDac p;
  p.annee = a;
  p.debut = QDate(a, premier, 1);
  // The day before the first of the month after the last one: for "2024T2" this is 1 July minus
  // one day, 30 June 2024; for "202402" it is 29 February 2024.
  p.fin = QDate(a, dernier, 1).addMonths(1).addDays(-1);
  return p;
}

int DecouperLigne(const QString& ligne, LigneDac& l) {
  // The splitter trims each field; the amount and the duration then also lose their inner blanks,
  // so "1 234.50" reaches the checks as one number text.
  const int trouves = decouperChamps(ligne, l.champ.data(), NbChamps);
  l[Assiette] = avecSepDecimal(sansBlancs(l[Assiette]));
  l[NBJT] = sansBlancs(l[NBJT]);
  return trouves;
}

// The settings that reglages() returns: the titles, the first-line error and the two label names.
FormatDac::FormatDac() {
  reglages_.titreChoix = QStringLiteral("Dac INFO");
  reglages_.titreFichier = kTitre;
  reglages_.messagePremiereLigne = QStringLiteral("Erreur Format de la Première Ligne incorrecte   ") + kCorriger;
  reglages_.labelMessages = kLabMessages;
  reglages_.labelComparaison = kLabComparaison;
}

bool FormatDac::accepterPremiereLigne(const QString& ligne) {
  // Only this exact text is accepted, with no trimming or case folding.
  return ligne == QStringLiteral("DAC NOMINATIVE VELMORANT VER 1.0");
}

bool FormatDac::lireEntete(const QString& ligne, Execution& e) {
  // A short header ends the run before anything is copied from it into the run.
  if (!DecouperEntete(ligne, entete_)) {
    e.boite(QStringLiteral("Erreur Deuxième Ligne incomplète : l'entête doit compter 6 champs suivis chacun de ';' ") +
                kCorriger,
            kTitre);
    e.ajouterMessage(kLabMessages, QStringLiteral("Entête Deuxième Ligne incomplète!!!"));
    return false;
  }
  e.employeur = entete_.NumEmployeur;
  e.anneeOuPeriode = entete_.Periode;

  // vb::Mid counts from 1, so characters 1 to 8 of the chosen name must be the employer number and
  // characters 25 to 30 must be the period.
  const bool employeurFaux = vb::Mid(e.nomChoisi, 1, 8) != entete_.NumEmployeur;
  const bool periodeFausse = vb::Mid(e.nomChoisi, 25, 6) != entete_.Periode;
  if (employeurFaux) {
    e.boite(
        QStringLiteral("Erreur N° Employeur ou la période déclarée -  Deuxième Ligne différent du Nom du Fichier ") +
            kCorriger,
        kTitre);
    e.ajouterMessage(kLabMessages, QStringLiteral("N° Employeur Deuxième Ligne différent du Nom du Fichier!!!"));
  }
  if (periodeFausse) {
    e.boite(QStringLiteral("Erreur Année Deuxième Ligne différente du Nom du Fichier ") + kCorriger, kTitre);
    e.ajouterMessage(kLabMessages, QStringLiteral("Periode Deuxième Ligne différente du Nom du Fichier!!!"));
  }
  // Both comparisons are reported before the run ends, so a single pass shows both mismatches.
  if (employeurFaux || periodeFausse) return false;

  // Failures of the header checks are passed on as messages but do not end the run.
  e.messagesEntete(Verif_EnteteFichier(entete_), kTitre, kLabMessages);

  e.libelles[QStringLiteral("LabSalDAC")] = entete_.Assiette;
  e.libelles[QStringLiteral("LabNbDAC")] = entete_.Effectif_total;
  // Shows the converted whole number when there is one, otherwise the text as written.
  e.libelles[QStringLiteral("LabNbDACReel")] =
      entete_.effectifReel ? QString::number(*entete_.effectifReel) : entete_.Effectif_Reel;
  e.libelles[QStringLiteral("LabNumDAC")] = entete_.Type_Dac;
  e.libelles[QStringLiteral("LabAnn")] = entete_.Periode;
  e.libelles[QStringLiteral("LabEmpl")] = entete_.NumEmployeur;

  // The movements are placed in this file's own period, never in bounds
  // another window left behind.
  const auto periode = BornesPeriode(entete_.Periode);
  if (!periode) {
    e.boite(u"Erreur Période Deuxième Ligne incorrecte : " % entete_.Periode % kCorriger, kTitre);
    e.ajouterMessage(kLabMessages, QStringLiteral("Période Deuxième Ligne incorrecte!!!"));
    return false;
  }
  periode_ = *periode;
  // The counters restart with each header, so counts from an earlier run never reach this one's
  // verdict.
  nationaux_ = 0;
  sansCompte_ = 0;
  return true;
}

void FormatDac::validerLigne(const QString& ligne, int numero, Execution& e) {
  const int trouves = DecouperLigne(ligne, ligne_);
  // A short line becomes a single rejection and is not checked further, and its amount is not
  // added to the total.
  if (trouves < NbChamps) {
    const LigneConstat sujet{numero, ligne_[NumSalarie], ligne_[nom], ligne_[prenom]};
    const QString raison = u"Ligne incomplète : " % QString::number(trouves) %
                           u" champ(s) suivi(s) de ';' au lieu de 25, ligne non vérifiée";
    e.constats.ajouter(constat(Classe::Rejet, true, sujet, prefixe(sujet) % u"  -  " % raison, raison));
    return;
  }
  // The line's checks record their findings in the run and count national lines and lines lacking
  // an account; both counts are summed here for the verdict's share.
  ContexteDac c(e.constats, periode_, numero);
  VerifierLigne(ligne_, c);
  nationaux_ += c.nationaux;
  sansCompte_ += c.sansCompte;
  // An amount whose first decimals are not digits adds nothing: its own
  // check reported it.
  if (const auto montant = centimesLigne(ligne_[Assiette])) e.total.ajouter(*montant);
}

void FormatDac::terminer(Execution& e) {
  e.libelles[QStringLiteral("LabTotSalaires")] =
      avecSepDecimal(e.total.horsLimites ? vb::Format(e.totalLignes(), kPictureTotal)
                                         : vb::Format(e.total.centimes, 2, kPictureTotal));
  e.libelles[QStringLiteral("LabTotSalaries")] = QString::number(e.nombreLignes);
  const Verdict v = verdict(e);
  e.libelles[kLabComparaison] = v.comparaison;
  // A returned file gets the warning box and a tolerated one only the information box; any other
  // file gets no box here.
  if (v.retourne) {
    e.boiteFaute(QStringLiteral("Votre DAC Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\r"
                                "Veuillez Corriger votre Fichier avant envoi, S.V.P!!!"),
                 QStringLiteral("DAC VELMORANT"), platform::Icon::Warning);
  } else if (v.tolere) {
    e.boite(QStringLiteral("Votre DAC sera acceptée même avec quelques lignes sans numéros de compte  "
                           "CCP ou bancaire et numéeo SS, mais de préférence nous vous demandons de bien vouloir les "
                           "renseignées !"),
            QStringLiteral("DAC VELMORANT"), platform::Icon::Information);
  }
}

namespace {
// The difference of two amounts in ten-thousandths, in the total's picture:
// exact, or through doubles where it leaves 64 bits.
QString ecartExact(qint64 lignes, qint64 declare) {
  qint64 d = 0;
  // When lignes minus declare overflows 64 bits, the difference is taken through doubles and
  // scaled to units, so it is exact only without overflow.
  if (__builtin_sub_overflow(lignes, declare, &d))
    return vb::Format((double(lignes) - double(declare)) / 10000, kPictureTotal);
  return vb::Format(d, 4, kPictureTotal);
}
}  // namespace

Verdict FormatDac::verdictDuFormat(const Execution& e) const {
  Verdict v;
  v.complet = e.issue == Issue::Complete;  // (not yet while the run ends: terminer reads the rest)
  // Percentage of national lines without a valid account, 0 when there are none: 3 of 20 gives 15,
  // which is over 10, so the file is returned.
  const double part = nationaux_ == 0 ? 0 : 100.0 * sansCompte_ / nationaux_;
  v.retourne = part > 10 || e.constats.aDesErreurs();
  // The information box: rejections that leave the flag alone with a share of 0 get none.
  v.tolere = !v.retourne && part > 0 && !e.constats.rejets().vide();

  // Both amounts as the window shows them, as currency values.
  // (The lines' total shows whole cents: exact in ten-thousandths.)
  const std::optional<qint64> lignes = e.total.horsLimites || std::llabs(e.total.centimes) >= qint64(9e16)
                                           ? std::nullopt
                                           : std::optional<qint64>(e.total.centimes * 100);
  // The lines' cents times 100 are ten-thousandths, so 12345 cents give 1234500; the bound of 9e16
  // cents keeps that product under the 64-bit limit.
  const auto declare = dixMilliemesExacts(entete_.Assiette);
  if (!declare) {
    v.comparaison = QStringLiteral("Montant Total des assiettes de l'Entête illisible : comparaison impossible");
  } else if (!lignes) {
    v.comparaison = QStringLiteral("Montant Total des assiettes des Lignes hors limites : comparaison impossible");
  } else if (*lignes == *declare) {
    v.comparaison = QStringLiteral("Total Lignes DAC = Entête DAC");
  } else {
    v.comparaison = (*lignes > *declare ? QStringLiteral("Total Lignes DAC > Entête DAC de  ")
                                        : QStringLiteral("Total Lignes DAC < Entête DAC de  ")) %
                    ecartExact(*lignes, *declare);
  }
  // Compares the number of lines with the leading value of the declared headcount: 48 lines
  // against "50" gives -2 and the "<" message.
  const double k = double(e.nombreLignes) - valeurEnTete(entete_.Effectif_total);
  if (!v.comparaison.isEmpty()) v.comparaison += u'\n';
  if (k == 0)
    v.comparaison += QStringLiteral("Total Nb Salariés Lignes DAC = Entête DAC");
  else
    v.comparaison += (k > 0 ? QStringLiteral("Total Nb Salariés Lignes DAC > Entête DAC de  ")
                            : QStringLiteral("Total Nb Salariés Lignes DAC < Entête DAC de  ")) %
                     vb::CStr(k);
  // An amount that cannot be read counts as a difference, and so does any gap in the headcount.
  v.totauxDifferents = !lignes || !declare || *lignes != *declare || k != 0;
  return v;
}

// The description is ignored: every error shows the same request to use "." as the decimal
// separator.
Boite FormatDac::boiteErreur(const QString&) const {
  return {QStringLiteral("Votre fichier présente des anomalies, veuillez vérifier les paramêtres régionaux de votre "
                         "ordinateur SVP  (mettez le '.' au lieu de la ','   comme sépateur décimal) !"),
          common::AppTitle, platform::Icon::Warning};
}

}  // namespace validation::dac
