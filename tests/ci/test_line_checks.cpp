// The rules of a CI line: the indemnity with both decimal separators, the
// default hours of a stop, Valider_Saisie of the entry and modification
// windows as tables, and the conversion of what is stored.
#include <gtest/gtest.h>

#include <functional>

#include "ci/line_checks.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/scripted_ui.h"
#include "tests/ci/rule_cases.h"

namespace {

using platform::Answer;
namespace vb = platform::vb;

using rule_cases::Separateur;

// Calcul_Indemnite is expected to give 75% of hours times hourly wage: 24 × 150 = 3600, × 0.75 =
// 2700, shown as "2 700.00" with a blank between digit groups and the separator in force. A wage
// typed with the other separator is swapped once and returned that way, so "12,5" under '.' comes
// back as "12.5" and gives 10 × 12.5 × 0.75 = 93.75.
TEST(CalculIndemnite, SeventyFivePercentOfHoursTimesWageWithEitherSeparator) {
  // Hours that do not read as a number count as zero, so "abc" still computes and shows ".00" with
  // no leading zero. A wage that does not read leaves the label "0" and calculee false.
  const struct {
    char separateur;
    const char* heures;
    const char* salaire;
    const char* salaireGarde;  // the wage box afterwards
    const char* libelle;
    bool calculee;
  } cas[] = {
      {'.', "24", "150", "150", "2 700.00", true},
      {',', "24", "150", "150", "2 700,00", true},
      {'.', "10", "12.5", "12.5", "93.75", true},
      {'.', "10", "12,5", "12.5", "93.75", true},  // the other separator, swapped once
      {',', "10", "12.5", "12,5", "93,75", true},
      {',', "10", "12,5", "12,5", "93,75", true},
      {'.', "7", "12.33", "12.33", "64.73", true},      // 64.7325 shown to the cent
      {'.', "24h", "150", "150", "2 700.00", true},     // hours read leniently
      {'.', "abc", "150", "150", ".00", true},          // no hours: nothing to indemnify
      {'.', "1 000", "10", "10", "7 500.00", true},     // blanks between digit groups
      {'.', "10", "douze", "douze", "0", false},        // no wage: nothing computed
      {'.', "10", "1.2.3", "1,2,3", "0", false},        // swapped once, still no number
      {'.', "10", "", "", "0", false},
  };
  for (const auto& c : cas) {
    // Each iteration runs under its case's decimal separator, held by sep until the end of the
    // loop body.
    Separateur sep{QLatin1Char(c.separateur)};
    const ci::Indemnite r = ci::Calcul_Indemnite(QString::fromLatin1(c.heures), QString::fromLatin1(c.salaire));
    // The table rows carry no names, so the failure output names the hours and wage of the failing
    // case.
    EXPECT_EQ(r.salaire, QString::fromLatin1(c.salaireGarde)) << c.heures << " x " << c.salaire;
    EXPECT_EQ(r.libelle, QString::fromLatin1(c.libelle)) << c.heures << " x " << c.salaire;
    EXPECT_EQ(r.calculee, c.calculee) << c.heures << " x " << c.salaire;
  }
}

// Default hours are 8 per day from stop to resume. 05/01 to 08/01/2009 is 3 days, so 24 hours.
// 28/02 to 01/03/2008 crosses the leap day, 2 days, so 16 hours. Reversed dates give a negative
// count, and an unfilled mask or an impossible day gives no result at all.
TEST(HeuresParDefaut, EightHoursADayOfTheStop) {
  EXPECT_EQ(ci::HeuresParDefaut(QStringLiteral("05/01/2009"), QStringLiteral("08/01/2009")), QStringLiteral("24"));
  EXPECT_EQ(ci::HeuresParDefaut(QStringLiteral("28/02/2008"), QStringLiteral("01/03/2008")), QStringLiteral("16"));
  EXPECT_EQ(ci::HeuresParDefaut(QStringLiteral("08/01/2009"), QStringLiteral("05/01/2009")), QStringLiteral("-24"));
  EXPECT_FALSE(ci::HeuresParDefaut(QStringLiteral("__/__/____"), QStringLiteral("08/01/2009")));
  EXPECT_FALSE(ci::HeuresParDefaut(QStringLiteral("05/01/2009"), QStringLiteral("32/01/2009")));
}

// The site stopped on 05/01/2009 and resumed on 08/01/2009.
const ci::DeclarationCi kDeclaration{QStringLiteral("123456780000000001"), QStringLiteral("12345678"),
                                     QDate(2009, 1, 5), QDate(2009, 1, 8)};

// This line passes every rule under kDeclaration: its stop and resume equal the site's, its 24
// hours are the default for those 3 days, and its hire date is well before the stop. Each table
// case changes one field of it.
ci::SaisieLigne ligneValide() {
  return {QStringLiteral("01/03/2005"), QStringLiteral("05/01/2009"), QStringLiteral("08/01/2009"),
          QStringLiteral("24"), QStringLiteral("150")};
}

// Only the StopBeforeTheSites case expects the two windows to differ: entry accepts a stop before
// the site's, while modification refuses it.
struct CasLigne {
  const char* nom;
  std::function<void(ci::SaisieLigne&)> changer;
  const char* ajout;         // message of the entry window, "" when accepted
  const char* modification;  // message of the modification window
};
void PrintTo(const CasLigne& c, std::ostream* os) { *os << c.nom; }

class ValiderSaisie : public ::testing::TestWithParam<CasLigne> {
 protected:
  // Every amount is read with '.', so "7.5" and "150.255" are taken as decimals. ui scripts the
  // message boxes.
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
};

TEST_P(ValiderSaisie, EntryAndModificationRules) {
  const CasLigne& c = GetParam();
  ci::SaisieLigne s = ligneValide();
  c.changer(s);
  // The same changed line is checked by both windows, and attendre labels which window failed.
  rule_cases::attendre(ci::Valider_Saisie(s, kDeclaration, ci::FenetreLigne::Ajout), c.ajout, "", "entry");
  rule_cases::attendre(ci::Valider_Saisie(s, kDeclaration, ci::FenetreLigne::Modification), c.modification, "",
                       "modification");
  // Only more than 200 hours makes the rules ask a question, and no table case goes beyond 200, so
  // no box may appear.
  EXPECT_TRUE(ui.ui.messages.isEmpty());
}

const char* const kDates = "Veuillez saisir des dates valide SVP";
const char* const kOrdre = "la date d'arret ne peut être ultérieur à la date de reprise du chantier";
const char* const kEmbauche = "la date d'arret ne peut être antérieure à la date d'embauche de cet employé";
const char* const kArretChantier = "la date d'arret ne peut être antérieure à la date d'arrêt du chantier !";
const char* const kRepriseChantier = "la date de reprise ne peut être ultérieur à la date de reprise du chantier !";
const char* const kHeures = "Veuillez saisir une valeur correcte, pour le nombre d'heures à indemniser";
const char* const kSalaire = "Veuillez saisir une valeur correcte, pour la valeur horaire";

// The table pins these boundaries: a stop or resume equal to the site's is accepted, 200 hours
// pass without a question, a wage with group blanks passes, and a hire date equal to the stop is
// refused. The last amount case overflows through the indemnity, not the wage: 9999999999999.99 ×
// 24 × 0.75 = 179999999999999.82, shown as "179999999999999.8".
const CasLigne kCasLigne[] = {
    {"Valid", [](auto&) {}, "", ""},
    {"EmptyHireDate", [](auto& s) { s.dateEmbauche = QStringLiteral("__/__/____"); }, kDates, kDates},
    {"ImpossibleStopDate", [](auto& s) { s.dateArret = QStringLiteral("31/02/2009"); }, kDates, kDates},
    {"ResumeEqualsStop", [](auto& s) { s.dateReprise = s.dateArret; }, kOrdre, kOrdre},
    {"HireEqualsStop", [](auto& s) { s.dateEmbauche = s.dateArret; }, kEmbauche, kEmbauche},
    {"StopBeforeTheSites", [](auto& s) { s.dateArret = QStringLiteral("04/01/2009"); }, "", kArretChantier},
    {"StopOnTheSites", [](auto& s) { s.dateArret = QStringLiteral("05/01/2009"); }, "", ""},
    {"ResumeOnTheSites", [](auto& s) { s.dateReprise = QStringLiteral("08/01/2009"); }, "", ""},
    {"ResumeAfterTheSites", [](auto& s) { s.dateReprise = QStringLiteral("09/01/2009"); }, kRepriseChantier,
     kRepriseChantier},
    {"HoursWithLetters", [](auto& s) { s.heures = QStringLiteral("8h"); }, kHeures, kHeures},
    {"NoHours", [](auto& s) { s.heures.clear(); }, kHeures, kHeures},
    {"NegativeHours", [](auto& s) { s.heures = QStringLiteral("-8"); }, kHeures, kHeures},
    {"HoursWithAFraction", [](auto& s) { s.heures = QStringLiteral("7.5"); }, kHeures, kHeures},
    {"TwoHundredHours", [](auto& s) { s.heures = QStringLiteral("200"); }, "", ""},
    {"WageWithLetters", [](auto& s) { s.salaire = QStringLiteral("12a"); }, kSalaire, kSalaire},
    {"NegativeWage", [](auto& s) { s.salaire = QStringLiteral("-150"); }, kSalaire, kSalaire},
    {"WageOfThreeDecimals", [](auto& s) { s.salaire = QStringLiteral("150.255"); },
     "Le montant « 150.255 » du champ « Montant horaire » a plus de deux décimales : veuillez le saisir au centime "
     "près SVP.",
     "Le montant « 150.255 » du champ « Montant horaire » a plus de deux décimales : veuillez le saisir au centime "
     "près SVP."},
    {"WageBeyondTheLargest", [](auto& s) { s.salaire = QStringLiteral("12345678901234.56"); },
     "Le montant « 12345678901234.56 » du champ « Montant horaire » dépasse le plus grand montant accepté (9 999 999 "
     "999 999.99) : veuillez le corriger SVP.",
     "Le montant « 12345678901234.56 » du champ « Montant horaire » dépasse le plus grand montant accepté (9 999 999 "
     "999 999.99) : veuillez le corriger SVP."},
    {"WageOfTheLargestGivesAnIndemnityBeyond", [](auto& s) { s.salaire = QStringLiteral("9999999999999.99"); },
     "Le montant « 179999999999999.8 » du champ « Montant indemnisé » dépasse le plus grand montant accepté (9 999 "
     "999 999 999.99) : veuillez le corriger SVP.",
     "Le montant « 179999999999999.8 » du champ « Montant indemnisé » dépasse le plus grand montant accepté (9 999 "
     "999 999 999.99) : veuillez le corriger SVP."},
    {"WageWithGroupBlanks", [](auto& s) { s.salaire = QStringLiteral("1 500.25"); }, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Regles, ValiderSaisie, ::testing::ValuesIn(kCasLigne), rule_cases::NomDuCas());

TEST(ValiderSaisieHours, MoreThanTwoHundredAsksAndNoRefusesSilently) {
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
  ci::SaisieLigne s = ligneValide();
  // 201 is the first count above 200, so Valider_Saisie asks before going on.
  s.heures = QStringLiteral("201");
  ui.ui.answer(Answer::No);
  const ci::Refus non = ci::Valider_Saisie(s, kDeclaration, ci::FenetreLigne::Ajout);
  EXPECT_FALSE(non.ok);
  // Answering No refuses with an empty message, so nothing more is shown after the question.
  EXPECT_TRUE(non.message.isEmpty());
  ASSERT_EQ(ui.ui.messages.size(), 1);
  EXPECT_EQ(ui.ui.messages[0].text,
            QStringLiteral("le nombre d'heures à indemniser est supérieur à 200, voulez vous valider cette information ?"));
  EXPECT_EQ(ui.ui.messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui.ui.messages[0].icon, platform::Icon::None);
  // Yes goes on to the wage.
  s.salaire = QStringLiteral("x");
  // The hours are still 201, so this call asks again. With the queued No used up, it reaches the
  // wage check, and the modification window gives the same wage message as entry.
  const ci::Refus oui = ci::Valider_Saisie(s, kDeclaration, ci::FenetreLigne::Modification);
  EXPECT_EQ(oui.message, QString::fromUtf8(kSalaire));
}

TEST(ValiderSaisieHeader, AHeaderWithoutDatesCannotBeCheckedAgainst) {
  testing_support::ScopedUi ui;
  ci::DeclarationCi sansDates = kDeclaration;
  // A null resume date in the header makes Valider_Saisie throw VbError instead of returning a
  // refusal.
  sansDates.reprise = QDate();
  EXPECT_THROW(ci::Valider_Saisie(ligneValide(), sansDates, ci::FenetreLigne::Ajout), platform::VbError);
}

// The windows refuse a line whose indemnity is 0: the label is read back with
// the separator it was written with, so that an indemnity below 1 (",75")
// is not taken for 0.
TEST(IndemniteDuLibelle, TheLabelReadWithItsOwnSeparator) {
  // Each case gives the separator in force and the value read back. For example, 1 000 × 1.646 ×
  // 0.75 = 1234.5, and 1 × 0.2 × 0.75 = 0.15, shown as ",15".
  const struct {
    char separateur;
    const char* heures;
    const char* salaire;
    double indemnite;
  } cas[] = {
      {',', "1", "1", 0.75},    // ",75"
      {'.', "1", "1", 0.75},    // ".75"
      {',', "1", "0,2", 0.15},  // ",15"
      {',', "1 000", "1,646", 1234.5},
      {'.', "1 000", "1.646", 1234.5},
      {',', "abc", "150", 0},   // ",00"
      {'.', "10", "douze", 0},  // "0"
      {',', "0", "10", 0},
  };
  for (const auto& c : cas) {
    Separateur sep{QLatin1Char(c.separateur)};
    const ci::Indemnite r = ci::Calcul_Indemnite(QString::fromLatin1(c.heures), QString::fromLatin1(c.salaire));
    EXPECT_DOUBLE_EQ(ci::IndemniteDuLibelle(r.libelle), c.indemnite) << c.separateur << " " << r.libelle.toStdString();
  }
  Separateur virgule{QLatin1Char(',')};
  // A label with no digits reads as 0 rather than throwing.
  EXPECT_DOUBLE_EQ(ci::IndemniteDuLibelle(QStringLiteral("illisible")), 0);
}

// ConvertirLigne reads the indemnity from the shown label, group blanks included, instead of
// recomputing it.
TEST(ConvertirLigne, TheIndemnityAsShownAndTheWageAsTyped) {
  {
    Separateur point{QLatin1Char('.')};
    const ci::ValeursLigne v = ci::ConvertirLigne(QStringLiteral("24"), QStringLiteral("150"), QStringLiteral("2 700.00"));
    EXPECT_EQ(v.heures, 24);
    EXPECT_DOUBLE_EQ(v.salaire, 150);
    EXPECT_DOUBLE_EQ(v.indemnite, 2700);
    // The label's 64.73 is what comes back, not the product 7 × 12.33 × 0.75 = 64.7325.
    EXPECT_DOUBLE_EQ(ci::ConvertirLigne(QStringLiteral("7"), QStringLiteral("12.33"), QStringLiteral("64.73")).indemnite,
                     64.73);
  }
  {
    Separateur virgule{QLatin1Char(',')};
    const ci::ValeursLigne v =
        ci::ConvertirLigne(QStringLiteral("10"), QStringLiteral("12,5"), QStringLiteral("1 234 567,89"));
    EXPECT_DOUBLE_EQ(v.salaire, 12.5);
    EXPECT_DOUBLE_EQ(v.indemnite, 1234567.89);
    // Unlike Calcul_Indemnite, ConvertirLigne does not swap the other separator, so under ',' a
    // wage of "12.5" throws VbError.
    EXPECT_THROW(ci::ConvertirLigne(QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("93,75")),
                 platform::VbError);
  }
}

}  // namespace
