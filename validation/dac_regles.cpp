/*
 * Checks one DAC detail line field by field and records each problem as a finding in c.constats,
 * either a rejection (blocking or not) or a non-blocking correction. Every public check that reads
 * a field first refuses a value containing a NUL, most upper-case their field in place first, and
 * each then applies its own rule. The helpers above build finding texts from pieces cached in
 * ContexteDac: the ordinal text, the "Ligne N°" prefix, and the name column and name-bearing
 * prefix, which are rebuilt when nom or prenom change. Some checks rewrite fields (the foreigner
 * and presumed flags to "N", an empty nationality to "004") and set the counters nationaux and
 * sansCompte. VerifierLigne runs them in a fixed order that later checks depend on.
 */
#include "validation/dac_regles.h"

#include <QStringBuilder>
#include <algorithm>
#include <exception>

#include "common/keys.h"
#include "common/text_checks.h"
#include "platform/vb_values.h"
#include "validation/conversions.h"

namespace validation::dac {

namespace vb = platform::vb;

namespace {

// ---- Finding texts ---------------------------------------------------------

const QString& numeroTexte(ContexteDac& c) {
  // The ordinal text is built on first use and reused by every finding of the line; for numero 7
  // it is "7".
  if (c.texteNumero.isEmpty()) c.texteNumero = QString::number(c.numero);
  return c.texteNumero;
}

// "Ligne N°:" n "  -  N° SS: " ss: the social-security number is never
// changed by a check.
const QString& prefixe(const LigneDac& l, ContexteDac& c) {
  if (c.prefixe.isNull()) c.prefixe = u"Ligne N°:" % numeroTexte(c) % u"  -  N° SS: " % l[NumSalarie];
  return c.prefixe;
}

// nom " " prenom, and the prefix followed by the name part.
void suivreNom(const LigneDac& l, ContexteDac& c) {
  // colonnePour keeps the nom and prenom the cached texts were built from. When a check
  // upper-cases a name ("dupont" to "DUPONT"), the next call sees a difference and rebuilds both
  // texts.
  if (!c.colonne.isNull() && c.colonnePour[0] == l[nom] && c.colonnePour[1] == l[prenom]) return;
  c.colonnePour[0] = l[nom];
  c.colonnePour[1] = l[prenom];
  c.colonne = l[nom] % u' ' % l[prenom];
  // Built on the cached prefix, so prefixeNom always begins with prefixe.
  c.prefixeNom = prefixe(l, c) % u"  -  Nom : " % c.colonne;
}
const QString& colonneNom(const LigneDac& l, ContexteDac& c) {
  suivreNom(l, c);
  return c.colonne;
}
const QString& prefixeNom(const LigneDac& l, ContexteDac& c) {
  suivreNom(l, c);
  return c.prefixeNom;
}

// The reason follows the value with no separator, so every reason starts with its own blank:
// ("Mail", "x", " est incorrecte") gives "Mail = x est incorrecte".
QString courtStandard(const QString& label, const QString& valeur, QStringView raison) {
  return label % u" = " % valeur % raison;
}
// The standard long text without its name part.
TexteConstat longSansNom(const LigneDac& l, ContexteDac& c, const QString& label, const QString& valeur,
                         QStringView raison) {
  // The long text starts with the prefix without the name, followed by the same text as the short
  // form.
  return {prefixe(l, c), true, courtStandard(label, valeur, raison)};
}
// The empty form with a reason of its own.
TexteConstat longVide(const LigneDac& l, ContexteDac& c, const QString& court) {
  // The long form is the name-bearing prefix followed by the given short text.
  return {prefixeNom(l, c), true, court};
}

// Adds a finding; its name column is the line's name unless `colonne` is given.
void ajouter(Classe classe, bool bloquant, const LigneDac& l, ContexteDac& c, TexteConstat texte, QString court,
             const QString* colonne = nullptr) {
  // Each finding records its class, its blocking flag, the line ordinal, the SS number and a name
  // column.
  Constat k;
  k.classe = classe;
  k.bloquant = bloquant;
  k.ligne = c.numero;
  k.numSS = l[NumSalarie];
  // A given column replaces "nom prenom", for findings about a parent's name, an address or a
  // number.
  k.nom = colonne ? *colonne : colonneNom(l, c);
  k.court = std::move(court);
  k.texte = std::move(texte);
  // A text written whole still shares the line's prefix it begins with.
  if (!k.texte.separer(c.prefixeNom)) k.texte.separer(c.prefixe);
  c.constats.ajouter(std::move(k));
}
// Rejections block the line unless the caller passes false.
void rejet(const LigneDac& l, ContexteDac& c, TexteConstat texte, QString court, bool bloquant = true) {
  ajouter(Classe::Rejet, bloquant, l, c, std::move(texte), std::move(court));
}
// A rejection whose name column holds another value than the name.
void rejetColonne(const LigneDac& l, ContexteDac& c, const QString& colonne, TexteConstat texte, QString court,
                  bool bloquant) {
  ajouter(Classe::Rejet, bloquant, l, c, std::move(texte), std::move(court), &colonne);
}
// Corrections are never blocking.
void corrige(const LigneDac& l, ContexteDac& c, TexteConstat texte, QString court) {
  ajouter(Classe::Corrige, false, l, c, std::move(texte), std::move(court));
}
void rejetSansNom(const LigneDac& l, ContexteDac& c, const QString& label, const QString& valeur, QStringView raison,
                  QStringView raisonCourte) {
  QString court = courtStandard(label, valeur, raisonCourte);
  // Both branches give the same long text, the plain prefix followed by label, value and raison.
  // The first branch only avoids building it twice. Verif_TypeDuree passes reasons that differ by
  // one blank, so its short text keeps the double blank.
  if (raison == raisonCourte)
    rejet(l, c, TexteConstat(prefixe(l, c), true, court), court);
  else
    rejet(l, c, longSansNom(l, c, label, valeur, raison), std::move(court));
}
// The standard texts: the name part, label " = " value and the reason.
void standardDac(Classe classe, bool bloquant, const LigneDac& l, ContexteDac& c, const QString& label,
                 const QString& valeur, QStringView raison) {
  // The short text is reused as the tail of the long text after the name-bearing prefix.
  QString court = courtStandard(label, valeur, raison);
  ajouter(classe, bloquant, l, c, TexteConstat(prefixeNom(l, c), true, court), court);
}
void rejetStandard(const LigneDac& l, ContexteDac& c, const QString& label, const QString& valeur, QStringView raison) {
  standardDac(Classe::Rejet, true, l, c, label, valeur, raison);
}
void corrigeStandard(const LigneDac& l, ContexteDac& c, const QString& label, const QString& valeur,
                     QStringView raison) {
  standardDac(Classe::Corrige, false, l, c, label, valeur, raison);
}

// ---- Readings ----------------------------------------------------------------

// V0: the value converts and does not begin with a negative number.
bool nonNumerique(const LigneDac& l, ContexteDac& c, const QString& label, const QString& valeur) {
  // A non-empty value made only of ASCII digits passes without conversion. Any other value must
  // convert with nombreLocal and must not start with a negative number, so "-5" is reported " est
  // Non Numérique".
  const bool chiffres =
      !valeur.isEmpty() && std::all_of(valeur.begin(), valeur.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
  if (chiffres || (nombreLocal(valeur) && valeurEnTete(valeur) >= 0)) return false;
  rejetStandard(l, c, label, valeur, u" est Non Numérique");
  // True means a finding was made, and the caller stops its own rules.
  return true;
}

// Identity form: the prefix and the long reason; the label and the short reason.
void rejetIdentite(const LigneDac& l, ContexteDac& c, const QString& label, QStringView raisonLongue,
                   QStringView raisonCourte) {
  // The long text holds the prefix and the long reason without the label; the short text is label
  // plus short reason.
  rejet(l, c, TexteConstat(prefixe(l, c), false, raisonLongue.toString()), label % raisonCourte);
}

// Number form: the value after a tag, and the value in the name column.
TexteConstat longNombre(const LigneDac& l, ContexteDac& c, QStringView etiquette, const QString& valeur) {
  // Gives prefix, tag, value and " Incorrecte ", as in "  -  NIN : <value> Incorrecte ".
  return {prefixe(l, c), false, etiquette % valeur % u" Incorrecte "};
}

bool cleIncorrecte(const QString& numero) {
  try {
    // The key computed from the first ten characters must equal the last two.
    return Cle_SS(numero.left(10)) != numero.right(2);
  } catch (const std::exception&) {
    return true;  // a character that is not a digit: no key matches
  }
}

bool telephoneValide(const QString& t) {
  try {
    return Telephone_Valide(t);
  } catch (const std::exception&) {
    return false;  // a second or third character that is not a digit
  }
}

// A NUL character in a field a check reads, text, code or number alike:
// rejected as by the DAS and CI validators, before the field's own rule
// (a NUL would otherwise be read as the end of a number: "12<NUL>34" as 12).
bool rejeterNul(const LigneDac& l, Champ champ, const QString& label, ContexteDac& c) {
  // Rejects the field as blocking with the name-bearing prefix. Returning true makes every caller
  // return before its own rule.
  if (!contientNul(l[champ])) return false;
  const QString court = texteNul(label);
  rejet(l, c, TexteConstat(prefixeNom(l, c), true, court), court);
  return true;
}

bool compteCcpValide(const QString& compte) {
  QString copie = compte;  // the check drops leading zeros from its argument
  try {
    // Called on the copy, so the field shown in the texts keeps its value.
    return Verif_CompteCCP(copie);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// ---- Coded fields ------------------------------------------------------------

void Verif_Etranger(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Etranger");
  QString& v = l[etranger];
  // Upper-casing in place makes "o" count as "O" here and in every later check that reads the
  // flag.
  majusculesEnPlace(v);
  if (rejeterNul(l, etranger, label, c)) {
    // Refused; the rest of the line's checks read it as national, as the
    // schedule does for any flag that is not "O", and so is it counted.
    v = QStringLiteral("N");
    ++c.nationaux;
    return;
  }
  // Any other value is a non-blocking correction and is rewritten to "N", so it is counted as
  // national below.
  if (!est(v, u"O") && !est(v, u"N")) {
    const QString raison = QStringLiteral(" est Différent de O(Oui) ou N(Non)");
    QString court = courtStandard(label, v, raison);
    corrige(l, c, TexteConstat(prefixe(l, c), true, court), court);
    v = QStringLiteral("N");
  } else if (est(v, u"O")) {
    // IdNat is read before Verif_Nationalite runs, so an empty code is not yet replaced by "004".
    // Code 4, or one outside 1 to 246, is rejected: "004" fails and "012" passes.
    const double code = valeurEnTete(l[IdNat]);
    if (code == 4 || code < 1 || code > 246)
      rejet(l, c, longSansNom(l, c, label, v, u" code nationalité incorrecte"), label % u" mal renseignée");
  }
  // Counts the flags that were "N" from the start and those just rewritten to "N".
  if (est(v, u"N")) ++c.nationaux;
}

void Verif_Presume(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Présumé");
  QString& v = l[presume];
  majusculesEnPlace(v);
  if (rejeterNul(l, presume, label, c)) return;
  // Only "O" or "N" pass; anything else is corrected and set to "N".
  if (est(v, u"O") || est(v, u"N")) return;
  corrigeStandard(l, c, label, v, QStringLiteral(" est Différent de O(Oui) ou N(Non)"));
  v = QStringLiteral("N");
}

void Verif_TypeDuree(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Type Durée Travaillée");
  QString& v = l[Type_Nbjt];
  majusculesEnPlace(v);
  if (rejeterNul(l, Type_Nbjt, label, c)) return;
  const bool jours = est(v, u"J");
  if (!jours && !est(v, u"H")) {
    // The short reason has a double blank before "J(Jour)".
    rejetSansNom(l, c, label, v, u" est Différent de J(Jour) ou H(Heure)", u" est Différent de  J(Jour) ou H(Heure)");
    return;
  }
  // A duration that does not convert was reported by its own check.
  const auto duree = nombreLocal(l[NBJT]);
  if (!duree) return;
  // The limit is 90 for days and 720 for hours: J with "91" is rejected, H with "720" passes.
  if (*duree < 0 || *duree > (jours ? 90 : 720)) {
    const QString raison =
        u" pour une Durée Travaillée = " % l[NBJT] % u" Se Trouvant en dehors de l'Intervalle Autorisé";
    rejetSansNom(l, c, label, v, raison, raison);
  }
}

void Verif_Telephone(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Telephone");
  QString& v = l[Telephone];
  majusculesEnPlace(v);
  if (rejeterNul(l, Telephone, label, c)) return;
  // A bad phone number is a non-blocking correction and the field is kept.
  if (!telephoneValide(v)) corrigeStandard(l, c, label, v, QStringLiteral(" est incorrecte"));
}

void Verif_Mail(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Mail");
  QString& v = l[Email];
  majusculesEnPlace(v);
  if (rejeterNul(l, Email, label, c)) return;
  // A bad address is a non-blocking correction and the field is kept.
  if (!Email_Valide(v)) corrigeStandard(l, c, label, v, QStringLiteral(" est incorrecte"));
}

void Verif_TypeES(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Type Entrée / Sortie");
  QString& v = l[Type_ES];
  majusculesEnPlace(v);
  if (rejeterNul(l, Type_ES, label, c)) return;
  const bool entree = est(v, u"E");
  // Any code other than E or S is rejected before the date is read.
  if (!entree && !est(v, u"S")) {
    const QString raison = QStringLiteral(" est Différent de E(Entrée) ou S(Sortie)");
    rejetSansNom(l, c, label, v, raison, raison);
    return;
  }
  // A date that is not one was reported by the date check: nothing to place.
  const auto date = lireDateSouple(l[Date_ES]);
  if (!date) return;
  const QDate debut = c.periode.debut;
  const QDate fin = c.periode.fin;
  // An entry after the period end is rejected. An earlier entry is allowed and is counted from the
  // period start below.
  if (entree && *date > fin) {
    rejet(l, c, prefixe(l, c) % u"  date entrée hors limite", courtStandard(label, v, u" Date entrée hors limite"));
    return;
  }
  // An exit must fall within the period on both ends.
  if (!entree && (*date < debut || *date > fin)) {
    rejet(l, c, prefixe(l, c) % u"  Date de sortie hors limite", courtStandard(label, v, u" Date sortie hors limite"));
    return;
  }
  // Counts days from max(entry, start) to the end, or from the start to the exit. An entry 10 days
  // before the end gives 10, so 11 days and 88 allowed hours below.
  const qint64 jours = entree ? std::max(*date, debut).daysTo(fin) : debut.daysTo(*date);
  const double permises = double(jours + 1) * 8;
  const QString& unite = l[Type_Nbjt];
  const bool enJours = est(unite, u"J");
  // Days become hours at 8 per day; any other unit is taken as hours.
  const double travaillees = enJours ? valeurEnTete(l[NBJT]) * 8 : valeurEnTete(l[NBJT]);
  if (travaillees > permises) {
    rejetSansNom(l, c, label, v, u" Durée travaillée en jours dépasse le seuil autorisé",
                 u"  Durée travaillée en jours dépasse le seuil autorisé");
    return;
  }
  // No rate per hour without hours.
  if ((enJours || est(unite, u"H")) && travaillees != 0 && valeurEnTete(l[Assiette]) / travaillees < 103.85)
    corrigeStandard(l, c, label, v, QStringLiteral(" Assiette déclarée au dessous du SMIG"));
}

// ---- Texts and accounts --------------------------------------------------------

void Verif_Nom(LigneDac& l, Champ champ, ContexteDac& c) {
  // Any field other than nom is labelled "Prenom".
  const QString label = champ == nom ? QStringLiteral("Nom") : QStringLiteral("Prenom");
  majusculesEnPlace(l[champ]);
  // The upper-cased name changes the name part cached for later findings. Only an empty name is
  // reported here.
  if (rejeterNul(l, champ, label, c) || !l[champ].isEmpty()) return;
  // The long text lists both names itself instead of using the cached name-bearing prefix.
  rejet(l, c, prefixe(l, c) % u"  -  Nom : " % l[nom] % u"  - Prénom: " % l[prenom] % u"  -  " % label % u" est Vide",
        label % u" est Vide");
}

void Verif_Parent(LigneDac& l, Champ champ, ContexteDac& c) {
  // Any field other than PrenomPere and NomMere is labelled "PrenomMere".
  const QString label = champ == PrenomPere ? QStringLiteral("PrenomPere")
                        : champ == NomMere  ? QStringLiteral("NomMere")
                                            : QStringLiteral("PrenomMere");
  majusculesEnPlace(l[champ]);
  if (rejeterNul(l, champ, label, c) || !l[champ].isEmpty()) return;
  if (champ == PrenomPere) {
    // The name column holds the father's first name rather than the employee's name.
    rejetColonne(l, c, l[PrenomPere],
                 prefixe(l, c) % u"  -  Prenom Pére : " % l[PrenomPere] % u"  -  " % label % u" est Vide",
                 label % u" est Vide", true);
  } else {
    // The name column holds the mother's name and first name joined by a blank.
    rejetColonne(l, c, l[NomMere] % u' ' % l[PrenomMere],
                 prefixe(l, c) % u"  -  Nom  Mere : " % l[NomMere] % u"  Prénom mére :" % l[PrenomMere] % u"  -   " %
                     label % u" est Vide",
                 label % u" est Vide", true);
  }
}

namespace {
// Profession and address: too short once trimmed, the value in the name column.
void verifLongueur(LigneDac& l, Champ champ, ContexteDac& c, QStringView label, QStringView etiquette, int minimum) {
  QString& v = l[champ];
  majusculesEnPlace(v);
  // Length is taken after trimming: "  RUE 1  " has 5 characters, enough for Fonction (5) but not
  // for Adresse (15).
  if (rejeterNul(l, champ, label.toString(), c) || vb::Trim(v).size() >= minimum) return;
  // The name column and the long text both show the field's value.
  rejetColonne(l, c, v, prefixe(l, c) % etiquette % v % u"  Vide ou non valide", label % u" Vide ou non valide", true);
}
}  // namespace

void Verif_Fonction(LigneDac& l, ContexteDac& c) { verifLongueur(l, profes, c, u"Fonction", u"  -  Fonction : ", 5); }

void Verif_Adresse(LigneDac& l, ContexteDac& c) { verifLongueur(l, adresse, c, u"Adresse", u"  -  Adresse : ", 15); }

void Verif_Nationalite(LigneDac& l, ContexteDac& c) {
  QString& v = l[IdNat];
  majusculesEnPlace(v);
  if (rejeterNul(l, IdNat, QStringLiteral("Nationalite"), c)) return;
  // Only an empty code is corrected; it is rewritten to "004" for every later reader.
  if (!v.isEmpty()) return;
  corrige(l, c, prefixeNom(l, c) % u"  -  Nationalite est Vide", QStringLiteral("Nationalite =  est Vide"));
  v = QStringLiteral("004");
}

void Verif_Comptes(LigneDac& l, ContexteDac& c) {
  majusculesEnPlace(l[num_cpt_ccp]);
  majusculesEnPlace(l[num_cpt_banc]);
  static const QString label = QStringLiteral("N° Compte CCP");
  // Both accounts are reported under the CCP label. The first refusal returns at once, so the bank
  // field is not checked.
  if (rejeterNul(l, num_cpt_ccp, label, c) || rejeterNul(l, num_cpt_banc, label, c)) return;
  // One valid account, CCP or bank, is enough for no finding.
  if (compteCcpValide(l[num_cpt_ccp]) || Verif_CompteBanque(l[num_cpt_banc])) return;
  // Marks the line as a national line without an account; the rejection below does not block.
  ++c.sansCompte;
  rejet(l, c,
        prefixeNom(l, c) % u"  -  N° Compte CCP  " % l[num_cpt_ccp] % u"   " % l[num_cpt_banc] %
            u" / et compte Bancaire non disponible",
        QStringLiteral("N° Compte CCP / et compte Bancaire non disponible"), /*bloquant=*/false);
}

// ---- Dates -------------------------------------------------------------------

void Verif_DateNaissance(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Date Naissance");
  // The birth date is not upper-cased, unlike the coded fields.
  const QString& v = l[date_naiss];
  if (rejeterNul(l, date_naiss, label, c)) return;
  if (vb::Trim(v).isEmpty()) {
    // This long text has a blank after "Ligne N°:", so it differs from the cached prefix and is
    // built here in full.
    rejet(l, c, u"Ligne N°: " % numeroTexte(c) % u"  -  N° SS: " % l[NumSalarie] % u"  -  " % label % u" est Vide",
          label % u" est Vide");
    return;
  }
  bool valide = estDateSouple(v);
  if (valide) {
    // The year is read from the last four characters. It passes from 100 to 14 years before the
    // period year, both ends included.
    const double annee = valeurEnTete(v.right(4));
    valide = annee <= c.periode.annee - 14 && annee >= c.periode.annee - 100;
  }
  if (!valide) rejetSansNom(l, c, label, v, u" est Non Valide", u" est Non Valide");
}

void Verif_DateES(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Date Entrée / Sortie");
  const QString& v = l[Date_ES];
  if (rejeterNul(l, Date_ES, label, c)) return;
  // A blank date is reported with the plain prefix; any other value must be a date.
  if (vb::Trim(v).isEmpty())
    rejet(l, c, prefixe(l, c) % u"  -  " % label % u" est Vide", label % u" est Vide");
  else if (!estDateSouple(v))
    rejetSansNom(l, c, label, v, u" est Non Valide", u" est Non Valide");
}

// ---- Identity numbers, amount and duration --------------------------------------

void Verif_NumSalarie(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("N° Salarié");
  const QString& v = l[NumSalarie];
  if (rejeterNul(l, NumSalarie, label, c)) return;
  // A non-numeric or negative number stops every identity rule below.
  if (nonNumerique(l, c, label, v)) return;
  // Only the first failing rule of this chain is reported.
  if (v.left(10) == u"0000000000") {
    rejet(l, c, prefixeNom(l, c) % u"  -  " % label % u"  " % v % u"  / Numéro  SS Non valide",
          label % u" /  Numéro  SS Non valide");
  } else if (l[date_naiss].right(2) != v.left(2)) {
    rejetIdentite(l, c, label, u"   Numéro SS ou date naissance Incorrecte !",
                  u" / Pas de concordance entre le Numéro  SS et la date de naissance !");
  } else if (v.size() != 12) {
    rejetIdentite(l, c, label, u"  Taille  Numéro SS doit être égal à 12 !",
                  u" / la Numéro SS est constitué de 12 chiffres !");
  } else if (cleIncorrecte(v)) {
    rejetIdentite(l, c, label, u"  Clés de controle du Numéro  SS incorrecte !", u" /  Clés SS Incorrecte");
  } else if (!est(l[etranger], u"O") && vb::Mid(v, 3, 4) != l[NumActeNaiss].right(4)) {
    rejetIdentite(l, c, label, u"  Numéro  SS ou Numéro acte de naissance incorrect !",
                  u" pas de correspondance entre N° acte de naissance et N° SS");
  }
}

void Verif_NIN(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("NIN");
  const QString& v = l[NIN];
  if (rejeterNul(l, NIN, label, c)) return;
  // Foreigners have no NIN rule.
  if (nonNumerique(l, c, label, v) || est(l[etranger], u"O")) return;
  // The NIN must have 18 characters and must not start with "00". The five characters from
  // vb::Mid(v, 10, 5) must equal the whole birth act number.
  if (v.size() != 18 || v.startsWith(u"00") || vb::Mid(v, 10, 5) != l[NumActeNaiss]) {
    // A non-blocking correction whose name column holds the NIN.
    ajouter(Classe::Corrige, false, l, c, longNombre(l, c, u"  -  NIN : ", v), label % u" NIN Incorrecte", &v);
  }
}

void Verif_ActeNaissance(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Acte Naissance");
  const QString& v = l[NumActeNaiss];
  if (rejeterNul(l, NumActeNaiss, label, c)) return;
  if (nonNumerique(l, c, label, v) || est(l[etranger], u"O")) return;
  // A number whose leading value is zero is rejected without blocking the line.
  if (valeurEnTete(v) == 0)
    rejetColonne(l, c, v, longNombre(l, c, u"  -  Numéro acte naissance : ", v),
                 label % u" Numéro acte naissance Incorrecte", /*bloquant=*/false);
}

void Verif_CommuneNaissance(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Commune Naissance");
  const QString& v = l[CommuneNaiss];
  if (rejeterNul(l, CommuneNaiss, label, c)) return;
  if (nonNumerique(l, c, label, v) || est(l[etranger], u"O")) return;
  const double code = valeurEnTete(v);
  // The code must not start with "0000" and must lie in 101 to 4838: "0100" reads 100 and is
  // rejected.
  if (v.left(4) == u"0000" || code < 101 || code > 4838)
    rejetColonne(l, c, v, longNombre(l, c, u"  -  Commune naissance : ", v), label % u" Commune naissance Incorrecte",
                 /*bloquant=*/false);
}

void Verif_Assiette(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Salaire Annuel");
  // An amount is a plain decimal number: "1.5e3" would add nothing to the total.
  if (rejeterNul(l, Assiette, label, c)) return;
  // A plain decimal is required before the sign check.
  if (!decimalSimple(l[Assiette])) {
    rejetStandard(l, c, label, l[Assiette], u" est Non Numérique");
    return;
  }
  // Reports a negative amount; its result is unused since nothing follows.
  nonNumerique(l, c, label, l[Assiette]);
}

void Verif_Duree(LigneDac& l, ContexteDac& c) {
  static const QString label = QStringLiteral("Durée Travaillée");
  const QString& v = l[NBJT];
  if (rejeterNul(l, NBJT, label, c)) return;
  if (nonNumerique(l, c, label, v)) return;
  // An amount that does not convert was reported by its own check.
  const auto montant = nombreLocal(l[Assiette]);
  if (!montant) return;
  const double duree = *nombreLocal(v);
  // Zero salary with positive duration blocks the line. Both zero, or a positive salary with zero
  // duration, only makes a correction.
  if (*montant == 0 && duree > 0) {
    const QString raison = QStringLiteral(" est (>0) pour un Salaire Annuel Nul (=0)");
    rejetSansNom(l, c, label, v, raison, raison);
  } else if (*montant == 0 && duree == 0) {
    const QString court = label % u" et Salaire Annuel Nuls (=0)";
    corrige(l, c, longVide(l, c, court), court);
  } else if (*montant > 0 && duree == 0) {
    const QString raison = QStringLiteral(" = 0 pour Salaire Annuel >0, Risque Erreur (Sauf si Rappel)");
    const QString court = label % raison;
    corrige(l, c, longVide(l, c, court), court);
  }
}

// ---- The schedule -----------------------------------------------------------------

void VerifierLigne(LigneDac& l, ContexteDac& c) {
  // Runs first: the flag it may rewrite to "N" decides which checks run below.
  Verif_Etranger(l, c);
  Verif_NumSalarie(l, c);
  Verif_Nom(l, nom, c);
  Verif_Nom(l, prenom, c);
  Verif_DateNaissance(l, c);
  Verif_Parent(l, PrenomPere, c);
  Verif_Parent(l, NomMere, c);
  Verif_Parent(l, PrenomMere, c);
  Verif_Fonction(l, c);
  Verif_Adresse(l, c);
  // The foreigner flag is final after the first check.
  const bool national = !est(l[etranger], u"O");
  if (national) {
    Verif_NIN(l, c);
    Verif_ActeNaissance(l, c);
    Verif_CommuneNaissance(l, c);
  }
  Verif_Nationalite(l, c);
  Verif_Presume(l, c);
  // Accounts are checked only for national lines.
  if (national) Verif_Comptes(l, c);
  Verif_Assiette(l, c);
  Verif_Duree(l, c);
  Verif_TypeDuree(l, c);
  Verif_DateES(l, c);
  Verif_TypeES(l, c);
  // Phone and mail are optional: empty ones are not checked.
  if (!l[Telephone].isEmpty()) Verif_Telephone(l, c);
  if (!l[Email].isEmpty()) Verif_Mail(l, c);
}

}  // namespace validation::dac
