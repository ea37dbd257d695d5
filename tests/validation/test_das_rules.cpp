// Each DAS line rule once: one-line files made from a clean national line
// with a few fields changed, and every finding the line then raises, with its
// class, its flag and its exact texts.
#include <gtest/gtest.h>

#include "common/keys.h"
#include "das_fixture.h"

using namespace das_test;
using validation::Classe;

namespace {

// One finding a case expects. The test pairs it by position with a raised finding and checks its
// class, flag, long text, short text and, when given, the name column.
struct Attendu {
  Classe classe;
  // Only a rejection with this set makes the test expect aDesErreurs() to be true. A non-blocking
  // rejection, such as no_account_tolerated, leaves it false.
  bool bloquant;
  QString texte;  // {P} the number prefix, {PN} the name prefix
  // Compared verbatim. Unlike texte, no placeholder is expanded here.
  QString court;
  // Left null, the name column goes unchecked. Written as "" (address_empty), it is a non-null
  // empty QString, so the raised name must be empty.
  QString nom = QString();  // name column, checked when given
};

// One parameterised case: its test name, the DAS version to write, the fields to change in the
// clean national line, and the findings expected from that single line.
struct Regle {
  std::string cas;
  // A 4 writes the reordered 4.0 line with the 4.0 header. Any other value writes the 5.0 line
  // with the 5.0 header.
  int version;
  // Indices stay in 5.0 order even for version 4 cases, because the 4.0 line is rebuilt from the
  // already modified 5.0 list.
  std::vector<std::pair<int, QString>> changements;  // 0-based version 5.0 field, value
  // An empty list means the changed line must raise no finding of either class. In a list,
  // rejections may sit before or after corrected anomalies, since they are regrouped before
  // comparison. Within each class the order must match raising order.
  std::vector<Attendu> attendus;
};
// gtest calls this to print the parameter in failure messages, so a failing case shows its name
// rather than a byte dump of the struct.
void PrintTo(const Regle& c, std::ostream* os) { *os << c.cas; }

// A social-security number with its key.
QString ss(const QString& dix) { return dix + Cle_SS(dix); }

// Short aliases keep each table row readable: R for a rejection, K for a corrected anomaly.
const Classe R = Classe::Rejet;
const Classe K = Classe::Corrige;

// Builds the case table. Each row changes only the fields a rule reads, plus any dependent field
// the rule needs to stay consistent. For example, a new birth date comes with an SS number whose
// first two digits follow the birth year (9412345678 with 15/03/1994), so that only the age rule
// can fire.
std::vector<Regle> regles() {
  // Twenty zeros, written into field 12 to leave the line without a usable bank account. Account
  // findings also expect it as their name-column value.
  const QString ccpZero = "00000000000000000000";
  const QString rib = "00100123000001234577";
  // Boundary cases come in pairs: one value passes and its neighbour fails, such as 365 and 366
  // days, 9427 and 9428, or a 14- and 15-character address. A shift in any bound then breaks
  // exactly one case of the pair.
  return {
      // ---- Dates
      {"birth_date_empty", 5, {{4, ""}},
       {{R, true, "{P}   Numéro SS ou date naissance Incorrecte !",
         "N° Salarié / Pas de concordance entre le Numéro  SS et la date de naissance !"},
        {R, true, "Ligne N°: 1  -  N° SS: 801234567831  -  Nom : BENALI KARIM  -  Date Naissance est Vide",
         "Date Naissance est Vide"}}},
      {"birth_date_impossible", 5, {{4, "31/02/1980"}},
       {{R, true, "{PN}  -  Date Naissance = 31/02/1980 est Non Valide", "Date Naissance = 31/02/1980 est Non Valide"}}},
      {"birth_date_month_first_is_a_date", 5, {{4, "05/13/1980"}}, {}},
      {"age_15_passes_bound_16", 5, {{4, "15/03/1994"}, {0, ss("9412345678")}}, {}},
      {"age_under_16", 5, {{4, "15/03/1995"}, {0, ss("9512345678")}},
       {{R, true, "{PN}  -  Date Naissance = 15/03/1995 est Non Valide",
         "Date Naissance = 15/03/1995 age de moins de 15 ans"}}},
      {"age_100_passes", 5, {{4, "15/03/1910"}, {0, ss("1012345678")}}, {}},
      {"age_over_100", 5, {{4, "15/03/1909"}, {0, ss("0912345678")}},
       {{R, true, "{PN}  -  Date Naissance = 15/03/1909 est Non Valide",
         "Date Naissance = 15/03/1909 age de plus de 100 ans"}}},
      {"entry_date_empty", 5, {{19, ""}},
       {{R, true, "{PN}  -  Date Entrée / Sortie est Vide", "Date Entrée / Sortie =  est vide "}}},
      {"entry_date_not_a_date", 5, {{19, "32/01/2010"}},
       {{R, true, "{PN}  -  Date Entrée / Sortie = 32/01/2010 est Non Valide",
         "Date Entrée / Sortie = 32/01/2010 est Non Valide"}}},
      // ---- Identity numbers
      {"ss_empty", 5, {{0, ""}},
       {{R, true, "Ligne N°:1  -  N° SS:   -  Nom : BENALI KARIM  -  N° Salarié =  est Non Numérique",
         "N° Salarié =  est Non Numérique"}}},
      {"ss_negative", 5, {{0, "-80123456783"}},
       {{R, true, "{PN}  -  N° Salarié = -80123456783 est Non Numérique", "N° Salarié = -80123456783 est Non Numérique"}}},
      {"ss_not_given", 5, {{0, "000000000000"}},
       {{R, true, "{PN}  N° SS non fournie !", "N° Salarié / N° SS Incorrecte !"}}},
      {"ss_birth_year_differs", 5, {{0, ss("8112345678")}},
       {{R, true, "{P}   Numéro SS ou date naissance Incorrecte !",
         "N° Salarié / Pas de concordance entre le Numéro  SS et la date de naissance !"}}},
      {"ss_ten_digits", 5, {{0, "8012345678"}},
       {{R, true, "{P}  Taille  Numéro SS doit être égal à 12 !", "N° Salarié / la Numéro SS est constitué de 12 chiffres !"}}},
      {"ss_wrong_key", 5, {{0, "801234567832"}},
       {{R, true, "{P}  Clés de controle du Numéro  SS incorrecte ! ", "N° Salarié /  Clés SS Incorrecte"}}},
      {"ss_point_inside_is_a_wrong_key", 5, {{0, "80.234567831"}},
       {{R, true, "{P}  Clés de controle du Numéro  SS incorrecte ! ", "N° Salarié /  Clés SS Incorrecte"}}},
      {"ss_birth_certificate_differs_tolerated", 5, {{30, "05678"}},
       {{R, false, "{P}  ou Numéro acte de naissance Incorrecte ",
         "N° Salarié pas de correspondance entre N° acte de naissance et N° SS"},
        {K, false, "{P}  -  NIN : 123456789012345678 Incorrecte ", "NIN NIN Incorrecte", "123456789012345678"}}},
      {"nin_zeros", 5, {{29, "000000000000000000"}},
       {{K, false, "{P}  -  NIN : 000000000000000000 Incorrecte ", "NIN NIN Incorrecte", "000000000000000000"}}},
      {"nin_letters_reach_the_length_rule", 5, {{29, "ABC"}},
       {{K, false, "{P}  -  NIN : ABC Incorrecte ", "NIN NIN Incorrecte", "ABC"}}},
      {"nin_negative", 5, {{29, "-12345678901234567"}},
       {{R, true, "{PN}  -  NIN = -12345678901234567 est Non Numérique", "NIN = -12345678901234567 est Non Numérique"}}},
      // ---- Salary and duration
      {"salary_empty_skips_the_salary_rules", 5, {{16, ""}},
       {{R, true, "{PN}  -  Salaire Annuel =  est Non Numérique", "Salaire Annuel =  est Non Numérique"}}},
      {"salary_letters_skip_the_salary_rules", 5, {{16, "12AB"}, {17, "0"}},
       {{R, true, "{PN}  -  Salaire Annuel = 12AB est Non Numérique", "Salaire Annuel = 12AB est Non Numérique"}}},
      {"salary_negative", 5, {{16, "-5"}},
       {{R, true, "{PN}  -  Salaire Annuel = -5 est Non Numérique", "Salaire Annuel = -5 est Non Numérique"}}},
      {"duration_empty", 5, {{17, ""}},
       {{R, true, "{PN}  -  Durée Travaillée =  est Non Numérique", "Durée Travaillée =  est Non Numérique"}}},
      {"v4_zero_salary_with_duration", 4, {{16, "0"}},
       {{R, true, "{PN}  -  Durée Travaillée = 12 est (>0) pour un Salaire Annuel Nul (=0)",
         "Durée Travaillée = 12 Veuillez utiliser la dernière version SVP"}}},
      {"v5_zero_salary_with_duration_no_reason", 5, {{16, "0"}},
       {{R, true, "{PN}  -  Durée Travaillée = 12 est (>0) pour un Salaire Annuel Nul (=0)",
         "Durée Travaillée = 12 Veuillez valider cette information sur la dernière version SVP"}}},
      {"v5_reason_with_duration", 5, {{16, "0"}, {17, "3"}, {33, "Prime"}},
       {{R, true, "{PN}  -  Prime Motif de durée non autorisé pour salaire positif", "Prime Motif de durée non autorisé"}}},
      {"v5_reason_with_duration_whatever_the_salary", 5, {{33, "Rappel"}},
       {{R, true, "{PN}  -  Rappel Motif de durée non autorisé pour salaire positif",
         "Rappel Motif de durée non autorisé"}}},
      {"v5_unknown_reason_case_counts", 5, {{16, "0"}, {17, "3"}, {33, "prime"}},
       {{R, true, "{PN}  -  prime Motif de durée Null non valide", "prime Motif de durée Null non valide"}}},
      {"v5_zero_salary_zero_duration_with_reason", 5, {{16, "0"}, {17, "0"}, {33, "Bénéfice"}},
       {{K, false, "{PN}  -  Durée Travaillée et Salaire Annuel Nuls (=0)",
         "Durée Travaillée et Salaire Annuel Nuls (=0)"}}},
      {"v4_zero_salary_zero_duration", 4, {{16, "0"}, {17, "0"}},
       {{K, false, "{PN}  -  Durée Travaillée et Salaire Annuel Nuls (=0)",
         "Durée Travaillée et Salaire Annuel Nuls (=0)"}}},
      {"v4_high_salary_14_days", 4, {{16, "25000"}, {17, "14"}, {18, "J"}},
       {{R, true,
         "{PN}  durée de moins de 15j pour salaire de plus de 20000, veuillez utiliser la dernière version et "
         "confirmer SVP !",
         "Durée Travaillée = 14 Veuillez utiliser la dernière version SVP"}}},
      {"v5_high_salary_14_days_unconfirmed", 5, {{16, "25000"}, {17, "14"}, {18, "J"}},
       {{R, true,
         "{PN}  durée de moins de 15j pour salaire de plus de 20000, veuillez confirmer avec la présente version SVP !",
         "Durée Travaillée = 14 Veuillez utiliser la dernière version SVP"}}},
      {"v5_high_salary_14_days_confirmed", 5, {{16, "25000"}, {17, "14"}, {18, "J"}, {32, "O"}}, {}},
      {"v5_high_salary_15_days", 5, {{16, "25000"}, {17, "15"}, {18, "J"}}, {}},
      {"v5_20000_with_no_duration", 5, {{16, "20000"}, {17, "0"}},
       {{R, true,
         "{PN}  durée de moins de 15j pour salaire de plus de 20000, veuillez confirmer avec la présente version SVP !",
         "Durée Travaillée = 0 Veuillez utiliser la dernière version SVP"}}},
      {"v5_19999_99_with_no_duration", 5, {{16, "19999.99"}, {17, "0"}}, {}},
      {"lower_case_unit_counts_no_hours", 5, {{16, "25000"}, {17, "200"}, {18, "h"}},
       {{R, true,
         "{PN}  durée de moins de 15j pour salaire de plus de 20000, veuillez confirmer avec la présente version SVP !",
         "Durée Travaillée = 200 Veuillez utiliser la dernière version SVP"}}},
      // ---- Coded fields
      {"family_situation_corrected", 5, {{3, "X"}},
       {{K, false, "{PN}  -  Situation Familiale = X est Différente de M(Marié) ou C(Célibataire)",
         "Situation Familiale = X est Différente de M(Marié) ou C(Célibataire)"}}},
      {"family_situation_lower_case_passes", 5, {{3, "m"}}, {}},
      {"sex_empty_corrected", 5, {{21, ""}},
       {{K, false, "{PN}  -  Categorie =  est Différente de M(Masculin) ou F(Féminin)",
         "Categorie =  est Différente de M(Masculin) ou F(Féminin)"}}},
      {"unit_unknown", 5, {{18, "X"}},
       {{R, true,
         "{PN}  durée de moins de 15j pour salaire de plus de 20000, veuillez confirmer avec la présente version SVP !",
         "Durée Travaillée = 12 Veuillez utiliser la dernière version SVP"},
        {R, true, "{PN}  -  Type Durée Travaillée = X est Différent de M(Mois), J(Jour) ou H(Heure)",
         "Type Durée Travaillée = X est Différent de M(Mois), J(Jour) ou H(Heure)"}}},
      {"months_13", 5, {{17, "13"}},
       {{R, true,
         "{PN}  -  Type Durée Travaillée = M pour une Durée Travaillée = 13 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = M pour une Durée Travaillée = 13 Se Trouvant en dehors de l'Intervalle Autorisé"}}},
      {"days_365_pass", 5, {{17, "365"}, {18, "J"}}, {}},
      {"days_366", 5, {{17, "366"}, {18, "J"}},
       {{R, true,
         "{PN}  -  Type Durée Travaillée = J pour une Durée Travaillée = 366 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = J pour une Durée Travaillée = 366 Se Trouvant en dehors de l'Intervalle Autorisé"},
        {R, true, "{PN}  Nombre de jour travaillé ou Date entrée/sortie non valide ", "Type Entrée / Sortie date incorrecte"}}},
      {"hours_2920_pass", 5, {{17, "2920"}, {18, "H"}}, {}},
      {"duration_negative", 5, {{17, "-1"}},
       {{R, true, "{PN}  -  Durée Travaillée = -1 est Non Numérique", "Durée Travaillée = -1 est Non Numérique"},
        {R, true,
         "{PN}  -  Type Durée Travaillée = M pour une Durée Travaillée = -1 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = M pour une Durée Travaillée = -1 Se Trouvant en dehors de l'Intervalle Autorisé"}}},
      {"presumed_corrected", 5, {{9, "X"}},
       {{K, false, "{PN}  -  Présumé = X est Différent de O(Oui) ou N(Non)", "Présumé = X est Différent de O(Oui) ou N(Non)"}}},
      {"presumed_birth_not_first_january", 5, {{9, "O"}},
       {{R, true, "{PN} date de naissance non conforme pour un présumé, elle doit débuté par 01/01/ + année !",
         " date de naissance non conforme pour un présumé"}}},
      {"presumed_first_january", 5, {{9, "o"}, {4, "01/01/1980"}}, {}},
      {"foreigner_national_code", 5, {{10, "O"}},
       {{R, true, "{PN}  -  Etranger = O code nationalité incorrecte", "Etranger mal renseignée"}}},
      {"foreigner_lower_case_code_246", 5, {{10, "o"}, {25, "246"}, {12, ccpZero}}, {}},
      {"foreigner_code_12A", 5, {{10, "O"}, {25, "12A"}}, {}},
      {"foreigner_code_247", 5, {{10, "O"}, {25, "247"}},
       {{R, true, "{PN}  -  Etranger = O code nationalité incorrecte", "Etranger mal renseignée"}}},
      {"foreigner_code_empty", 5, {{10, "O"}, {25, ""}},
       {{R, true, "{PN}  -  Etranger = O code nationalité incorrecte", "Etranger mal renseignée"},
        {K, false, "{PN}  -  Nationalite est Vide", "Nationalite =  est Vide"}}},
      {"foreigner_flag_empty_then_national", 5, {{10, ""}, {29, "000000000000000000"}},
       {{K, false, "{PN}  -  Etranger =  est Différent de O(Oui) ou N(Non)", "Etranger =  est Différent de O(Oui) ou N(Non)"},
        {K, false, "{P}  -  NIN : 000000000000000000 Incorrecte ", "NIN NIN Incorrecte"}}},
      {"phone_fixed_line_digit_1", 5, {{22, "0150123456"}},
       {{K, false, "{PN}  -  Telephone = 0150123456 est incorrecte", "Telephone = 0150123456 est incorrecte"}}},
      {"phone_letter_is_incorrect", 5, {{22, "0a50123456"}},
       {{K, false, "{PN}  -  Telephone = 0A50123456 est incorrecte", "Telephone = 0A50123456 est incorrecte"}}},
      {"mail_four_letter_suffix_upper_cased", 5, {{23, "k.benali@mail.info"}},
       {{K, false, "{PN}  -  Mail = K.BENALI@MAIL.INFO est incorrecte", "Mail = K.BENALI@MAIL.INFO est incorrecte"}}},
      {"movement_corrected", 5, {{20, "X"}},
       {{K, false, "{PN}  -  Type Entrée / Sortie = X est Différent de E(Entrée) ou S(Sortie)",
         "Type Entrée / Sortie = X est Différent de E(Entrée) ou S(Sortie)"}}},
      {"entry_after_campaign", 5, {{19, "01/07/2010"}},
       {{R, true, "{PN}  Nombre de jour travaillé ou Date entrée/sortie non valide ", "Type Entrée / Sortie date incorrecte"},
        {K, false, "{PN}  -  Date Entrée = 01/07/2010 est > Période Campagne",
         "Date Entrée = 01/07/2010 est > Période Campagne"}}},
      {"entry_on_last_day_one_day", 5, {{19, "30/06/2010"}, {17, "1"}, {18, "J"}, {32, "O"}}, {}},
      {"exit_before_campaign", 5, {{19, "30/06/2009"}, {20, "S"}},
       {{R, true, "{PN}  Nombre de jour travaillé ou Date entrée/sortie non valide ", "Type Entrée / Sortie date incorrecte"},
        {K, false, "{PN}  -  Date Sortie = 30/06/2009 est < Période Campagne",
         "Date Sortie = 30/06/2009 est < Période Campagne"}}},
      {"exit_on_first_day_zero_duration", 5, {{19, "01/07/2009"}, {20, "S"}, {17, "0"}, {18, "J"}, {32, "O"}}, {}},
      {"exit_on_first_day_one_day", 5, {{19, "01/07/2009"}, {20, "S"}, {17, "1"}, {18, "J"}, {32, "O"}},
       {{R, true, "{PN}  Nombre de jour travaillé ou Date entrée/sortie non valide ", "Type Entrée / Sortie date incorrecte"}}},
      {"entry_january_six_months", 5, {{19, "01/01/2010"}, {17, "6"}}, {}},
      {"entry_january_seven_months", 5, {{19, "01/01/2010"}, {17, "7"}},
       {{R, true, "{PN}  Nombre de jour travaillé ou Date entrée/sortie non valide ", "Type Entrée / Sortie date incorrecte"}}},
      {"entry_june_240_hours", 5, {{19, "01/06/2010"}, {17, "240"}, {18, "H"}}, {}},
      {"entry_june_241_hours", 5, {{19, "01/06/2010"}, {17, "241"}, {18, "H"}},
       {{R, true, "{PN}  Nombre de jour travaillé ou Date entrée/sortie non valide ", "Type Entrée / Sortie date incorrecte"}}},
      // ---- Texts
      {"lower_case_surname_shown_as_read_before_its_check", 5, {{1, "benali"}, {10, "X"}, {3, "X"}},
       {{K, false, "{P}  -  Nom : benali KARIM  -  Etranger = X est Différent de O(Oui) ou N(Non)",
         "Etranger = X est Différent de O(Oui) ou N(Non)", "benali KARIM"},
        {K, false, "{PN}  -  Situation Familiale = X est Différente de M(Marié) ou C(Célibataire)",
         "Situation Familiale = X est Différente de M(Marié) ou C(Célibataire)", "BENALI KARIM"}}},
      {"surname_with_digit", 5, {{1, "BEN4LI"}},
       {{R, true, "{P}  -  Nom : BEN4LI  - Prénom: KARIM  -  Nom est Vide ou incorrecte", "Nom est Vide", "BEN4LI KARIM"}}},
      {"first_name_empty", 5, {{2, ""}},
       {{R, true, "{P}  -  Nom : BENALI  - Prénom:   -  Prenom est Vide ou incorrecte", "Prenom est Vide", "BENALI "}}},
      {"father_with_point", 5, {{26, "AHMED."}},
       {{R, true, "{P}  -  Prenom Pére : AHMED.  -  PrenomPere est Vide ou incorrecte", "PrenomPere est Vide",
         "AHMED.  SAIDI  FATIMA"}}},
      {"mother_empty", 5, {{27, ""}},
       {{R, true, "{P}  -  Prenom Pére : AHMED  -  NomMere est Vide ou incorrecte", "NomMere est Vide", "AHMED    FATIMA"}}},
      {"mother_names_equal_after_upper_case", 5, {{27, "Saidi"}, {28, "SAIDI"}},
       {{R, true, "{P} Erreur sur le nom et prénom de la mère", " Erreur sur le nom et prénom de la mère", "BENALI KARIM"}}},
      {"nationality_empty_national", 5, {{25, ""}},
       {{K, false, "{PN}  -  Nationalite est Vide", "Nationalite =  est Vide"}}},
      {"address_14", 5, {{6, "RUE DES PINS 1"}},
       {{R, true, "{P}  -  Adresse : RUE DES PINS 1 non valide", "Adresse Vide ou non valide", "RUE DES PINS 1"}}},
      {"address_15", 5, {{6, "RUE DES PINS 12"}}, {}},
      {"address_empty", 5, {{6, ""}}, {{R, true, "{P}  -  Adresse :   Vide ", "Adresse Vide ou non valide", ""}}},
      {"trade_0000", 5, {{31, "0000"}},
       {{R, true, "{PN}  -  Code Fonction est Vide ou inccorect", "Code Fonction = 0000 est Vide"}}},
      {"trade_9428", 5, {{31, "9428"}},
       {{R, true, "{PN}  -  Code Fonction est Vide ou inccorect", "Code Fonction = 9428 est Vide"}}},
      {"trade_9427", 5, {{31, "9427"}}, {}},
      {"trade_12ab", 5, {{31, "12ab"}}, {}},
      {"trade_empty", 5, {{31, ""}},
       {{R, true, "{PN}  -  Code Fonction est Vide ou inccorect", "Code Fonction =  est Vide"}}},
      // ---- Accounts
      {"no_account_tolerated", 5, {{12, ccpZero}},
       {{R, false,
         "{PN}  -  N° Compte CCP  00000000000000000000   00000000000000000000 / et compte Bancaire non disponible",
         "N° Compte CCP Inexistence de compte CCP et/ou bancaire valide", ccpZero}}},
      {"one_invalid_bank_account", 5, {{12, "00100123000001234578"}},
       {{R, false,
         "{PN}  -  N° Compte CCP  00000000000000000000   00100123000001234578 / et compte Bancaire non disponible",
         "N° Compte CCP Inexistence de compte CCP ou bancaire valide", ccpZero}}},
      {"valid_ccp_invalid_bank", 5, {{11, "123456768"}, {12, "00100123000001234578"}},
       {{R, false, "{PN}  -  N° Compte CCP  123456768   00100123000001234578 / et compte Bancaire non disponible",
         "N° Compte CCP l'un des comptes CCP et/ou bancaire est non valide", "123456768"}}},
      {"valid_ccp_and_valid_bank", 5, {{11, "123456768"}}, {}},
      {"valid_ccp_bank_not_a_number", 5, {{11, "123456768"}, {12, "abc"}}, {}},
      {"ccp_leading_zeros_kept_in_texts", 5, {{11, "000123456769"}, {12, ccpZero}},
       {{R, false, "{PN}  -  N° Compte CCP  000123456769   00000000000000000000 / et compte Bancaire non disponible",
         "N° Compte CCP Inexistence de compte CCP ou bancaire valide", "000123456769"}}},
      {"ccp_with_sign_never_fails", 5, {{11, "+123456768"}, {12, ccpZero}},
       {{R, false, "{PN}  -  N° Compte CCP  +123456768   00000000000000000000 / et compte Bancaire non disponible",
         "N° Compte CCP Inexistence de compte CCP ou bancaire valide", "+123456768"}}},
      {"foreigner_accounts_not_examined", 5, {{10, "O"}, {25, "012"}, {12, ccpZero}}, {}},
  };
}

// Empty fixture; every case gets its data from GetParam().
class DasRegle : public testing::TestWithParam<Regle> {};

// Expands the placeholders of an expected long text against the final fields c, so expectations
// follow whatever SS number or names the case set. With the unchanged national fields, {PN}
// becomes "Ligne N°:1  -  N° SS: 801234567831  -  Nom : BENALI KARIM".
QString remplacer(QString t, const QStringList& c) {
  // The line number is always 1 because each test file holds exactly one employee line. Field 0 is
  // inserted as written, so an empty or negative SS number appears unchanged.
  const QString p = "Ligne N°:1  -  N° SS: " + c[0];
  // Names are upper-cased here because the raised texts show them that way. Where a finding shows
  // the name as read before upper-casing (lower_case_surname_shown_as_read_before_its_check), the
  // table spells it out after {P}.
  t.replace("{PN}", p + "  -  Nom : " + c[1].toUpper() + " " + c[2].toUpper());
  t.replace("{P}", p);
  return t;
}

// Builds the line from the clean national fields plus the case's changes, validates a one-line
// file of the requested version, then checks that the raised findings match the expected ones
// exactly, in count, order and content.
TEST_P(DasRegle, RaisesExactlyItsFindings) {
  Separateur point;
  const Regle& r = GetParam();
  // Fields of a clean national line in 5.0 order. The test depends on them raising nothing before
  // the case's changes.
  QStringList c = champsNational();
  // Later entries win if a case changes the same index twice; no case in the table does.
  for (const auto& [i, v] : r.changements) c[i] = v;
  QString texte;
  // The 4.0 line keeps fields 0 to 25, then appends 30, 29, 26, 27, 28 and 31 in that order.
  // Fields from index 32 up are dropped, so a version 4 case cannot supply them.
  if (r.version == 4) {
    QStringList v4 = c.mid(0, 26);
    v4 << c[30] << c[29] << c[26] << c[27] << c[28] << c[31];
    texte = ligne(v4);
  } else {
    texte = ligne(c);
  }
  // The second argument is the file's header record, shared by every case. The third picks the
  // version label the validator reads, so the version passed to fichier must agree with the field
  // layout built above.
  const validation::Execution e =
      valider(fichier({texte}, "12345678;2010;1;240000;1;",
                      r.version == 4 ? "DAS VELMORANT VER 4.0" : "DAS VELMORANT VER 5.0"));
  // Findings, blocking ones included, must not stop the run. Any other outcome aborts the test
  // before the findings are compared.
  ASSERT_EQ(e.issue, validation::Issue::Complete);

  // Every finding of both classes, in the order raised within the line
  // (the classes are merged by their place in the schedule).
  std::vector<const validation::Constat*> trouves;
  // Pointers into e's lists stay valid because e lives until the end of the test. Rejections are
  // gathered first, matching the regrouped expectations below.
  for (const auto& k : e.constats.rejets().constats()) trouves.push_back(&k);
  for (const auto& k : e.constats.corriges().constats()) trouves.push_back(&k);
  std::vector<Attendu> attendus = r.attendus;
  // Checked before pairing by index, so trouves[i] below is never read out of range. On a
  // mismatch, the immediately invoked lambda lists every raised long text to show what the line
  // actually produced.
  ASSERT_EQ(trouves.size(), attendus.size()) << [&] {
    std::string s;
    for (auto* t : trouves) s += t->texte.toStdString() + "\n";
    return s;
  }();
  // Rejections first, then corrected anomalies, each in raising order.
  std::stable_partition(attendus.begin(), attendus.end(), [](const Attendu& a) { return a.classe == R; });
  // Set by the loop to whether the case expects at least one blocking rejection, then compared
  // with aDesErreurs().
  bool erreurs = false;
  for (size_t i = 0; i < attendus.size(); ++i) {
    const Attendu& a = attendus[i];
    // Paired by position only. One finding missing in one class and one extra in the other passes
    // the count check but fails here on class or text.
    const validation::Constat& t = *trouves[i];
    EXPECT_EQ(t.classe, a.classe) << i;
    EXPECT_EQ(t.bloquant, a.bloquant) << i;
    // The expected text is expanded with the fields after the changes. For ss_negative, {PN}
    // carries "-80123456783" as the SS number.
    EXPECT_EQ(t.texte, remplacer(a.texte, c)) << i;
    // The short text has no placeholders. Values such as the rejected date or salary are spelled
    // out in the table.
    EXPECT_EQ(t.court, a.court) << i;
    EXPECT_EQ(t.ligne, 1);
    // The SS column keeps field 0 exactly as written, even when that value is itself what the
    // finding rejects (empty, negative, or ten digits).
    EXPECT_EQ(t.numSS, c[0]);
    // Only cases that fill nom check the name column. Cases that leave it null accept whatever the
    // validator stored.
    if (!a.nom.isNull()) {
      EXPECT_EQ(t.nom, a.nom) << i;
    }
    if (a.classe == R && a.bloquant) erreurs = true;
  }
  // The validator's error flag must agree with the table. For example, valid_ccp_invalid_bank
  // raises only a non-blocking rejection, so aDesErreurs() must be false for it.
  EXPECT_EQ(e.constats.aDesErreurs(), erreurs);
  // Each list's count must equal the number of findings it holds, for both classes.
  EXPECT_EQ(e.constats.rejets().compte(), e.constats.rejets().taille());
  EXPECT_EQ(e.constats.corriges().compte(), e.constats.corriges().taille());
}

// Test names come from cas, so every case name must be unique and use only letters, digits and
// underscores. "Une" prefixes the instantiated suite name.
INSTANTIATE_TEST_SUITE_P(Une, DasRegle, testing::ValuesIn(regles()),
                         [](const testing::TestParamInfo<Regle>& i) { return i.param.cas; });

}  // namespace
