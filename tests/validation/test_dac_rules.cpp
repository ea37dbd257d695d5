// Each DAC line rule once: one-line files made from a clean national line with
// a few fields changed, and every finding the line then raises, with its
// class, its flag and its exact texts.
#include <gtest/gtest.h>

#include "common/keys.h"
#include "validation/dac_fichier.h"
#include "validation/test_dac_ci_support.h"

using namespace dacci_test;
using validation::Classe;

namespace {

// A social-security number with its key.
QString ss(const QString& dix) { return dix + Cle_SS(dix); }

// Short names used in the table: R marks a rejection, K a correction.
const Classe R = Classe::Rejet;
const Classe K = Classe::Corrige;

// The minimum-wage correction is raised by several cases, so its texts are shared; {PN} stands for
// the line, SS and name prefix that the test fills in.
const QString kSmig = "{PN}  -  Type Entrée / Sortie = E Assiette déclarée au dessous du SMIG";
// The same text without the prefix. It also appears beside a refused duration or amount
// (days_negative, amount_with_letters, duration_with_a_nil_amount), since the per-day check still
// runs there.
const QString kSmigCourt = "Type Entrée / Sortie = E Assiette déclarée au dessous du SMIG";

// Each Regle gives the case name, the champsDac fields to change by index, and every expected
// finding with its class, blocking flag, long text (with {P} or {PN}), short text and, when given,
// name field. An empty list means nothing is raised. Fields: 0 SS, 1 surname, 2 first name, 3
// birth date, 4 presumed, 5 birth certificate, 6 commune, 7-9 parents, 10 foreigner flag, 11 NIN,
// 12/13 postal and bank accounts, 14 profession, 15 amount, 16 duration, 17 unit, 18-19 movement
// date and type, 20 telephone, 21 mail, 23 nationality, 24 address.
std::vector<Regle> regles() {
  // Twenty zeros fill an account not given. In field 13 they leave a national line without a valid
  // account, a rejection without the blocking flag, while a foreigner with nationality 010 and no
  // account raises nothing. A postal account with a sign, "12345+768", is refused the same way and
  // does not end the run.
  const QString zeros = "00000000000000000000";
  // Limits under 2024T1: 90 days or 720 hours; an exit on the 10th allows 10 days; 20 days at
  // 16616 meets the minimum wage, 830.8 a day; foreign nationality 001 to 246; communes 0101 to
  // 4838; addresses of 15 characters or more; birth years 1924 to 2010, ages 100 to 14 in 2024.
  // Values are upper-cased ("o", "j", "Non fournie"), but an SS rejection shows the name as
  // written while a later telephone correction shows it in capitals.
  return {
      {"clean_line", {}, {}},
      // ---- Foreigner flag and nationality
      {"foreigner_lower_case_o", {{10, "o"}, {23, "010"}, {12, zeros}, {13, zeros}, {5, "99999"}}, {}},
      {"foreigner_flag_unknown_is_corrected_to_national",
       {{10, "x"}},
       {{K, false, "{P}  -  Etranger = X est Différent de O(Oui) ou N(Non)",
         "Etranger = X est Différent de O(Oui) ou N(Non)", "BENSALEM AHMED"}}},
      {"foreigner_flag_empty_then_national_checks_run",
       {{10, ""}, {13, zeros}},
       {{K, false, "{P}  -  Etranger =  est Différent de O(Oui) ou N(Non)",
         "Etranger =  est Différent de O(Oui) ou N(Non)"},
        {R, false, "{PN}  -  N° Compte CCP  " + zeros + "   " + zeros + " / et compte Bancaire non disponible",
         "N° Compte CCP / et compte Bancaire non disponible"}}},
      {"foreigner_with_the_national_code",
       {{10, "O"}, {23, "004"}},
       {{R, true, "{P}  -  Etranger = O code nationalité incorrecte", "Etranger mal renseignée"}}},
      {"foreigner_code_000",
       {{10, "O"}, {23, "000"}},
       {{R, true, "{P}  -  Etranger = O code nationalité incorrecte", "Etranger mal renseignée"}}},
      {"foreigner_code_247",
       {{10, "O"}, {23, "247"}},
       {{R, true, "{P}  -  Etranger = O code nationalité incorrecte", "Etranger mal renseignée"}}},
      {"foreigner_codes_1_and_246_pass", {{10, "O"}, {23, "001"}}, {}},
      {"foreigner_code_246", {{10, "O"}, {23, "246"}}, {}},
      {"foreigner_without_accounts_is_not_counted", {{10, "O"}, {23, "010"}, {13, zeros}}, {}},
      // ---- Presumed birth date, duration unit and range
      {"presumed_empty_is_corrected",
       {{4, ""}},
       {{K, false, "{PN}  -  Présumé =  est Différent de O(Oui) ou N(Non)",
         "Présumé =  est Différent de O(Oui) ou N(Non)"}}},
      {"unit_lower_case_j", {{17, "j"}}, {}},
      {"unit_unknown",
       {{17, "q"}},
       {{R, true, "{P}  -  Type Durée Travaillée = Q est Différent de J(Jour) ou H(Heure)",
         "Type Durée Travaillée = Q est Différent de  J(Jour) ou H(Heure)"}}},
      {"days_90_pass", {{16, "90"}, {15, "100000"}}, {}},
      {"days_91",
       {{16, "91"}, {15, "100000"}},
       {{R, true,
         "{P}  -  Type Durée Travaillée = J pour une Durée Travaillée = 91 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = J pour une Durée Travaillée = 91 Se Trouvant en dehors de l'Intervalle Autorisé"}}},
      {"hours_720_pass", {{17, "H"}, {16, "720"}, {15, "100000"}}, {}},
      {"hours_721",
       {{17, "H"}, {16, "721"}, {15, "100000"}},
       {{R, true,
         "{P}  -  Type Durée Travaillée = H pour une Durée Travaillée = 721 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = H pour une Durée Travaillée = 721 Se Trouvant en dehors de l'Intervalle Autorisé"}}},
      {"days_negative",
       {{16, "-1"}},
       {{R, true, "{PN}  -  Durée Travaillée = -1 est Non Numérique", "Durée Travaillée = -1 est Non Numérique"},
        {R, true,
         "{P}  -  Type Durée Travaillée = J pour une Durée Travaillée = -1 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = J pour une Durée Travaillée = -1 Se Trouvant en dehors de l'Intervalle Autorisé"},
        {K, false, kSmig, kSmigCourt}}},
      // ---- Telephone and e-mail
      {"telephone_second_digit_1",
       {{20, "0123456789"}},
       {{K, false, "{PN}  -  Telephone = 0123456789 est incorrecte", "Telephone = 0123456789 est incorrecte"}}},
      {"telephone_fixed_line", {{20, "0021234567"}}, {}},
      {"telephone_filler", {{20, "0000000000"}}, {}},
      {"telephone_letter_is_incorrect_not_a_failure",
       {{20, "0a12345678"}},
       {{K, false, "{PN}  -  Telephone = 0A12345678 est incorrecte", "Telephone = 0A12345678 est incorrecte"}}},
      {"telephone_empty_is_not_checked", {{20, ""}}, {}},
      {"mail_filler",
       {{21, "Non fournie"}},
       {{K, false, "{PN}  -  Mail = NON FOURNIE est incorrecte", "Mail = NON FOURNIE est incorrecte"}}},
      {"mail_empty_is_not_checked", {{21, ""}}, {}},
      // ---- Movement against the period 2024T1
      {"movement_unknown",
       {{19, "x"}},
       {{R, true, "{P}  -  Type Entrée / Sortie = X est Différent de E(Entrée) ou S(Sortie)",
         "Type Entrée / Sortie = X est Différent de E(Entrée) ou S(Sortie)"}}},
      {"entry_after_the_period",
       {{18, "01/04/2024"}},
       {{R, true, "{P}  date entrée hors limite", "Type Entrée / Sortie = E Date entrée hors limite"}}},
      {"entry_before_the_period_gets_the_whole_period",
       {{18, "01/12/2023"}, {16, "91"}, {15, "100000"}},
       {{R, true,
         "{P}  -  Type Durée Travaillée = J pour une Durée Travaillée = 91 Se Trouvant en dehors de l'Intervalle "
         "Autorisé",
         "Type Durée Travaillée = J pour une Durée Travaillée = 91 Se Trouvant en dehors de l'Intervalle Autorisé"}}},
      {"exit_on_the_last_day", {{19, "S"}, {18, "31/03/2024"}}, {}},
      {"exit_before_the_period",
       {{19, "S"}, {18, "31/12/2023"}},
       {{R, true, "{P}  Date de sortie hors limite", "Type Entrée / Sortie = S Date sortie hors limite"}}},
      {"exit_after_the_period",
       {{19, "S"}, {18, "01/04/2024"}},
       {{R, true, "{P}  Date de sortie hors limite", "Type Entrée / Sortie = S Date sortie hors limite"}}},
      {"exit_on_the_10th_allows_10_days", {{19, "S"}, {18, "10/01/2024"}, {16, "10"}, {15, "100000"}}, {}},
      {"exit_on_the_10th_refuses_11_days",
       {{19, "S"}, {18, "10/01/2024"}, {16, "11"}, {15, "100000"}},
       {{R, true, "{P}  -  Type Entrée / Sortie = S Durée travaillée en jours dépasse le seuil autorisé",
         "Type Entrée / Sortie = S  Durée travaillée en jours dépasse le seuil autorisé"}}},
      {"hours_above_the_days_of_presence",
       {{19, "S"}, {18, "10/01/2024"}, {17, "H"}, {16, "81"}, {15, "100000"}},
       {{R, true, "{P}  -  Type Entrée / Sortie = S Durée travaillée en jours dépasse le seuil autorisé",
         "Type Entrée / Sortie = S  Durée travaillée en jours dépasse le seuil autorisé"}}},
      {"below_the_minimum_wage_per_day", {{16, "20"}, {15, "16000"}}, {{K, false, kSmig, kSmigCourt}}},
      {"above_the_minimum_wage_per_day", {{16, "20"}, {15, "20000"}}, {}},
      {"exactly_the_minimum_wage", {{16, "20"}, {15, "16616"}}, {}},
      {"below_the_minimum_wage_per_hour", {{17, "H"}, {16, "100"}, {15, "10000"}}, {{K, false, kSmig, kSmigCourt}}},
      {"zero_hours_divide_nothing",
       {{16, "0"}},
       {{K, false, "{PN}  -  Durée Travaillée = 0 pour Salaire Annuel >0, Risque Erreur (Sauf si Rappel)",
         "Durée Travaillée = 0 pour Salaire Annuel >0, Risque Erreur (Sauf si Rappel)"}}},
      {"zero_written_with_a_comma_divides_nothing",
       {{16, "0,5"}},
       {{R, true, "{PN}  -  Durée Travaillée = 0,5 est Non Numérique", "Durée Travaillée = 0,5 est Non Numérique"}}},
      // ---- Social-security number
      {"ss_empty",
       {{0, ""}},
       {{R, true, "Ligne N°:1  -  N° SS:   -  Nom : BENSALEM AHMED  -  N° Salarié =  est Non Numérique",
         "N° Salarié =  est Non Numérique"}}},
      {"ss_not_given",
       {{0, "000000000000"}},
       {{R, true,
         "Ligne N°:1  -  N° SS: 000000000000  -  Nom : BENSALEM AHMED  -  N° Salarié  000000000000  / Numéro  SS Non "
         "valide",
         "N° Salarié /  Numéro  SS Non valide"}}},
      {"ss_birth_year_differs",
       {{3, "15/03/1984"}},
       {{R, true, "{P}   Numéro SS ou date naissance Incorrecte !",
         "N° Salarié / Pas de concordance entre le Numéro  SS et la date de naissance !"}}},
      {"ss_eleven_digits",
       {{0, "85123456782"}},
       {{R, true, "Ligne N°:1  -  N° SS: 85123456782  Taille  Numéro SS doit être égal à 12 !",
         "N° Salarié / la Numéro SS est constitué de 12 chiffres !"}}},
      {"ss_wrong_key",
       {{0, "851234567827"}},
       {{R, true, "Ligne N°:1  -  N° SS: 851234567827  Clés de controle du Numéro  SS incorrecte !",
         "N° Salarié /  Clés SS Incorrecte"}}},
      {"birth_certificate_differs_from_the_number",
       {{5, "05678"}},
       {{R, true, "{P}  Numéro  SS ou Numéro acte de naissance incorrect !",
         "N° Salarié pas de correspondance entre N° acte de naissance et N° SS"},
        {K, false, "{P}  -  NIN : 109876543012345678 Incorrecte ", "NIN NIN Incorrecte", "109876543012345678"}}},
      {"birth_certificate_zeros",
       {{5, "00000"}},
       {{R, true, "{P}  Numéro  SS ou Numéro acte de naissance incorrect !",
         "N° Salarié pas de correspondance entre N° acte de naissance et N° SS"},
        {R, false, "{P}  -  Numéro acte naissance : 00000 Incorrecte ",
         "Acte Naissance Numéro acte naissance Incorrecte", "00000"},
        {K, false, "{P}  -  NIN : 109876543012345678 Incorrecte ", "NIN NIN Incorrecte"}}},
      {"foreigner_number_ignores_the_certificate", {{10, "O"}, {23, "010"}, {5, "05678"}}, {}},
      // ---- NIN and place of birth
      {"nin_filler",
       {{11, "000000000000000000"}},
       {{K, false, "{P}  -  NIN : 000000000000000000 Incorrecte ", "NIN NIN Incorrecte", "000000000000000000"}}},
      {"nin_with_a_letter",
       {{11, "12A"}},
       {{R, true, "{PN}  -  NIN = 12A est Non Numérique", "NIN = 12A est Non Numérique"}}},
      {"commune_0101_passes", {{6, "0101"}}, {}},
      {"commune_4838_passes", {{6, "4838"}}, {}},
      {"commune_0100",
       {{6, "0100"}},
       {{R, false, "{P}  -  Commune naissance : 0100 Incorrecte ", "Commune Naissance Commune naissance Incorrecte",
         "0100"}}},
      {"commune_4839",
       {{6, "4839"}},
       {{R, false, "{P}  -  Commune naissance : 4839 Incorrecte ", "Commune Naissance Commune naissance Incorrecte"}}},
      {"commune_empty_is_blocking",
       {{6, ""}},
       {{R, true, "{PN}  -  Commune Naissance =  est Non Numérique", "Commune Naissance =  est Non Numérique"}}},
      // ---- Amount and duration
      {"amount_with_letters",
       {{15, "ABC"}},
       {{R, true, "{PN}  -  Salaire Annuel = ABC est Non Numérique", "Salaire Annuel = ABC est Non Numérique"},
        {K, false, kSmig, kSmigCourt}}},
      {"duration_with_a_nil_amount",
       {{16, "5"}, {15, "0"}},
       {{R, true, "{P}  -  Durée Travaillée = 5 est (>0) pour un Salaire Annuel Nul (=0)",
         "Durée Travaillée = 5 est (>0) pour un Salaire Annuel Nul (=0)"},
        {K, false, kSmig, kSmigCourt}}},
      {"nil_duration_and_amount",
       {{16, "0"}, {15, "0"}},
       {{K, false, "{PN}  -  Durée Travaillée et Salaire Annuel Nuls (=0)",
         "Durée Travaillée et Salaire Annuel Nuls (=0)"}}},
      {"nil_duration_with_a_negative_amount",
       {{16, "0"}, {15, "-5"}},
       {{R, true, "{PN}  -  Salaire Annuel = -5 est Non Numérique", "Salaire Annuel = -5 est Non Numérique"}}},
      // ---- Names, parents, profession, address, nationality, accounts
      {"name_in_lower_case_before_and_after_its_check",
       {{0, ""}, {1, "bensalem"}, {20, "0123456789"}},
       {{R, true, "Ligne N°:1  -  N° SS:   -  Nom : bensalem AHMED  -  N° Salarié =  est Non Numérique",
         "N° Salarié =  est Non Numérique", "bensalem AHMED"},
        {K, false, "Ligne N°:1  -  N° SS:   -  Nom : BENSALEM AHMED  -  Telephone = 0123456789 est incorrecte",
         "Telephone = 0123456789 est incorrecte", "BENSALEM AHMED"}}},
      {"accented_name_in_upper_case",
       {{1, "bensalém"}, {20, "0123456789"}},
       {{K, false, "{P}  -  Nom : BENSALÉM AHMED  -  Telephone = 0123456789 est incorrecte",
         "Telephone = 0123456789 est incorrecte", "BENSALÉM AHMED"}}},
      {"name_empty",
       {{1, ""}},
       {{R, true, "{P}  -  Nom :   - Prénom: AHMED  -  Nom est Vide", "Nom est Vide", " AHMED"}}},
      {"first_name_empty",
       {{2, ""}},
       {{R, true, "{P}  -  Nom : BENSALEM  - Prénom:   -  Prenom est Vide", "Prenom est Vide", "BENSALEM "}}},
      {"father_first_name_empty",
       {{7, ""}},
       {{R, true, "{P}  -  Prenom Pére :   -  PrenomPere est Vide", "PrenomPere est Vide", ""}}},
      {"mother_name_empty",
       {{8, ""}},
       {{R, true, "{P}  -  Nom  Mere :   Prénom mére :FATIMA  -   NomMere est Vide", "NomMere est Vide", " FATIMA"}}},
      {"mother_first_name_empty",
       {{9, ""}},
       {{R, true, "{P}  -  Nom  Mere : BENALI  Prénom mére :  -   PrenomMere est Vide", "PrenomMere est Vide",
         "BENALI "}}},
      {"profession_of_4_characters",
       {{14, "maco"}},
       {{R, true, "{P}  -  Fonction : MACO  Vide ou non valide", "Fonction Vide ou non valide", "MACO"}}},
      {"address_of_14_characters",
       {{24, "12 RUE DES OLI"}},
       {{R, true, "{P}  -  Adresse : 12 RUE DES OLI  Vide ou non valide", "Adresse Vide ou non valide",
         "12 RUE DES OLI"}}},
      {"address_of_15_characters", {{24, "12 RUE DES OLIV"}}, {}},
      {"nationality_empty_becomes_004",
       {{23, ""}},
       {{K, false, "{PN}  -  Nationalite est Vide", "Nationalite =  est Vide", "BENSALEM AHMED"}}},
      {"both_account_fillers",
       {{13, zeros}},
       {{R, false, "{PN}  -  N° Compte CCP  " + zeros + "   " + zeros + " / et compte Bancaire non disponible",
         "N° Compte CCP / et compte Bancaire non disponible", "BENSALEM AHMED"}}},
      {"postal_account_alone", {{12, "123456768"}, {13, ""}}, {}},
      {"postal_account_with_a_sign_is_invalid_not_a_failure",
       {{12, "12345+768"}, {13, ""}},
       {{R, false, "{PN}  -  N° Compte CCP  12345+768    / et compte Bancaire non disponible",
         "N° Compte CCP / et compte Bancaire non disponible"}}},
      // ---- Dates against the period year 2024
      {"born_in_2010_passes", {{3, "31/12/2010"}, {0, ss("1012345678")}}, {}},
      {"born_in_2011",
       {{3, "01/01/2011"}, {0, ss("1112345678")}},
       {{R, true, "Ligne N°:1  -  N° SS: " + ss("1112345678") + "  -  Date Naissance = 01/01/2011 est Non Valide",
         "Date Naissance = 01/01/2011 est Non Valide"}}},
      {"born_in_1924_passes", {{3, "01/01/1924"}, {0, ss("2412345678")}}, {}},
      {"born_in_1923",
       {{3, "31/12/1923"}, {0, ss("2312345678")}},
       {{R, true, "Ligne N°:1  -  N° SS: " + ss("2312345678") + "  -  Date Naissance = 31/12/1923 est Non Valide",
         "Date Naissance = 31/12/1923 est Non Valide"}}},
      {"birth_date_empty",
       {{3, ""}},
       {{R, true, "{P}   Numéro SS ou date naissance Incorrecte !",
         "N° Salarié / Pas de concordance entre le Numéro  SS et la date de naissance !"},
        {R, true, "Ligne N°: 1  -  N° SS: 851234567826  -  Date Naissance est Vide", "Date Naissance est Vide"}}},
      {"birth_date_impossible",
       {{3, "30/02/1985"}},
       {{R, true, "{P}  -  Date Naissance = 30/02/1985 est Non Valide", "Date Naissance = 30/02/1985 est Non Valide"}}},
      {"movement_date_empty",
       {{18, ""}},
       {{R, true, "{P}  -  Date Entrée / Sortie est Vide", "Date Entrée / Sortie est Vide"}}},
      {"movement_date_impossible",
       {{18, "32/01/2024"}},
       {{R, true, "{P}  -  Date Entrée / Sortie = 32/01/2024 est Non Valide",
         "Date Entrée / Sortie = 32/01/2024 est Non Valide"}}},
  };
}

// Each instance takes one Regle from regles().
class DacRegle : public testing::TestWithParam<Regle> {};

TEST_P(DacRegle, RaisesExactlyItsFindings) {
  // Amounts in the clean line read with '.' as decimal separator.
  Separateur sep(u'.');
  const Regle& r = GetParam();
  // Every case starts from the clean national line, so its findings are only those its changes
  // cause.
  QStringList champs = champsDac();
  // Changes apply in order over the copy, and field 0 as changed is what the prefix below reads.
  for (const auto& [i, v] : r.changements) champs[i] = v;
  validation::dac::FormatDac f;
  // A one-line file with the header fichierDac writes; without Complete there are no line findings
  // to compare, hence ASSERT.
  const auto e = executer(f, kNomDac, fichierDac({ligne(champs)}));
  ASSERT_EQ(e.issue, validation::Issue::Complete) << r.cas;
  // {P} becomes this prefix and {PN} the prefix followed by the clean name. For ss_eleven_digits
  // the prefix is "Ligne N°:1  -  N° SS: 85123456782". Expected texts written out in full carry
  // another name or another layout.
  const QString p = "Ligne N°:1  -  N° SS: " + champs[0];
  comparerConstats(e, r.attendus, p, p + "  -  Nom : BENSALEM AHMED", r.cas);
  // A rejection that sets the flag, and only such one, brings the error verdict.
  bool bloquant = false;
  // K entries never count. A rejection with its flag false, as in commune_0100 or
  // both_account_fillers, leaves aDesErreurs false.
  for (const auto& a : r.attendus) bloquant |= a.classe == R && a.bloquant;
  EXPECT_EQ(e.constats.aDesErreurs(), bloquant) << r.cas;
}

// Test names are the case names, which gtest needs unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Dac, DacRegle, testing::ValuesIn(regles()),
                         [](const testing::TestParamInfo<Regle>& i) { return i.param.cas; });

