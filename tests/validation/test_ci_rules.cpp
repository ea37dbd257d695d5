// Each CI record rule once: one-record files made from a clean record with a
// few fields changed, in version 3.0 unless the case says otherwise, and every
// finding the record then raises, with its class, its flag and its texts.
#include <gtest/gtest.h>

#include "common/keys.h"
#include "validation/ci_fichier.h"
#include "validation/test_dac_ci_support.h"

using namespace dacci_test;
using validation::Classe;

namespace {

// Short names for the two finding classes keep the rows narrow; a single R among a row's expected
// findings makes the test expect the file to be returned.
const Classe R = Classe::Rejet;
const Classe K = Classe::Corrige;

// The record's own comparisons: visible list only, no short text.
Attendu comparaison(Classe c, const QString& raison) {
  // The flag is false and the reason is appended straight to {PN}, so each reason carries its own
  // leading "  -  " separator; the name column is left unchecked.
  return {c, false, "{PN}" + raison, QString(), std::nullopt, false};
}
// The indemnity mismatch, raised as a correction. The same three values, 1 hour at 13.4979 with
// 10.12 indemnified, raise it in version 1.0 and pass in 3.0.
const Attendu kIndemnite = comparaison(K, "  -  Salaire horaire ou montant indemnise incorrecte !");

// Builds the parameter table anew on each call; ValuesIn takes its rows when the suite is
// instantiated.
std::vector<Regle> regles() {
  // Each row gives the case name, the changes as (0-based field, new text) over champsCi, the
  // expected findings in raise order within each class, and an optional version. By the rows,
  // field 0 is the social-security number, 1 and 2 the names, 3 the birth date, 4 the profession,
  // 5 to 7 the hire, stop and resume dates, 8 to 10 hours, hourly wage and indemnity, and 11 the
  // function code. Texts spelled out instead of using {P} or {PN} differ from the built prefix, as
  // in "Ligne N°: 1" or single-spaced dashes.
  return {
      {"clean_record", {}, {}},
      {"clean_record_v2", {}, {}, "2.0"},
      // ---- Social-security number
      {"ss_empty_only_differs_from_the_birth_year",
       {{0, ""}},
       {{K, false,
         "Ligne N°:1  -  N° SS:   -  Nom : BENSALEM AHMED  -  Année Naissance = 85 est Différente du Début N° SS = ",
         "Année Naissance = 85 est Différente du Début N° SS = "}}},
      {"ss_with_a_letter",
       {{0, "85123456782A"}},
       {{R, true, "{PN}  -  N° Salarié = 85123456782A est Non Numérique",
         "N° Salarié = 85123456782A est Non Numérique"}}},
      {"ss_with_a_point_is_tolerated",
       {{0, "851234567.26"}},
       {{R, false, "{PN}  -  N° Salarié = 851234567.26 est Non Numérique",
         "N° Salarié = 851234567.26 est Non Numérique"}}},
      {"ss_with_a_comma_passes", {{0, "851234567,26"}}, {}},
      {"ss_zeros_are_not_compared", {{0, "000000000000"}}, {}},
      {"ss_of_another_birth_year",
       {{0, "881234567826"}, {3, "15/06/1990"}},
       {{K, false, "{PN}  -  Année Naissance = 90 est Différente du Début N° SS = 88",
         "Année Naissance = 90 est Différente du Début N° SS = 88"}}},
      // ---- Hours, hourly wage, indemnity
      {"hours_with_a_nil_wage",
       {{8, "8"}, {9, "0"}, {10, "0"}},
       {{R, true, "{PN}  -  Durée Travaillée = 8 est (>0) pour un Salaire Annuel Nul (=0)",
         "Durée Travaillée = 8 est (>0) pour un Salaire Annuel Nul (=0)"}}},
      {"nil_hours_and_wage",
       {{8, "0"}, {9, "0"}, {10, "0"}},
       {{K, false, "{PN}  -  Durée Travaillée et Salaire Annuel Nuls (=0)",
         "Durée Travaillée et Salaire Annuel Nuls (=0)"}}},
      {"nil_hours_with_a_wage",
       {{8, "0"}},
       {{K, false, "{PN}  -  Durée Travaillée = 0 pour Salaire Annuel >0, Risque Erreur (Sauf si Rappel)",
         "Durée Travaillée = 0 pour Salaire Annuel >0, Risque Erreur (Sauf si Rappel)"},
        kIndemnite}},
      {"hours_written_8h",
       {{8, "8h"}},
       {{R, true, "{PN}  -  Durée Travaillée = 8h est Non Numérique", "Durée Travaillée = 8h est Non Numérique"}}},
      {"hours_empty_are_reported_not_a_failure",
       {{8, ""}},
       {{R, true, "{PN}  -  Durée Travaillée =  est Non Numérique", "Durée Travaillée =  est Non Numérique"}}},
      {"wage_with_a_letter",
       {{9, "2O"}},
       {{R, true, "{PN}  -  Salaire Horraire = 2O est Non Numérique", "Salaire Horraire = 2O est Non Numérique"}}},
      {"wage_empty",
       {{9, ""}},
       {{R, true, "{PN}  -  Salaire Horraire =  est Non Numérique", "Salaire Horraire =  est Non Numérique"}}},
      {"wage_lone_separator",
       {{9, ","}},
       {{R, true, "{PN}  -  Salaire Horraire = . est Non Numérique", "Salaire Horraire = . est Non Numérique"}}},
      {"indemnity_with_a_letter",
       {{10, "6OO"}},
       {{R, true, "{PN}  -  Salaire Indemnise = 6OO est Non Numérique", "Salaire Indemnise = 6OO est Non Numérique"}}},
      {"indemnity_that_is_not_the_product", {{10, "12,5"}}, {kIndemnite}},
      {"indemnity_with_blanks_and_a_comma", {{9, "2 0,00"}, {10, "6 00,00"}}, {}},
      {"product_rounded_to_the_cent_v3", {{8, "1"}, {9, "13.4979"}, {10, "10.12"}}, {}},
      {"product_to_four_places_v1", {{8, "1"}, {9, "13.4979"}, {10, "10.12"}}, {kIndemnite}, "1.0"},
      // ---- Texts
      {"name_empty", {{1, ""}}, {{R, true, "{P}  -  Nom :  AHMED  -  Nom est Vide", "Nom est Vide", " AHMED"}}},
      {"name_in_lower_case_then_first_name_empty",
       {{1, "bensalem"}, {2, ""}},
       {{R, true, "{P}  -  Nom : BENSALEM   -  Prenom est Vide", "Prenom est Vide", "BENSALEM "}}},
      {"first_name_in_lower_case_shown_as_read_by_the_name_check",
       {{1, ""}, {2, "ahmed"}},
       {{R, true, "{P}  -  Nom :  ahmed  -  Nom est Vide", "Nom est Vide", " ahmed"}}},
      {"apostrophe_becomes_a_blank", {{1, "O'NEIL"}}, {}},
      {"profession_empty", {{4, ""}}, {{R, true, "{PN}  -  Profession est Vide", "Profession est Vide"}}},
      {"function_code_of_2",
       {{11, "12"}},
       {{R, true, "{PN}  -  Code Fonction est Vide ou inccorect", "Code Fonction est Vide"}}},
      {"function_code_empty",
       {{11, ""}},
       {{R, true, "{PN}  -  Code Fonction est Vide ou inccorect", "Code Fonction est Vide"}}},
      {"function_code_letters", {{11, "ab12"}}, {}},
      {"version_2_has_no_function_code", {{11, "12"}}, {}, "2.0"},
      // ---- Dates (the computer's year is 2026)
      {"birth_date_empty",
       {{3, ""}},
       {{R, true, "Ligne N°: 1  -  N° SS: 851234567826  -  Nom : BENSALEM AHMED  -  Date Naissance est Vide",
         "Date Naissance est Vide"}}},
      {"birth_date_impossible",
       {{3, "31/02/1985"}},
       {{R, true, "{PN}  -  Date Naissance = 31/02/1985 est Non Valide",
         "Date Naissance = 31/02/1985 est Non Valide"}}},
      {"birth_date_month_first",
       {{3, "05/13/1985"}},
       {{R, true,
         "Ligne N°:1 - N° SS: 851234567826 - Nom : BENSALEM AHMED  -  Date Naissance = 05/13/1985 est Non Valide",
         "Date Naissance = 05/13/1985 est Non Valide"}}},
      {"birth_date_2_then_slash",
       {{3, "01/2/1985"}},
       {{R, true,
         "Ligne N°:1 - N° SS: 851234567826 - Nom : BENSALEM AHMED  -  Date Naissance = 01/2/1985 est Non Valide",
         "Date Naissance = 01/2/1985 est Non Valide"}}},
      {"birth_date_one_digit_day_and_month", {{3, "1/2/1985"}}, {}},
      {"born_in_2010_passes", {{3, "15/06/2010"}, {0, "101234567826"}}, {}},
      {"born_in_2011",
       {{3, "15/06/2011"}, {0, "111234567826"}},
       {{R, true,
         "Ligne N°:1  -  N° SS: 111234567826  -  Nom : BENSALEM AHMED  -  Date Naissance = 15/06/2011 est Non Valide",
         "Date Naissance = 15/06/2011 est Non Valide"}}},
      {"born_in_1926_passes", {{3, "15/06/1926"}, {0, "261234567826"}}, {}},
      {"born_in_1925",
       {{3, "15/06/1925"}, {0, "251234567826"}},
       {{R, true,
         "Ligne N°:1  -  N° SS: 251234567826  -  Nom : BENSALEM AHMED  -  Date Naissance = 15/06/1925 est Non Valide",
         "Date Naissance = 15/06/1925 est Non Valide"}}},
      {"birth_year_of_two_digits",
       {{3, "15/06/85"}},
       {{R, true, "{PN}  -  Date Naissance = 15/06/85 est Non Valide", "Date Naissance = 15/06/85 est Non Valide"}}},
      {"hire_date_empty", {{5, ""}}, {{R, true, "{PN}  -  Date Embauche est Vide", "Date Embauche =  est Vide"}}},
      {"stop_date_month_first",
       {{6, "02/13/2024"}},
       // read month first, the stop comes after the resume
       {{R, true, "{PN}  -  Date Arret = 02/13/2024 est Non Valide", "Date Arret = 02/13/2024 est Non Valide"},
        comparaison(R, "  -  Date arret ulterieur à la date de reprise pour ce salarié !!")}},
      {"resume_date_impossible",
       {{7, "30/02/2024"}},
       {{R, true, "{PN}  -  Date Reprise = 30/02/2024 est Non Valide", "Date Reprise = 30/02/2024 est Non Valide"}}},
      // ---- The record's own comparisons
      {"resume_before_stop",
       {{6, "10/02/2024"}, {7, "01/02/2024"}},
       {comparaison(R, "  -  Date arret ulterieur à la date de reprise pour ce salarié !!")}},
      {"resume_on_the_stop_day", {{6, "10/02/2024"}, {7, "10/02/2024"}}, {}},
      {"resume_after_the_site",
       {{7, "11/02/2024"}},
       {comparaison(R, "  -  Date reprise de ce salarié non compatible avec celle du chantier")}},
      {"short_record",
       {{11, "0000"}},
       {{R, true, "{P}  -  Ligne incomplète : 11 champ(s) suivi(s) de ';' au lieu de 12, ligne non vérifiée",
         "Ligne incomplète : 11 champ(s) suivi(s) de ';' au lieu de 12, ligne non vérifiée"}}},
  };
}

// A version 1.0 record in its fixed columns.
QString colonnesV1(const QStringList& c) {
  // Widths of the eleven fixed columns, 172 characters in all; the function code has no column, so
  // field 11 and any change to it are dropped in version 1.0.
  const int largeurs[] = {12, 30, 30, 10, 25, 10, 10, 10, 5, 15, 15};
  QString l;
  // The third argument truncates, so a text longer than its column is cut instead of shifting the
  // columns after it, and a shorter one is padded with blanks. The list must hold at least eleven
  // fields.
  for (int i = 0; i < 11; ++i) l += c[i].leftJustified(largeurs[i], u' ', true);
  return l;
}

// The version 1.0 form of the clean header.
QString enteteV1() {
  // The header's twelve fields with their widths, 155 characters in all; the first two together
  // spell the 18-digit number that opens kEnteteCi, and the rest follow its fields in order.
  const std::pair<const char*, int> champs[] = {{"12345678", 8},
                                                {"0000000001", 10},
                                                {"01/02/2024", 10},
                                                {"10/02/2024", 10},
                                                {"600", 15},
                                                {"1", 5},
                                                {"156", 15},
                                                {"73.26", 15},
                                                {"2.25", 15},
                                                {"40", 2},
                                                {"00100123000012345636", 20},
                                                {"AGENCE CENTRE", 30}};
  QString l;
  for (const auto& [texte, largeur] : champs) l += QString::fromLatin1(texte).leftJustified(largeur, u' ');
  return l;
}

class CiRegle : public testing::TestWithParam<Regle> {};

TEST_P(CiRegle, RaisesExactlyItsFindings) {
  Separateur sep(u'.');
  const Regle& r = GetParam();
  QStringList champs = champsCi();
  // Changes overwrite a copy of the clean record in order, so a later change to the same field
  // wins.
  for (const auto& [i, v] : r.changements) champs[i] = v;
  QString texte;
  if (r.version == "1.0") {
    texte = colonnesV1(champs);
  } else {
    // Version 2.0 records carry no function code, so the twelfth field goes before joining.
    if (r.version == "2.0") champs.removeLast();
    texte = champs.join(u';') + u';';
    // Dropping the last five characters removes "0000;", leaving eleven fields each followed by
    // ';', the count the row's message sets against twelve.
    if (r.cas == "short_record") texte.chop(5);  // no ";" after the function code
  }
  const QString entete = r.version == "1.0" ? enteteV1() : kEnteteCi;
  // Birth dates are checked against this year. The rows show 2010 and 1926 accepted, and 2011
  // (2026 − 2011 = 15) and 1925 (2026 − 1925 = 101) rejected.
  validation::ci::FormatCi f(2026);
  // fichierCi puts the version line and the header before the one record, and the bytes are read
  // as if the file were named kNomCi.
  const auto e = executer(f, kNomCi, fichierCi(r.version, {texte}, entete));
  // A run that stops before completing has no record findings to compare, so the case ends here.
  ASSERT_EQ(e.issue, validation::Issue::Complete) << r.cas;
  // The header is right: its checks show nothing.
  EXPECT_EQ(e.boites.front().texte.left(22), "Extraction Terminée av") << r.cas;
  // Built from the changed fields, so {P} follows each row's number; an empty number gives "Ligne
  // N°:1  -  N° SS: ".
  const QString p = "Ligne N°:1  -  N° SS: " + champs[0];
  // Upper case with apostrophes as blanks, as the apostrophe row expects. The first name is only
  // upper-cased, which is why the lower-case first-name row spells "ahmed" out after {P}.
  const QString nom = champs[1].toUpper().replace(u'\'', u' ');
  // {PN} becomes the prefix, then "  -  Nom : ", the name, a blank and the first name, e.g. "… Nom
  // : BENSALEM AHMED".
  comparerConstats(e, r.attendus, p, p + "  -  Nom : " + nom + " " + champs[2].toUpper(), r.cas);
  // The verdict rests on the count of rejections, whatever their flag.
  bool rejet = false;
  // Non-blocking rejections count too, such as the tolerated point in the number and the
  // comparison rejections.
  for (const auto& a : r.attendus) rejet |= a.classe == R;
  // The returning verdict must appear exactly when some rejection was expected.
  EXPECT_EQ(textesBoites(e).contains(
                "Votre Fichier de déclaration de la liste nominative vous sera retourné par la VELMORANT"),
            rejet)
      << r.cas;
}

// Each case name becomes the test's name, so names must stay unique and made of letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Ci, CiRegle, testing::ValuesIn(regles()),
                         [](const testing::TestParamInfo<Regle>& i) { return i.param.cas; });

}  // namespace
