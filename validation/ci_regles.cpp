/*
 * Checks each field of a CI detail record and records its findings in the run's list through
 * `ContexteCi`. Every check first refuses a NUL character in its field, then applies its own rule.
 * Most failures are blocking rejections, and a few are non-blocking corrections. `VerifierChamps`
 * calls the checks in a fixed order, and the text checks upper-case their field in place, so every
 * finding made after them shows the upper-cased names.
 */
#include "validation/ci_regles.h"

#include <QStringBuilder>

#include "platform/vb_values.h"
#include "validation/conversions.h"

namespace validation::ci {

namespace vb = platform::vb;

// The subject is built from the record's current fields, so names already upper-cased by
// `Verif_Texte` appear in upper case.
LigneConstat sujet(const LigneCi& l, const ContexteCi& c) { return {c.numero, l[N_SecSoc], l[nom], l[prenom]}; }

namespace {

void ajouter(ContexteCi& c, Constat k) { c.constats.ajouter(std::move(k)); }

// Blocking unless the caller says otherwise. `Verif_NumSalarie` passes false for a number that
// contains a dot.
void rejetStandard(const LigneCi& l, ContexteCi& c, const QString& label, const QString& valeur, const QString& raison,
                   bool bloquant = true) {
  ajouter(c, standard(Classe::Rejet, bloquant, sujet(l, c), label, valeur, raison));
}

// Characters 4 and 5 of a date, compared as text, come after "12": a month
// that only the month-first reading made a date.
bool moisApres12(const QString& v) { return vb::Mid(v, 4, 2) > u"12"; }

// A NUL character in a field a check reads, date, number or code as much as
// text: the one NUL rejection, before the field's own rule.
bool rejeterNul(const LigneCi& l, Champ champ, const QString& label, ContexteCi& c) {
  if (!contientNul(l[champ])) return false;
  ajouter(c, rejetNul(sujet(l, c), label));
  return true;
}

// Appended to a label to form a reason, such as "Date Naissance est Non Valide".
const QString kNonValide = QStringLiteral(" est Non Valide");
const QString kNonNumerique = QStringLiteral(" est Non Numérique");

}  // namespace

// ---- Dates ---------------------------------------------------------------------

void Verif_DateNaissance(LigneCi& l, ContexteCi& c) {
  static const QString label = QStringLiteral("Date Naissance");
  if (rejeterNul(l, date_naiss, label, c)) return;
  const QString& v = l[date_naiss];
  const LigneConstat s = sujet(l, c);
  // Blanks alone count as empty, here and in the site dates.
  if (vb::Trim(v).isEmpty()) {
    ajouter(c, constat(Classe::Rejet, true, s,
                       u"Ligne N°: " % QString::number(s.numero) % u"  -  N° SS: " % s.numSS % u"  -  Nom : " % s.nom %
                           u' ' % s.prenom % u"  -  " % label % u" est Vide",
                       label % u" est Vide"));
    return;
  }
  if (!estDateSouple(v)) {
    rejetStandard(l, c, label, v, kNonValide);
    return;
  }
  if (moisApres12(v)) {
    ajouter(c, constat(Classe::Rejet, true, s,
                       u"Ligne N°:" % QString::number(s.numero) % u" - N° SS: " % s.numSS % u" - Nom : " % s.nom %
                           u' ' % s.prenom % u"  -  " % label % u" = " % v % kNonValide,
                       label % u" = " % v % kNonValide));
    return;
  }
  // With A the current year, birth years from A-100 to A-16 are accepted, and anything younger or
  // older is invalid. This check relies on the date's last four characters being the year.
  const double annee = valeurEnTete(v.right(4));
  if (annee > c.anneeCourante - 16 || annee < c.anneeCourante - 100) {
    rejetStandard(l, c, label, v, kNonValide);
    return;
  }
  const QString debutSS = l[N_SecSoc].left(2);
  // The first two characters of the social security number must equal the last two of the birth
  // year. Blank or "00" numbers are skipped, and a mismatch is only a non-blocking correction.
  if (debutSS != u"  " && debutSS != u"00" && debutSS != v.right(2))
    ajouter(c, standard(Classe::Corrige, false, s, QStringLiteral("Année Naissance"), v.right(2),
                        u" est Différente du Début N° SS = " % debutSS));
}

void Verif_DateChantier(LigneCi& l, Champ champ, const QString& label, ContexteCi& c) {
  if (rejeterNul(l, champ, label, c)) return;
  const QString& v = l[champ];
  if (vb::Trim(v).isEmpty()) {
    const LigneConstat s = sujet(l, c);
    ajouter(c, constat(Classe::Rejet, true, s, prefixeNom(s) % u"  -  " % label % u" est Vide",
                       label % u" = " % v % u" est Vide"));
  } else if (!estDateSouple(v) || moisApres12(v)) {
    rejetStandard(l, c, label, v, kNonValide);
  }
}

// ---- Numbers -------------------------------------------------------------------

void Verif_NumSalarie(LigneCi& l, ContexteCi& c) {
  static const QString label = QStringLiteral("N° Salarié");
  if (rejeterNul(l, N_SecSoc, label, c)) return;
  const QString& v = l[N_SecSoc];
  // An empty number gives no finding.
  if (vb::Trim(v).isEmpty()) return;
  // Any character outside the digits, dot and comma blocks. A dot alone among allowed characters
  // gives a non-blocking rejection, while a comma passes.
  if (!seulementParmi(v, u"0123456789.,"))
    rejetStandard(l, c, label, v, kNonNumerique);
  else if (v.contains(u'.'))
    rejetStandard(l, c, label, v, kNonNumerique, /*bloquant=*/false);
}

void Verif_Montant(LigneCi& l, Champ champ, const QString& label, ContexteCi& c) {
  if (rejeterNul(l, champ, label, c)) return;
  const QString& v = l[champ];
  // Digits and separators only, and a number the rules can compute with:
  // an empty or lone separator is reported here rather than failing later.
  if (!seulementParmi(v, u"0123456789.,") || !nombreLocal(v)) rejetStandard(l, c, label, v, kNonNumerique);
}

void Verif_Heures(LigneCi& l, ContexteCi& c) {
  static const QString label = QStringLiteral("Durée Travaillée");
  if (rejeterNul(l, Nb_Heure, label, c)) return;
  const QString& v = l[Nb_Heure];
  // The allowed set excludes the minus sign, so hours and wage are never negative in the
  // comparisons below.
  if (!seulementParmi(v, u"0123456789.,")) {
    rejetStandard(l, c, label, v, kNonNumerique);
    return;
  }
  const auto heures = nombreLocal(v);
  if (!heures) {
    rejetStandard(l, c, label, v, kNonNumerique);
    return;
  }
  // A wage that does not convert is reported by its own check.
  const auto salaire = nombreLocal(l[Salaire_Horaire]);
  if (!salaire) return;
  const LigneConstat s = sujet(l, c);
  // Blocks when hours are positive with a zero wage. Zero hours with a zero or positive wage is
  // only a correction. Positive hours with a positive wage give no finding.
  if (*heures > 0 && *salaire == 0) {
    rejetStandard(l, c, label, v, QStringLiteral(" est (>0) pour un Salaire Annuel Nul (=0)"));
  } else if (*heures == 0 && *salaire == 0) {
    const QString raison = QStringLiteral(" et Salaire Annuel Nuls (=0)");
    ajouter(c, constat(Classe::Corrige, false, s, prefixeNom(s) % u"  -  " % label % raison, label % raison));
  } else if (*heures == 0 && *salaire > 0) {
    const QString raison = QStringLiteral(" = 0 pour Salaire Annuel >0, Risque Erreur (Sauf si Rappel)");
    ajouter(c, constat(Classe::Corrige, false, s, prefixeNom(s) % u"  -  " % label % raison, label % raison));
  }
}

// ---- Texts ---------------------------------------------------------------------

void Verif_Texte(LigneCi& l, Champ champ, const QString& label, ContexteCi& c) {
  // Upper-cased before the NUL check, so even a rejected field is left in upper case. Only a truly
  // empty field is refused; blanks pass.
  majusculesEnPlace(l[champ]);
  if (rejeterNul(l, champ, label, c)) return;
  if (l[champ].isEmpty()) ajouter(c, vide(Classe::Rejet, true, sujet(l, c), label));
}

void Verif_CodeFonction(LigneCi& l, ContexteCi& c) {
  static const QString label = QStringLiteral("Code Fonction");
  majusculesEnPlace(l[IdFonction]);
  // Only a code of exactly four characters passes, blanks included. Any other length is reported
  // with one message, whether it is empty or wrong.
  if (rejeterNul(l, IdFonction, label, c) || l[IdFonction].size() == 4) return;
  const LigneConstat s = sujet(l, c);
  ajouter(c, constat(Classe::Rejet, true, s, prefixeNom(s) % u"  -  " % label % u" est Vide ou inccorect",
                     label % u" est Vide"));
}

// ---- The schedule ---------------------------------------------------------------

void VerifierChamps(LigneCi& l, Version version, ContexteCi& c) {
  static const QString kNom = QStringLiteral("Nom"), kPrenom = QStringLiteral("Prenom"),
                       kProfession = QStringLiteral("Profession"), kEmbauche = QStringLiteral("Date Embauche"),
                       kArret = QStringLiteral("Date Arret"), kReprise = QStringLiteral("Date Reprise"),
                       kSalaire = QStringLiteral("Salaire Horraire"), kIndemnise = QStringLiteral("Salaire Indemnise");
  Verif_NumSalarie(l, c);
  Verif_Texte(l, nom, kNom, c);
  Verif_Texte(l, prenom, kPrenom, c);
  Verif_DateNaissance(l, c);
  Verif_Texte(l, profes, kProfession, c);
  // The function code is checked only in version 3.0, since version 2.0 clears it and version 1.0
  // has none.
  if (version == Version::V3) Verif_CodeFonction(l, c);
  Verif_DateChantier(l, Date_embauche, kEmbauche, c);
  Verif_DateChantier(l, date_arret, kArret, c);
  Verif_DateChantier(l, Date_reprise, kReprise, c);
  // Hours come before the two amounts. A wage that does not convert is then reported only by its
  // own check.
  Verif_Heures(l, c);
  Verif_Montant(l, Salaire_Horaire, kSalaire, c);
  Verif_Montant(l, Mt_Indemnise, kIndemnise, c);
}

}  // namespace validation::ci