// A 31-day month allows 31 days of 8 hours to an employee present from its
// first day, and not 32 (the hours).
TEST(DacRegles, MonthAllowsItsDaysOfPresence) {
  Separateur sep(u'.');
  // 248 = 31 × 8, so 249 hours is one hour above what January allows.
  for (const auto& [heures, refus] : {std::pair{"248", false}, std::pair{"249", true}}) {
    QStringList champs = champsDac();
    champs[17] = "H";
    champs[16] = heures;
    champs[15] = "100000";
    validation::dac::FormatDac f;
    // The name and the header both carry the month code 202401, so the header passes and the
    // month's 31 days bound the hours.
    const auto e = executer(f, QStringLiteral("12345678_DAC_NOMINATIVE_202401.txt"),
                            fichierDac({ligne(champs)}, "12345678;202401;1;100000;1;1;"));
    // One rejection at 249 hours, none at 248.
    EXPECT_EQ(e.constats.rejets().taille(), refus ? 1 : 0) << heures;
  }
}

// Corrections are seen by the later checks of the same line: an empty
// nationality becomes 004, so a foreigner flag made national by the first
// check is then tested as a national's line, accounts included.
TEST(DacRegles, CorrectionsFeedTheLaterChecks) {
  Separateur sep(u'.');
  QStringList champs = champsDac();
  // "?" is neither O nor N, so the flag is corrected to national.
  champs[10] = "?";
  // The empty nationality is corrected to 004.
  champs[23] = "";
  // Both accounts carry the filler, so the line, once national, lacks an account.
  champs[12] = champs[13] = "00000000000000000000";
  validation::dac::FormatDac f;
  const auto e = executer(f, kNomDac, fichierDac({ligne(champs)}));
  // Corrections come in check order: the flag first, without the name in its prefix, then the
  // nationality, with the name.
  EXPECT_EQ(e.constats.corriges().textes(),
            QStringList({"Ligne N°:1  -  N° SS: 851234567826  -  Etranger = ? est Différent de O(Oui) ou N(Non)",
                         "Ligne N°:1  -  N° SS: 851234567826  -  Nom : BENSALEM AHMED  -  Nationalite est Vide"}));
  ASSERT_EQ(e.constats.rejets().taille(), 1);
  // This account rejection shows that the account checks ran on the corrected line.
  EXPECT_EQ(e.constats.rejets()[0].court, "N° Compte CCP / et compte Bancaire non disponible");
  // Counts are read from the FormatDac after the run, which is why f is kept here instead of using
  // valider: one national line, and that same line without an account.
  EXPECT_EQ(f.nationaux(), 1);
  EXPECT_EQ(f.sansCompte(), 1);
}

