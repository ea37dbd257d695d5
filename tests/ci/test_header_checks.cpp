// The rules of a CI header: Verif_entete as a table of cases against a fixed
// "today", the charge proposals and questions, the amount warnings, and the
// checks of the header modification window.
#include <gtest/gtest.h>

#include <functional>

#include "ci/header_checks.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/environment_locale.h"
#include "support/scripted_ui.h"
#include "tests/ci/rule_cases.h"
#include "validation/ci_fichier.h"
#include "validation/validation_frame.h"

namespace {

using platform::Answer;
namespace vb = platform::vb;

// A fixed "today" of 2009-02-01 keeps the 90-day and future-date rules independent of the clock.
const QDate kAujourdhui(2009, 2, 1);

using rule_cases::Separateur;

// A header that passes every rule, "." being the decimal separator.
ci::SaisieEntete enteteValide() {
  // The account's first three digits are the bank code and the next five the agency code, which
  // the bank and agency mismatch cases break. Its last digit 7 is what its key accepts, since 8
  // fails. Each charge is the amount times its rate: 1000 × 26 % = 260, × 12.21 % = 122.1, × 0.375
  // % = 3.75.
  ci::SaisieEntete s;
  s.employeur = QStringLiteral("12345678");
  s.reference = QStringLiteral("123456780000000001");
  s.banque = QStringLiteral("001");
  s.compte = QStringLiteral("00100123000001234577");
  s.codeAgence = QStringLiteral("00123");
  s.libelleAgence = QStringLiteral("AGENCE CENTRE");
  s.dateArret = QStringLiteral("05/01/2009");
  s.dateReprise = QStringLiteral("08/01/2009");
  s.montant = QStringLiteral("1000");
  s.charge26 = QStringLiteral("260");
  s.charge1221 = QStringLiteral("122.1");
  s.charge0375 = QStringLiteral("3.75");
  s.effectif = QStringLiteral("3");
  s.heures = QStringLiteral("40");
  s.telephone = QStringLiteral("021000000");
  return s;
}

using CasEntete = rule_cases::Cas<ci::SaisieEntete>;

// Each case runs with "." as the decimal separator and a scripted UI that records message boxes,
// so that any charge question would show up in ui.ui.messages.
class VerifEntete : public ::testing::TestWithParam<CasEntete> {
 protected:
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
};

// attendre checks the refusal's message and focus control against the case's. An empty message
// means the header passes.
TEST_P(VerifEntete, FirstBrokenRuleWarnsAndMovesTheFocus) {
  const CasEntete& c = GetParam();
  ci::SaisieEntete s = enteteValide();
  c.changer(s);
  rule_cases::attendre(ci::Verif_entete(s, kAujourdhui), c.message, c.focus);
  EXPECT_TRUE(ui.ui.messages.isEmpty()) << "no charge question for these values";
}

// The rules in their order; each row breaks one rule of a valid header, or
// stands just inside a bound.
const CasEntete kCasEntete[] = {
    {"Valid", [](auto&) {}, "", ""},
    {"NoEmployer", [](auto& s) { s.employeur.clear(); }, "Veuillez spécifier le numéro employeur SVP", "cmbemp"},
    {"ReferenceOfAnotherEmployer", [](auto& s) { s.reference = QStringLiteral("876543210000000001"); },
     "le numéro de référence ne correspond pas à cet employeur", "MskReference"},
    {"ReferenceOfTheEmployerNumberAlone", [](auto& s) { s.reference = QStringLiteral("12345678"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceWithAnUnderscore", [](auto& s) { s.reference = QStringLiteral("12345678_0001"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceWithLetters", [](auto& s) { s.reference = QStringLiteral("12345678AB12"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceOfFourDigitsAfterTheEmployer", [](auto& s) { s.reference = QStringLiteral("  123456780042  "); }, "",
     ""},
    // Digits only: what a number in the locale would accept is refused.
    {"ReferenceWithABlankInside", [](auto& s) { s.reference = QStringLiteral("12345678 1234"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceWithAHyphen", [](auto& s) { s.reference = QStringLiteral("12345678-1234"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceWithADecimalPoint", [](auto& s) { s.reference = QStringLiteral("123456781.5"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceWithASign", [](auto& s) { s.reference = QStringLiteral("12345678+12"); },
     "le numéro de référence est incorrecte !!", "MskReference"},
    {"ReferenceOfEighteenDigits", [](auto& s) { s.reference = QStringLiteral("123456789999999999"); }, "", ""},
    {"NoBank", [](auto& s) { s.banque.clear(); }, "Veuillez indiquer la banque SVP !", "CmbBnq"},
    {"AccountOfAnotherBank", [](auto& s) { s.banque = QStringLiteral("002"); },
     "erreur au niveau du RIB, vérifier le code de la banque SVP !", "MskNCompteBnq"},
    {"AccountOfAnotherAgency", [](auto& s) { s.codeAgence = QStringLiteral("00124"); },
     "erreur au niveau du RIB, vérifier le code de l'agence bancaire SVP !", "MskNCompteBnq"},
    {"BlankAgencyName", [](auto& s) { s.libelleAgence = QStringLiteral("   "); },
     "Veuillez saisir l'intitulé de votre agence bancaire SVP !", "txtAgBnq"},
    {"AccountKeyWrong", [](auto& s) { s.compte = QStringLiteral("00100123000001234578"); },
     " Numèro de compte bancaire incorrecte  SVP !", "txtAgBnq"},
    {"AccountOfZeros",
     [](auto& s) {
       // The agency code is also zeroed, so bank and agency still match the account and the
       // refusal comes from the account number itself.
       s.compte = QStringLiteral("00100000000000000000");
       s.codeAgence = QStringLiteral("00000");
     },
     " Numèro de compte bancaire incorrecte  SVP !", "txtAgBnq"},
    // Remainder 0, yet a postal account: the fund's check refuses it, so does the window, in its words.
    {"AccountBeginning007",
     [](auto& s) {
       // Bank 007 and agency 17611 match the account's first eight digits, so the RIB match rules
       // pass and the 007 account rule is the one reached.
       s.banque = QStringLiteral("007");
       s.codeAgence = QStringLiteral("17611");
       s.compte = QStringLiteral("00717611456600904168");
     },
     "Numéro de compte bancaire erroné, veuillez le corriger, afin que l'on puisse effectuer le paiement SVP "
     "(00717611456600904168)",
     "MskNCompteBnq"},
    {"ImpossibleStopDate", [](auto& s) { s.dateArret = QStringLiteral("31/02/2009"); },
     "Veuillez saisir correctement la date d'arrêt du chantier SVP", "MskDateArret"},
    {"EmptyResumeDate", [](auto& s) { s.dateReprise = QStringLiteral("__/__/____"); },
     "Veuillez saisir correctement la date de reprise du chantier SVP", "MskDateReprise"},
    {"ResumedNinetyDaysAgo",
     [](auto& s) {
       // Today minus 90 days is 2008-11-03, which passes, while minus 91 is 2008-11-02, which is
       // refused: the 90-day bound includes the 90th day.
       s.dateArret = QStringLiteral("01/10/2008");
       s.dateReprise = vb::FormatDate(kAujourdhui.addDays(-90));
     },
     "", ""},
    {"ResumedNinetyOneDaysAgo",
     [](auto& s) {
       s.dateArret = QStringLiteral("01/10/2008");
       s.dateReprise = vb::FormatDate(kAujourdhui.addDays(-91));
     },
     "LE Délai de complément du dossier doit être inféieur à 90j de la date de reprise!", "MskDateReprise"},
    {"StopEqualsResume", [](auto& s) { s.dateArret = s.dateReprise; },
     "la date d'arrêt ne peut être ultérieure ou égale à la date de reprise du chantier", ""},
    {"StopAfterResume", [](auto& s) { s.dateArret = QStringLiteral("09/01/2009"); },
     "la date d'arrêt ne peut être ultérieure ou égale à la date de reprise du chantier", ""},
    {"ResumedToday", [](auto& s) { s.dateReprise = vb::FormatDate(kAujourdhui); }, "", ""},
    {"ResumedTomorrow", [](auto& s) { s.dateReprise = vb::FormatDate(kAujourdhui.addDays(1)); },
     "la date de reprise ne peut être ultérieure à la date du jour ! ", ""},
    {"AmountWithLetters", [](auto& s) { s.montant = QStringLiteral("12a0"); },
     "Veuillez saisir une valeur correcte pour la somme des salaires!", ""},
    {"NegativeAmount", [](auto& s) { s.montant = QStringLiteral("-5"); },
     "Veuillez saisir une valeur correcte pour la somme des salaires!", ""},
    {"AmountOfThreeDecimals", [](auto& s) { s.montant = QStringLiteral("1000.005"); },
     "Le montant « 1000.005 » du champ « Montant des indemnités » a plus de deux décimales : veuillez le saisir au "
     "centime près SVP.",
     "sumEdit"},
    {"AmountBeyondTheLargest", [](auto& s) { s.montant = QStringLiteral("600000000000000"); },
     "Le montant « 600000000000000 » du champ « Montant des indemnités » dépasse le plus grand montant accepté (9 999 "
     "999 999 999.99) : veuillez le corriger SVP.",
     "sumEdit"},
    {"ChargeCiOfThreeDecimals", [](auto& s) { s.charge0375 = QStringLiteral("3.751"); },
     "Le montant « 3.751 » du champ « Charges VELMORANT 0.375 % » a plus de deux décimales : veuillez le saisir au "
     "centime près SVP.",
     "SS0375"},
    {"ChargeSsNotANumber", [](auto& s) { s.charge26 = QStringLiteral("x"); },
     "Veuillez saisir une valeur correcte pour les charges SS patronales!", ""},
    {"ChargeCpNegative", [](auto& s) { s.charge1221 = QStringLiteral("-1"); },
     "Veuillez saisir une valeur correcte pour les charges CP VELMORANT!", ""},
    {"ChargeCiEmpty", [](auto& s) { s.charge0375.clear(); },
     "Veuillez saisir une valeur correcte pour les charges CI VELMORANT!", ""},
    {"NoHeadcount", [](auto& s) { s.effectif = QStringLiteral("     "); },
     "Veuillez saisir un nombre de salariés correct!", ""},
    {"NothingDeclared",
     [](auto& s) {
       // With every amount and the headcount at zero, the header passes, and no charge question is
       // asked, since zero times any rate is zero. The next two rows show that amount and
       // headcount must be both zero or both non-zero.
       s.montant = s.charge26 = s.charge1221 = s.charge0375 = QStringLiteral("0");
       s.effectif = QStringLiteral("0");
     },
     "", ""},
    {"NoAmountForThreeEmployees",
     [](auto& s) { s.montant = s.charge26 = s.charge1221 = s.charge0375 = QStringLiteral("0"); },
     "Valeurs incorrectes !", ""},
    {"AnAmountForNoEmployee", [](auto& s) { s.effectif = QStringLiteral("0"); }, "Valeurs incorrectes !", ""},
    {"NoWeeklyHours", [](auto& s) { s.heures.clear(); },
     "Veuillez indiquer le nombre d'heures travaillées par semaine SVP", "CmbHS"},
    {"EmployerWithoutTelephone", [](auto& s) { s.telephone = QStringLiteral("  "); },
     "Veuillez saisir le numéro du téléphone de cet employeur dans la table employeur SVP!", ""},
};

// NomDuCas names each instance after the row's first field.
INSTANTIATE_TEST_SUITE_P(Regles, VerifEntete, ::testing::ValuesIn(kCasEntete), rule_cases::NomDuCas());

// The charge tests use "." as the separator and record every message box. Answers are queued with
// ui.ui.answer.
class Charges : public ::testing::Test {
 protected:
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
};

// The charge 0 differs from 1000 × 26 % = 260, so a Yes/No question is asked. No stops the check
// with ok false and neither a message nor a focus, since the question itself was the warning.
TEST_F(Charges, AChargeOffItsRoundedProductAsksAndNoStops) {
  ci::SaisieEntete s = enteteValide();
  s.charge26 = QStringLiteral("0");
  ui.ui.answer(Answer::No);
  const ci::Refus r = ci::Verif_entete(s, kAujourdhui);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_TRUE(r.focus.isEmpty());
  ASSERT_EQ(ui.ui.messages.size(), 1);
  EXPECT_EQ(ui.ui.messages[0].text, QStringLiteral("charges SS patronales '26%' incorrectes,  Voulez vous continuer ?"));
  EXPECT_EQ(ui.ui.messages[0].title, QStringLiteral("controle charges SS"));
  EXPECT_EQ(ui.ui.messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui.ui.messages[0].icon, platform::Icon::None);
}

// Each of the three charges at 1 is questioned in turn. With every answer Yes, the check goes past
// them to the missing weekly hours. The SS question has its own title, and the two VELMORANT ones
// share one ending in a blank.
TEST_F(Charges, YesToEachQuestionGoesOnToTheLaterRules) {
  ci::SaisieEntete s = enteteValide();
  s.charge26 = QStringLiteral("1");
  s.charge1221 = QStringLiteral("1");
  s.charge0375 = QStringLiteral("1");
  s.heures.clear();
  const ci::Refus r = ci::Verif_entete(s, kAujourdhui);  // every question answered Yes
  EXPECT_EQ(ui.ui.texts(),
            (QStringList{QStringLiteral("charges SS patronales '26%' incorrectes,  Voulez vous continuer ?"),
                         QStringLiteral("charges CP '12.21%' VELMORANT incorrectes,  Voulez vous continuer ?"),
                         QStringLiteral("charges CI '0.375%' VELMORANT incorrectes,  Voulez vous continuer ?")}));
  EXPECT_EQ(ui.ui.messages[1].title, QStringLiteral("controle charges VELMORANT "));
  EXPECT_EQ(ui.ui.messages[2].title, QStringLiteral("controle charges VELMORANT "));
  EXPECT_EQ(r.message, QStringLiteral("Veuillez indiquer le nombre d'heures travaillées par semaine SVP"));
}

// The header window proposes the charges the fund computes from the written
// total (converted to four decimals, then to the cent): they pass without a
// question. 1003.99 gives 3.77 for the 0.375 % charge, where the product
// rounded to the cent at once would give 3.76.
TEST_F(Charges, ProposalsAreTheFundsChargesAndPassWithoutQuestion) {
  // For 1000.50: 260.13, 122.16105 → 122.16, 3.751875 → 3.75. For 1003.99: 261.0374 → 261.04,
  // 122.587179 → 122.59, and 3.7649625 → 3.7650 at four decimals → 3.77 at the cent.
  const struct {
    const char* montant;
    const char* charge26;
    const char* charge1221;
    const char* charge0375;
  } cas[] = {
      {"1000.50", "260.13", "122.16", "3.75"},
      {"1003.99", "261.04", "122.59", "3.77"},
  };
  for (const auto& c : cas) {
    // Messages are cleared per case, so the empty check concerns this total only.
    ui.ui.clear();
    ci::SaisieEntete s = enteteValide();
    s.montant = QString::fromLatin1(c.montant);
    s.charge26 = ci::PropositionCharge(s.montant, ci::kTauxChargePat);
    s.charge1221 = ci::PropositionCharge(s.montant, ci::kTauxChargeCp);
    s.charge0375 = ci::PropositionCharge(s.montant, ci::kTauxChargeCi);
    EXPECT_EQ(QStringList({s.charge26, s.charge1221, s.charge0375}),
              QStringList({QString::fromLatin1(c.charge26), QString::fromLatin1(c.charge1221),
                           QString::fromLatin1(c.charge0375)}))
        << c.montant;
    EXPECT_TRUE(ci::Verif_entete(s, kAujourdhui).ok) << c.montant;
    EXPECT_TRUE(ui.ui.messages.isEmpty()) << c.montant;
  }
}

// Every declared total from 1 000.00 to 2 000.00, written as the export
// writes it: the three charges that the header window proposes pass its own
// check without a question, and the fund's check of that header finds them
// right; a charge one cent off is questioned by the window and warned about
// by the fund alike.
TEST_F(Charges, EveryTotalFromOneToTwoThousandAgreesWithTheFund) {
  const double taux[] = {ci::kTauxChargePat, ci::kTauxChargeCp, ci::kTauxChargeCi};
  int desaccords = 0;
  // 100001 totals, one per cent from 1000.00 to 2000.00, each written with CStr as the export
  // writes it.
  for (qint64 centimes = 100000; centimes <= 200000; ++centimes) {
    ci::SaisieEntete s = enteteValide();
    s.montant = vb::CStr(double(centimes) / 100);
    QString* charges[] = {&s.charge26, &s.charge1221, &s.charge0375};
    for (int i = 0; i < 3; ++i) *charges[i] = ci::PropositionCharge(s.montant, taux[i]);
    // One charge in three a cent off, in turn.
    const int decale = centimes % 4 == 3 ? int(centimes / 4 % 3) : -1;
    // The shift goes through CDbl and CStr, so the shifted charge is still written with the
    // current separator.
    if (decale >= 0) *charges[decale] = vb::CStr(vb::CDbl(*charges[decale]) + 0.01);
    ui.ui.clear();
    // No is queued so that a questioned charge makes the window's check fail instead of going on.
    ui.ui.answer(Answer::No);
    const bool fenetre = ci::Verif_entete(s, kAujourdhui).ok;

    // The fund's header is built from the same texts, so both checks judge identical amounts and
    // charges. The fund accepts when it raises no box.
    validation::ci::EnteteCi e;
    e.employeur = s.employeur;
    e.reference = QStringLiteral("0000000001");
    e.date_arret = s.dateArret;
    e.Date_reprise = s.dateReprise;
    e.Montant_Indemnise = s.montant;
    e.Effect_Mis_arret = s.effectif;
    e.ChargePat = s.charge26;
    e.ChargeCp = s.charge1221;
    e.ChargeCi = s.charge0375;
    e.NCompteBnq = s.compte;
    e.LibAgBnq = s.libelleAgence;
    validation::Execution x;
    validation::ci::Affiche_Entete(e, x);
    const bool fonds = x.boites.empty();

    // Both checks must accept exactly the unshifted totals. Only the first five disagreements are
    // reported, to keep the output short, while all of them are counted.
    if (fenetre != (decale < 0) || fonds != (decale < 0)) {
      if (++desaccords <= 5)
        ADD_FAILURE() << s.montant.toStdString() << ": " << s.charge26.toStdString() << " / "
                      << s.charge1221.toStdString() << " / " << s.charge0375.toStdString() << " window "
                      << (fenetre ? "accepts" : "refuses") << ", fund " << (fonds ? "accepts" : "warns");
    }
  }
  EXPECT_EQ(desaccords, 0);
}

// The declared amount as the user's locale writes it, typed or as the box
// shows it once left (digits grouped): each charge box proposes the fund's
// charge of the exact amount, and the header's check takes the three
// proposals without a question. A text that is no number in the locale
// proposes "0" (the amount box warns about it when left).
struct MontantDansSaLocale {
  const char* nom;
  const char* locale;
  const char* saisi;
  // For a text that is no number under its locale, exact is 0, and the charges are then expected
  // to be proposed as 0.
  double exact;  // what the amount is; 0 when it is no number there
};

void PrintTo(const MontantDansSaLocale& m, std::ostream* os) { *os << m.nom; }

class ChargesSousLocale : public ::testing::TestWithParam<MontantDansSaLocale> {
 protected:
  testing_support::ScopedUi ui;
};

TEST_P(ChargesSousLocale, ProposalsAreTheFundsChargesOfTheExactAmount) {
  const MontantDansSaLocale& m = GetParam();
  // A missing system locale fails the case instead of silently testing under another one.
  ASSERT_TRUE(testing_support::localeAvailable(m.locale)) << m.locale << " is not generated: tools/setup-deps does it";
  testing_support::EnvironmentLocale environnement(m.locale, nullptr, nullptr);
  // The separator is cleared, then read from the system, so vb follows the locale just set in the
  // environment.
  vb::setDecimalSeparator(QChar());
  vb::readSystemDecimalSeparator();

  ci::SaisieEntete s = enteteValide();
  s.montant = QString::fromUtf8(m.saisi);
  const double taux[] = {ci::kTauxChargePat, ci::kTauxChargeCp, ci::kTauxChargeCi};
  QString* charges[] = {&s.charge26, &s.charge1221, &s.charge0375};
  for (int i = 0; i < 3; ++i) {
    *charges[i] = ci::PropositionCharge(s.montant, taux[i]);
    // The expectation is the fund's charge of the exact amount, not of the text as typed, so
    // grouped and comma-written amounts must be read correctly first.
    const double attendue = m.exact > 0 ? validation::ci::ChargeDuFonds(m.exact, taux[i]) : 0;
    EXPECT_EQ(vb::CDbl(*charges[i]), attendue) << charges[i]->toStdString();
    // Written as the locale writes numbers.
    const QChar autre = vb::decimalSeparator() == u',' ? u'.' : u',';
    EXPECT_FALSE(charges[i]->contains(autre)) << charges[i]->toStdString();
  }
  // A text that is no number stops after the proposals, since the header check would refuse its
  // amount anyway.
  if (m.exact <= 0) return;
  s.effectif = QStringLiteral("3");
  const ci::Refus r = ci::Verif_entete(s, kAujourdhui);
  EXPECT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_TRUE(ui.ui.messages.isEmpty()) << ui.ui.texts().join(u'|').toStdString();
}

// U+202F: the group separator fr_FR gives, as the box shows the amount once left.
const MontantDansSaLocale kMontantsDansLeurLocale[] = {
    {"Fr_CommaCents", "fr_FR.UTF-8", "1003,99", 1003.99},
    {"Fr_CommaHalf", "fr_FR.UTF-8", "1000,50", 1000.50},
    {"Fr_Whole", "fr_FR.UTF-8", "1000", 1000},
    {"Fr_GroupedByTheBox", "fr_FR.UTF-8", "1\u202F003,99", 1003.99},
    {"Fr_GroupedWithBlanks", "fr_FR.UTF-8", "2 345 678,91", 2345678.91},
    {"Fr_UnderOne", "fr_FR.UTF-8", "0,75", 0.75},
    {"Fr_PointIsNoNumber", "fr_FR.UTF-8", "1003.99", 0},
    {"C_PointCents", "C", "1003.99", 1003.99},
    {"C_PointHalf", "C", "1000.50", 1000.50},
    {"C_LargeAmount", "C", "9999999.99", 9999999.99},
    {"C_CommaIsNoNumber", "C", "1003,99", 0},
};

INSTANTIATE_TEST_SUITE_P(Montants, ChargesSousLocale, ::testing::ValuesIn(kMontantsDansLeurLocale),
                         [](const auto& info) { return std::string(info.param.nom); });

// 40000 is above 32767, the largest 16-bit integer, so reading the headcount throws a VbError
// instead of returning a refusal.
TEST_F(Charges, AHeadcountBeyondASixteenBitIntegerFailsTheReading) {
  ci::SaisieEntete s = enteteValide();
  s.effectif = QStringLiteral("40000");
  EXPECT_THROW(ci::Verif_entete(s, kAujourdhui), platform::VbError);
}

// Each case sets its own separator. Text that is no number there, empty, zero or negative proposes
// "0". 2000 × 0.375 % = 7.5 is written without a trailing zero.
TEST(ChargeProposal, AmountReadAsTheLocaleWritesItTimesTheRate) {
  const struct {
    char separateur;
    const char* montant;
    double taux;
    const char* propose;
  } cas[] = {
      {'.', "1000.50", ci::kTauxChargePat, "260.13"},
      {'.', "1000,50", ci::kTauxChargePat, "0"},  // no number where "." is the separator
      {',', "1000.50", ci::kTauxChargePat, "0"},
      {',', "1000,50", ci::kTauxChargePat, "260,13"},
      {'.', "", ci::kTauxChargePat, "0"},
      {'.', "abc", ci::kTauxChargeCp, "0"},
      {'.', "0", ci::kTauxChargeCi, "0"},
      {'.', "-5", ci::kTauxChargeCi, "0"},
      {'.', "2000", ci::kTauxChargeCi, "7.5"},
  };
  for (const auto& c : cas) {
    Separateur sep{QLatin1Char(c.separateur)};
    EXPECT_EQ(ci::PropositionCharge(QString::fromLatin1(c.montant), c.taux), QString::fromLatin1(c.propose))
        << c.montant << " with " << c.separateur;
  }
}

// The total box refuses text that is no number, zero and negative values, and accepts blanks
// around and inside " 1 250.75 ". The charge boxes only refuse text that is no number, so "0"
// passes and "1.2.3" and "" do not.
TEST(AmountWarnings, EachBoxHasItsOwnText) {
  Separateur point{QLatin1Char('.')};
  using B = ci::BoiteMontant;
  const struct {
    B boite;
    const char* texte;
    const char* avertissement;
  } cas[] = {
      {B::Somme, "abc", "Veuillez saisir un nombre, comme montant total des salaires annuels SVP !"},
      {B::Somme, "0", "Erreur, le montant du brut à payer ne peut être nul ou négatif!"},
      {B::Somme, "-3", "Erreur, le montant du brut à payer ne peut être nul ou négatif!"},
      {B::Somme, " 1 250.75 ", ""},
      {B::Charge26, "x", "Veuillez saisir un nombre, comme montant total des charges SS 26% SVP !"},
      {B::Charge1221, "", "Veuillez saisir un nombre, comme montant total des charges VELMORANT 12.21% SVP !"},
      {B::Charge0375, "1.2.3", "Veuillez saisir un nombre, comme montant total des charges SS 0.375% SVP !"},
      {B::Charge0375, "0", ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(ci::AvertissementMontant(c.boite, QString::fromUtf8(c.texte)), QString::fromUtf8(c.avertissement))
        << c.texte;
}

// The total is judged as the locale reads it: under a comma, 0,50 is above
// zero.
TEST(AmountWarnings, TheTotalIsReadAsTheLocaleWritesIt) {
  // Under a comma, "0,50" is half a unit and "1 003,99" a grouped number, both above zero. "0,00"
  // is still zero and refused.
  Separateur virgule{QLatin1Char(',')};
  using B = ci::BoiteMontant;
  EXPECT_EQ(ci::AvertissementMontant(B::Somme, QStringLiteral("0,50")), QString());
  EXPECT_EQ(ci::AvertissementMontant(B::Somme, QStringLiteral("1 003,99")), QString());
  EXPECT_EQ(ci::AvertissementMontant(B::Somme, QStringLiteral("0,00")),
            QStringLiteral("Erreur, le montant du brut à payer ne peut être nul ou négatif!"));
}

// ---- The header modification window's checks.

ci::SaisieModifEntete modifValide() {
  // The amount carries a blank as the header window fills it. The first line's stop and resume
  // dates are exactly the site's, which the date-bound cases show to be allowed.
  ci::SaisieModifEntete s;
  s.employeurEntete = QStringLiteral("12345678");
  s.reference = QStringLiteral("123456780000000001");
  s.montant = QStringLiteral("1 000.00");  // as the header window fills it
  s.effectif = QStringLiteral("3");
  s.charge26 = QStringLiteral("260");
  s.charge1221 = QStringLiteral("122.1");
  s.charge0375 = QStringLiteral("3.75");
  s.dateArret = QStringLiteral("05/01/2009");
  s.dateReprise = QStringLiteral("08/01/2009");
  s.libelleAgence = QStringLiteral("AGENCE CENTRE");
  s.compte = QStringLiteral("00100123000001234577");
  s.heures = QStringLiteral("40");
  // Lines within the site's dates, one of them on both.
  s.lignes = {{QStringLiteral("850101234512"), QStringLiteral("BENALI"), QStringLiteral("AHMED"), QDate(2009, 1, 5),
               QDate(2009, 1, 8)},
              {QStringLiteral("860101234512"), QStringLiteral("SAIDI"), QStringLiteral("KARIM"), QDate(2009, 1, 6),
               QDate(2009, 1, 7)}};
  return s;
}

using CasModif = rule_cases::Cas<ci::SaisieModifEntete>;

// The modification checks run with "." as the separator and record message boxes. Its refusals use
// their own wording and often no focus.
class VerifModification : public ::testing::TestWithParam<CasModif> {
 protected:
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
};

// The same valid input is changed by each case, and no charge question may appear, since the
// charges stay the rounded products of 1000.
TEST_P(VerifModification, StepsInOrder) {
  const CasModif& c = GetParam();
  ci::SaisieModifEntete s = modifValide();
  c.changer(s);
  rule_cases::attendre(ci::VerifierModification(s, kAujourdhui), c.message, c.focus);
  EXPECT_TRUE(ui.ui.messages.isEmpty());
}

const CasModif kCasModif[] = {
    {"Valid", [](auto&) {}, "", ""},
    {"ReferenceOfAnotherEmployer", [](auto& s) { s.reference = QStringLiteral("876543210000000001"); },
     "le numéro de référence ne correspond pas à cet employeur", ""},
    {"ReferenceOfEightDigitsShownWithPrompts", [](auto& s) { s.reference = QStringLiteral("12345678__________"); },
     "le numéro de référence est incorrecte", ""},
    {"ReferenceOfEightDigitsAlone", [](auto& s) { s.reference = QStringLiteral("12345678"); },
     "le numéro de référence est incorrecte", ""},
    {"ReferenceOfTwelveDigits", [](auto& s) { s.reference = QStringLiteral("123456781234______"); }, "", ""},
    {"ReferenceWithABlankInside", [](auto& s) { s.reference = QStringLiteral("12345678 1234"); },
     "le numéro de référence est incorrecte", ""},
    {"ReferenceWithAHyphen", [](auto& s) { s.reference = QStringLiteral("12345678-1234_____"); },
     "le numéro de référence est incorrecte", ""},
    {"AmountWithLetters", [](auto& s) { s.montant = QStringLiteral("abc"); }, "Valeurs incorrectes!", ""},
    {"HeadcountWithLetters", [](auto& s) { s.effectif = QStringLiteral("3x"); }, "Valeurs incorrectes!", ""},
    {"ZeroAmount", [](auto& s) { s.montant = QStringLiteral("0"); }, "Valeurs incorrectes!", ""},
    {"AmountOfThreeDecimals", [](auto& s) { s.montant = QStringLiteral("1000.005"); },
     "Le montant « 1000.005 » du champ « Montant des indemnités » a plus de deux décimales : veuillez le saisir au "
     "centime près SVP.",
     "sumedit"},
    {"ChargeSsOfThreeDecimals", [](auto& s) { s.charge26 = QStringLiteral("260.001"); },
     "Le montant « 260.001 » du champ « Charges SS 26 % » a plus de deux décimales : veuillez le saisir au centime "
     "près SVP.",
     "SS26"},
    {"ZeroHeadcount", [](auto& s) { s.effectif = QStringLiteral("0"); }, "Valeurs incorrectes!", ""},
    {"ImpossibleStopDate", [](auto& s) { s.dateArret = QStringLiteral("30/02/2009"); },
     "Veuillez saisir correctement la date d'arrêt du chantier SVP", "MskDateArret"},
    {"EmptyResumeDate", [](auto& s) { s.dateReprise = QStringLiteral("__/__/____"); },
     "Veuillez saisir correctement la date de reprise du chantier SVP", "MskDateReprise"},
    {"ResumedNinetyDaysAgo",
     [](auto& s) {
       // The lines are dropped because their January 2009 dates lie outside a site resumed on
       // 2008-11-03, and the line checks would otherwise refuse it.
       s.lignes.clear();  // a site resumed before its lines were
       s.dateArret = QStringLiteral("01/10/2008");
       s.dateReprise = vb::FormatDate(kAujourdhui.addDays(-90));
     },
     "", ""},
    {"ResumedNinetyOneDaysAgo",
     [](auto& s) {
       // The lines are kept here, yet the 90-day rule is reported, since the dates' own rules run
       // before the lines are compared.
       s.dateArret = QStringLiteral("01/10/2008");
       s.dateReprise = vb::FormatDate(kAujourdhui.addDays(-91));
     },
     "dépassement de date de reprise du chantier (plus de 90j) SVP", "MskDateReprise"},
    {"StopEqualsResume", [](auto& s) { s.dateArret = s.dateReprise; },
     "la date d'arrêt ne peut être ultérieure ou égale à la date de reprise du chantier, ou supérieure à la date du "
     "jour !!",
     ""},
    {"ResumedTomorrow", [](auto& s) { s.dateReprise = vb::FormatDate(kAujourdhui.addDays(1)); },
     "la date d'arrêt ne peut être ultérieure ou égale à la date de reprise du chantier, ou supérieure à la date du "
     "jour !!",
     ""},
    {"BlankAgencyName", [](auto& s) { s.libelleAgence = QStringLiteral(" "); },
     "Veuillez saisir le libellé de votre agence bancaire SVP !", "txtAgBnq"},
    {"AccountOfZeros", [](auto& s) { s.compte = QString(20, QLatin1Char('0')); },
     " Numèro de compte bancaire incorrecte  SVP !", "txtAgBnq"},
    {"AccountNotFinished", [](auto& s) { s.compte = QStringLiteral("0010012300000123457_"); },
     " Numèro de compte bancaire incorrecte  SVP !", "txtAgBnq"},
    {"AccountBeginning007", [](auto& s) { s.compte = QStringLiteral("00717611456600904168"); },
     "Numéro de compte bancaire erroné, veuillez le corriger, afin que l'on puisse effectuer le paiement SVP "
     "(00717611456600904168)",
     "MskNCompteBnq"},
    // The site's dates against the declaration's lines, after the dates' own rules.
    {"StopAfterALineStopped", [](auto& s) { s.dateArret = QStringLiteral("06/01/2009"); },
     "La ligne du salarié 850101234512 (BENALI AHMED) est arrêtée le 05/01/2009, avant la date d'arrêt du chantier "
     "(06/01/2009) : corrigez cette ligne ou la date d'arrêt SVP !",
     "MskDateArret"},
    {"ResumeBeforeALineResumed", [](auto& s) { s.dateReprise = QStringLiteral("07/01/2009"); },
     "La ligne du salarié 850101234512 (BENALI AHMED) reprend le 08/01/2009, après la date de reprise du chantier "
     "(07/01/2009) : corrigez cette ligne ou la date de reprise SVP !",
     "MskDateReprise"},
    {"LineOfAnEmployeeGoneNamedByItsNumber",
     [](auto& s) {
       // An employee without names is shown by number alone, and its resume date one day after the
       // site's is refused.
       s.lignes = {{QStringLiteral("870101234512"), {}, {}, QDate(2009, 1, 5), QDate(2009, 1, 9)}};
     },
     "La ligne du salarié 870101234512 reprend le 09/01/2009, après la date de reprise du chantier (08/01/2009) : "
     "corrigez cette ligne ou la date de reprise SVP !",
     "MskDateReprise"},
    {"WiderSiteDatesPass",
     [](auto& s) {
       // Site dates that enclose every line with room to spare pass.
       s.dateArret = QStringLiteral("01/01/2009");
       s.dateReprise = QStringLiteral("20/01/2009");
     },
     "", ""},
    {"LineWithoutDatesIsNotJudged",
     [](auto& s) {
       // A line with neither a stop nor a resume date is skipped by the bound checks.
       s.lignes = {{QStringLiteral("870101234512"), {}, {}, {}, {}}};
     },
     "", ""},
    // HTS holds 40, 44 or 48: no choice cannot be stored.
    {"NoWeeklyHours", [](auto& s) { s.heures.clear(); },
     "Veuillez indiquer le nombre d'heures travaillées par semaine SVP", "CmbHS"},
};

INSTANTIATE_TEST_SUITE_P(Etapes, VerifModification, ::testing::ValuesIn(kCasModif), rule_cases::NomDuCas());

// 1 000.50 gives 260.13, 122.16 and 3.75. 260.12 is questioned, and Yes replaces it with 260.13.
// 122.16 is equal, so it is not questioned. 9 is questioned, and No keeps it while the check still
// succeeds.
TEST(HeaderModification, ChargeQuestionsOfferTheRoundedAmount) {
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
  ci::SaisieModifEntete s = modifValide();
  s.montant = QStringLiteral("1 000.50");
  s.charge26 = QStringLiteral("260.12");  // one cent off 260.13
  s.charge1221 = QStringLiteral("122.16");  // the rounded amount: no question
  s.charge0375 = QStringLiteral("9");
  // Answers are used in the order the questions come: Yes for the 26 % charge, No for the 0.375 %
  // one.
  ui.ui.answer(Answer::Yes);
  ui.ui.answer(Answer::No);
  EXPECT_TRUE(ci::VerifierModification(s, kAujourdhui).ok);
  EXPECT_EQ(ui.ui.texts(),
            (QStringList{QStringLiteral("le montant des charges SS 26% est incorrecte, voulez vous Corriger ?"),
                         QStringLiteral("le montant des charges VELMORANT CP 0.375% est incorrecte, voulez vous "
                                        "Corriger ?")}));
  EXPECT_EQ(ui.ui.messages[0].title, QStringLiteral("controle charge"));
  EXPECT_EQ(s.charge26, QStringLiteral("260.13"));  // corrected
  EXPECT_EQ(s.charge1221, QStringLiteral("122.16"));
  EXPECT_EQ(s.charge0375, QStringLiteral("9"));  // kept as typed
}

// The modification window offers the fund's charges of the total as the
// user's locale writes it ("1 003,99" as the header window fills it under
// fr_FR): corrected, they are those of 1003.99, and a second save asks
// nothing.
TEST(HeaderModification, CorrectionsUnderACommaLocaleAreTheFundsChargesOfTheExactTotal) {
  // The case needs the comma locale installed, as the other locale tests do.
  ASSERT_TRUE(testing_support::localeAvailable(testing_support::kLocaleVirgule));
  testing_support::EnvironmentLocale environnement(testing_support::kLocaleVirgule, nullptr, nullptr);
  vb::setDecimalSeparator(QChar());
  vb::readSystemDecimalSeparator();
  testing_support::ScopedUi ui;
  ci::SaisieModifEntete s = modifValide();
  // Under this locale, the format gives the total with a blank group separator and a comma, "1
  // 003,99", as the header window fills it.
  s.montant = vb::Format(1003.99, QStringLiteral("## ### ### ###.00"));
  // 1003 × 26 % = 260.78, × 12.21 % = 122.4663 → 122.47, × 0.375 % = 3.76125 → 3.76. Against
  // 1003.99, all three are questioned, and each Yes replaces the charge.
  s.charge26 = QStringLiteral("260,78");  // the charges of 1003
  s.charge1221 = QStringLiteral("122,47");
  s.charge0375 = QStringLiteral("3,76");
  for (int i = 0; i < 3; ++i) ui.ui.answer(Answer::Yes);
  EXPECT_TRUE(ci::VerifierModification(s, kAujourdhui).ok);
  EXPECT_EQ(ui.ui.messages.size(), 3);
  const double taux[] = {ci::kTauxChargePat, ci::kTauxChargeCp, ci::kTauxChargeCi};
  const QString* charges[] = {&s.charge26, &s.charge1221, &s.charge0375};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(vb::CDbl(*charges[i]), validation::ci::ChargeDuFonds(1003.99, taux[i])) << charges[i]->toStdString();
  // The corrected charges, written with a comma, read back as the fund's charges, so a second
  // check asks nothing.
  ui.ui.clear();
  EXPECT_TRUE(ci::VerifierModification(s, kAujourdhui).ok);
  EXPECT_TRUE(ui.ui.messages.isEmpty()) << ui.ui.texts().join(u'|').toStdString();
}

// A charge text that is no number throws during reading in the modification window, where the
// header window would return a refusal instead.
TEST(HeaderModification, AChargeBoxWithoutANumberFailsTheReading) {
  Separateur point{QLatin1Char('.')};
  testing_support::ScopedUi ui;
  ci::SaisieModifEntete s = modifValide();
  s.charge1221 = QStringLiteral("douze");
  EXPECT_THROW(ci::VerifierModification(s, kAujourdhui), platform::VbError);
}

TEST(HeaderModification, NewReferenceAndLeftAmounts) {
  // Trailing underscores left by the reference's input mask are removed, while a full 18-digit
  // reference is unchanged.
  EXPECT_EQ(ci::NouvelleReference(QStringLiteral("123456781234______")), QStringLiteral("123456781234"));
  EXPECT_EQ(ci::NouvelleReference(QStringLiteral("123456780000000001")), QStringLiteral("123456780000000001"));
  const struct {
    char separateur;
    const char* tape;
    const char* laisse;
  } cas[] = {
      {'.', "1250.50", "1250.5"}, {'.', "1 250.00", "1250"}, {'.', "12,5", "12.5"},
      {',', "12.5", "12,5"},      {',', "1250,50", "1250,5"}, {'.', ",5", ",5"},
  };
  for (const auto& c : cas) {
    Separateur sep{QLatin1Char(c.separateur)};
    EXPECT_EQ(ci::TexteMontantQuitte(QString::fromLatin1(c.tape)), QString::fromLatin1(c.laisse)) << c.tape;
  }
}

}  // namespace