// A foreigner flag refused for a NUL is read as national by the later
// checks, and counted so: a line without an account is never one more than
// the national lines.
TEST(DacRegles, AFlagRefusedForANulCountsAsNational) {
  Separateur sep(u'.');
  QStringList champs = champsDac();
  // A one-character field holding U+0000.
  champs[10] = QString(QChar(u'\0'));
  champs[12] = champs[13] = "00000000000000000000";
  validation::dac::FormatDac f;
  const auto e = executer(f, kNomDac, fichierDac({ligne(champs)}));
  // The refused flag still counts the line as national, so sansCompte (1) does not exceed
  // nationaux (1).
  EXPECT_EQ(f.nationaux(), 1);
  EXPECT_EQ(f.sansCompte(), 1);
  // At least the NUL rejection and the account rejection are raised, with the NUL one first.
  ASSERT_GE(e.constats.rejets().taille(), 2);
  EXPECT_EQ(e.constats.rejets()[0].court, "Etranger contient un caractère nul (NUL)");
}

// Under a "," locale the amounts written with "." still read (the other
// separator is made the locale's).
TEST(DacRegles, CommaLocaleReadsPointAmounts) {
  // ',' is the decimal separator for this test.
  Separateur sep(u',');
  QStringList champs = champsDac();
  champs[15] = "30000.50";
  validation::dac::FormatDac f;
  // The header amount is written with '.' too, so both totals read as 30000.50 and match.
  const auto e = executer(f, kNomDac, fichierDac({ligne(champs)}, "12345678;2024T1;1;30000.50;1;1;"));
  // No rejection: "30000.50" reads as a number under the ',' separator.
  EXPECT_EQ(e.constats.rejets().textes(), QStringList());
  // Printed with the locale's ',' and a space between thousands.
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), "30 000,50");
  EXPECT_EQ(e.libelles.value("LabDAC2").section(u'\n', 0, 0), "Total Lignes DAC = Entête DAC");
}

}  // namespace
