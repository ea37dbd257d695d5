// The rules of the nominative declaration over plain values: the numbering
// of headers, the declared values, the period bounds and the checks of a
// line (Valider_Saisie) at and around every threshold.
#include <gtest/gtest.h>

#include <deque>

#include "common/main1.h"
#include "dac/declaration_dac.h"
#include "dac/entete_rules.h"
#include "dac/ligne_rules.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "tests/dac/dac_rows.h"

using namespace dac;
namespace vb = platform::vb;

namespace {

using dac_rows::Separateur;

// Each text below is compared character for character with what Valider_Saisie returns or asks, so
// spelling, accents and spacing must stay exactly as they are.
const QString kJours =
    QStringLiteral("la durée travaillée en jours dépasse le seuil autorisé, veuillez rectifier SVP !");
const QString kHeure =
    QStringLiteral("la durée travaillée en heure dépasse le seuil autorisé, veuillez rectifier SVP !");
// Given for hours over the month's 176 when the employee entered before the month; in the
// modification window the same excess gives kJours for hours and kModifMoisJours for days.
const QString kMoisHeures =
    QStringLiteral("la durée travaillée en jours dépasse le seuil autorisé 176H par mois, veuillez rectifier SVP !");
// The quarter's cap: 528 hours, or 66 days of 8 hours.
const QString kTrimestreHeures = QStringLiteral(
    "la durée travaillée en jours dépasse le seuil autorisé 528 H ou 66J par trimestre, veuillez rectifier SVP !");
const QString kModifMoisJours = QStringLiteral(
    "la durée travaillée en jours dépasse le seuil autorisé, 176 H ou 22 jours par mois veuillez rectifier SVP !");
const QString kModifTrimestreJours = QStringLiteral(
    "la durée travaillée en jours dépasse le seuil autorisé, 528 H par trimestre veuillez rectifier SVP !");
// A question, not a refusal: it goes to the callback, and an answer of No ends the check with
// Issue Non.
const QString kSmig = QStringLiteral("l'assiette déclarée est en dessous du SMIG, voulez vous valider ses données ?");
const QString kSortieHors = QStringLiteral("la date de sortie est hors limite, veuillez réctifier SVP !");
const QString kEntreeHors = QStringLiteral("la date d'entrée est hors limite, veuillez réctifier SVP !");
const QString kDate = QStringLiteral("Veuillez saisir une date valide SVP");
const QString kAssietteNulle = QStringLiteral("valeur de L'assiette déclarée incorrecte !");
// Asked at entry when the employee's number begins with 00 and the entry date lies 91 days or more
// before the period's last day.
const QString kSansNumero = QStringLiteral(
    "Cet employé n'a pas de numero SS, malgré qu'il est recruté depuis plus de 3 mois, voulez vous tout de même "
    "valider cette saisie ?");

// A principal declaration takes number 1 and a complementary one the largest number found for the
// same employer and period plus one, employers compared without trailing blanks. Traced: numbers 1
// and 3 give 4, not a count of 2 plus one; a lone 2 gives 3; a principal where 1 exists gives
// PrincipaleExiste; a complementary with no header at all gives SansEntete and 2.
TEST(NumerotationDac, PrincipalAndComplementaryNumbers) {
  const QVector<CleEntete> entetes = {
      {QStringLiteral("12345678  "), QStringLiteral("2024T1"), 1},
      {QStringLiteral("12345678"), QStringLiteral("2024T1"), 3},
      {QStringLiteral("12345678"), QStringLiteral("202401"), 2},
      {QStringLiteral("87654321"), QStringLiteral("2024T2"), 1},
  };
  using I = Numerotation::Issue;
  const struct {
    const char* nom;
    const char* employeur;
    const char* periode;
    bool complementaire;
    I issue;
    int numero;
  } cas[] = {
      {"principal exists, blanks ignored", "12345678", "2024T1", false, I::PrincipaleExiste, 1},
      {"complementary after 1 and 3 gives 4", "12345678", "2024T1", true, I::Numero, 4},
      {"complementary after a lone 2 gives 3", "12345678", "202401", true, I::Numero, 3},
      {"principal beside a lone complementary", "12345678", "202401", false, I::Numero, 1},
      {"complementary without any header asks", "12345678", "2024T3", true, I::SansEntete, 2},
      {"same period, other employer", "11111111", "2024T1", false, I::Numero, 1},
      {"same employer, other period", "87654321", "2024T1", false, I::Numero, 1},
  };
  for (const auto& c : cas) {
    const Numerotation n =
        numeroDac(entetes, QString::fromLatin1(c.employeur), QString::fromLatin1(c.periode), c.complementaire);
    // The case's name goes into each failure message so the failing row can be told apart.
    EXPECT_EQ(n.issue, c.issue) << c.nom;
    EXPECT_EQ(n.numero, c.numero) << c.nom;
  }
}

// valeursAjout reads the header's summed amount and staff count; an empty refus means the pair is
// accepted. Zero with zero passes, but a zero on one side only is refused with "Valeurs
// incorrectes !".
TEST(ValeursEntete, AddAndModificationChecks) {
  // Under a comma separator "1 000,50" reads as 1000.5, group blanks accepted, and the refusal
  // texts echo the amount as typed, the largest amount included with its comma.
  Separateur virgule(QLatin1Char(','));
  const QString montant = QStringLiteral("Veuillez saisir une valeur correcte pour la somme des assiettes déclarées!");
  const QString nombre = QStringLiteral("Veuillez saisir un nombre de salariés correct!");
  const QString valeurs = QStringLiteral("Valeurs incorrectes !");
  const QString decimales = QStringLiteral(
      "Le montant « 1000,005 » du champ « Cumul assiette » a plus de deux décimales : veuillez le saisir au centime "
      "près SVP.");
  const QString tropGrand = QStringLiteral(
      "Le montant « 6e14 » du champ « Cumul assiette » dépasse le plus grand montant accepté (9 999 999 999 999,99) : "
      "veuillez le corriger SVP.");
  const struct {
    const char* somme;
    const char* effectif;
    QString refus;
    double assiette;
    int effectif_;
  } ajout[] = {
      {"0", "0", QString(), 0, 0},         {"0", "5", valeurs, 0, 5},
      {"1000", "0", valeurs, 1000, 0},     {"1 000,50", "3", QString(), 1000.5, 3},
      {"-1", "3", montant, 0, 0},          {"", "3", montant, 0, 0},
      {"12a", "3", montant, 0, 0},         {"1000", "x", nombre, 1000, 0},
      {"1000", "-2", nombre, 1000, 0},     {"1000", "2,5", QString(), 1000, 2},  // a half to the even number
      {"1000", "3,5", QString(), 1000, 4}, {"1000,005", "3", decimales, 0, 0},
      {"6e14", "3", tropGrand, 0, 0},
  };
  // Amounts and counts are compared only for accepted pairs; the numbers given in refused rows are
  // never checked.
  for (const auto& c : ajout) {
    const ValeursDeclarees v = valeursAjout(QString::fromUtf8(c.somme), QString::fromUtf8(c.effectif));
    EXPECT_EQ(v.refus, c.refus) << c.somme << " / " << c.effectif;
    if (c.refus.isEmpty()) {
      EXPECT_DOUBLE_EQ(v.assiette, c.assiette) << c.somme;
      EXPECT_EQ(v.effectif, c.effectif_) << c.effectif;
    }
  }
  // A count of 40000 raises platform::VbError instead of giving a refusal text.
  EXPECT_THROW(valeursAjout(QStringLiteral("1000"), QStringLiteral("40000")), platform::VbError);

  // valeursModification refuses any zero, 0 with 0 included, which valeursAjout accepts; its text
  // has no blank before "!", and its decimals message names the field "Somme des salaires" instead
  // of "Cumul assiette".
  const QString modif = QStringLiteral("Valeurs incorrectes!");
  EXPECT_EQ(valeursModification(QStringLiteral("0"), QStringLiteral("0")).refus, modif);
  EXPECT_EQ(valeursModification(QStringLiteral("10"), QStringLiteral("0")).refus, modif);
  EXPECT_EQ(valeursModification(QStringLiteral("0"), QStringLiteral("2")).refus, modif);
  EXPECT_EQ(valeursModification(QStringLiteral("abc"), QStringLiteral("2")).refus, modif);
  EXPECT_EQ(valeursModification(QStringLiteral("10,125"), QStringLiteral("2")).refus,
            QStringLiteral("Le montant « 10,125 » du champ « Somme des salaires » a plus de deux décimales : veuillez "
                           "le saisir au centime près SVP."));
  // The amount shown with its groups of digits reads back as it is shown.
  const ValeursDeclarees v = valeursModification(QStringLiteral("  1 234 567,80"), QStringLiteral("12"));
  EXPECT_TRUE(v.refus.isEmpty());
  // The leading blanks and the group blanks are dropped, giving 1234567.8.
  EXPECT_DOUBLE_EQ(v.assiette, 1234567.8);
  EXPECT_EQ(v.effectif, 12);
}

// A known code is a year with a month 01 to 12, or a year, T and a quarter 1 to 4, and nothing
// more: "24T1", an inner blank and "2024T10" are refused.
TEST(PeriodeDac, KnownCodesAndTheirBounds) {
  for (const char* code : {"202401", "202412", "2024T1", "2024T4", "200502"})
    EXPECT_TRUE(periodeConnue(QString::fromLatin1(code))) << code;
  for (const char* code : {"202413", "2024T5", "24T1", "2024 T1", "20a4T1", "", "2024T10"})
    EXPECT_FALSE(periodeConnue(QString::fromLatin1(code))) << code;
  // bornes gives the first and last day of a known period as an optional pair; 2005T2 runs from 1
  // April to 30 June.
  const auto t2 = bornes(QStringLiteral("2005T2"));
  ASSERT_TRUE(t2);
  EXPECT_EQ(t2->first, QDate(2005, 4, 1));
  EXPECT_EQ(t2->second, QDate(2005, 6, 30));
  EXPECT_EQ(bornes(QStringLiteral("202402"))->second, QDate(2024, 2, 29));
  // An unknown code leaves the module's bounds as they were.
  EXPECT_FALSE(bornes(QStringLiteral("202413")));
  // The last successful call, for 202402, stored its bounds as dd/MM/yyyy text in DebutPeriode and
  // FinPeriode, and the failed call for 202413 left them there.
  EXPECT_EQ(DebutPeriode, QStringLiteral("01/02/2024"));
  EXPECT_EQ(FinPeriode, QStringLiteral("29/02/2024"));
}

// Both window kinds select the same first five columns and then differ: the button's query goes on
// with NumEmployeur, the double click's with Date_ES and Type_ES.
TEST(RequetesLignes, FieldOrdersAndSort) {
  const DeclarationDac d{QStringLiteral("12345678"), QStringLiteral("2024T1"), 2};
  EXPECT_TRUE(
      requeteLignes(d, OrdreChamps::Bouton)
          .sql.startsWith(QStringLiteral("select NumSalarie, cpt_z, Assiette, NBJT, Type_Nbjt, NumEmployeur,")));
  EXPECT_TRUE(
      requeteLignes(d, OrdreChamps::DoubleClic)
          .sql.startsWith(QStringLiteral("select NumSalarie, cpt_z, Assiette, NBJT, Type_Nbjt, Date_ES, Type_ES,")));
  // The search binds period, employer, number and the typed text followed by %, a prefix pattern,
  // in that order, though the declaration lists the employer first.
  const Requete r = requeteRecherche(d, QStringLiteral("12"));
  EXPECT_EQ(r.params, (QVariantList{QStringLiteral("2024T1"), QStringLiteral("12345678"), 2, QStringLiteral("12%")}));
  // requeteTriee maps a column name it knows to its order clause, CPT_Z qualified by the ligne_dac
  // table; a name it does not know, such as the one below carrying a second statement, gives no
  // query, so none of it reaches the SQL text.
  EXPECT_TRUE(requeteTriee(r, QStringLiteral("CPT_Z"))->sql.endsWith(QStringLiteral(" order by ligne_dac.cpt_z")));
  EXPECT_TRUE(requeteTriee(r, QStringLiteral("Assiette"))->sql.endsWith(QStringLiteral(" order by Assiette")));
  EXPECT_FALSE(requeteTriee(r, QStringLiteral("Assiette; drop table salarie")));
}

// ---- Valider_Saisie

struct CasLigne {
  const char* nom;
  const char* periode;
  Mouvement mouvement;
  const char* date;
  UniteDuree unite;
  const char* duree;
  const char* assiette;
  Verdict::Issue issue;
  QString message;                 // refusal text (Refusee)
  QStringList questions;           // asked, in order
  std::deque<bool> reponses = {};  // answers to them (Yes when none left)
  // The window defaults to entry, and the default number does not begin with 00, so the no-number
  // rule stays out of a case unless it gives another number.
  FenetreLigne fenetre = FenetreLigne::Saisie;
  const char* numero = "850123567812";
};

// Builds the line from a case and runs Valider_Saisie; each question it asks is appended to posees
// and answered from the case's list, Yes once the list is used up.
Verdict valider(const CasLigne& c, QStringList* posees) {
  SaisieLigne s;
  s.mouvement = c.mouvement;
  s.date = QString::fromLatin1(c.date);
  s.unite = c.unite;
  s.duree = QString::fromUtf8(c.duree);
  s.assiette = QString::fromUtf8(c.assiette);
  s.numSalarie = QString::fromLatin1(c.numero);
  s.periode = QString::fromLatin1(c.periode);
  // A copy, since the case is const and the callback pops its answers one by one.
  std::deque<bool> reponses = c.reponses;
  return Valider_Saisie(s, c.fenetre, [&](const QString& q) {
    posees->append(q);
    if (reponses.empty()) return true;
    const bool r = reponses.front();
    reponses.pop_front();
    return r;
  });
}

// For each case the issue, the message (empty unless refused) and the exact list of questions, in
// order, must all match.
void verifier(const CasLigne* debut, const CasLigne* fin) {
  for (const CasLigne* c = debut; c != fin; ++c) {
    QStringList posees;
    const Verdict v = valider(*c, &posees);
    EXPECT_EQ(v.issue, c->issue) << c->nom << " : " << v.message.toStdString();
    EXPECT_EQ(v.message, c->message) << c->nom;
    EXPECT_EQ(posees, c->questions) << c->nom;
  }
}

using M = Mouvement;
using U = UniteDuree;
using I = Verdict::Issue;
// Saisie is the entry window, Modif the modification window, which has its own texts for the same
// excesses.
constexpr auto Saisie = FenetreLigne::Saisie;
constexpr auto Modif = FenetreLigne::Modification;

// clang-format off
TEST(ValiderSaisie, MonthLimitsAroundEachThreshold) {
  // Hours allowed are 8 per day present, capped at the month's 176, and days allowed are those
  // hours divided by 8: entry on 10/04 gives 168 hours or 21 days, entry before the month 176
  // hours or 22 days, an exit on 01/04 8 hours or 1 day, an exit on 30/04 again the cap of 22
  // days.
  const CasLigne cas[] = {
      // April 2005 (30 days), entry on the 10th: (30 - 10 + 1) x 8 = 168 hours.
      {"entry 10/04, 21 days", "200504", M::Entree, "10/04/2005", U::Jours, "21", "50000", I::Valide, {}, {}},
      {"entry 10/04, 22 days", "200504", M::Entree, "10/04/2005", U::Jours, "22", "50000", I::Refusee, kJours, {}},
      {"entry 10/04, 168 hours", "200504", M::Entree, "10/04/2005", U::Heures, "168", "50000", I::Valide, {}, {}},
      {"entry 10/04, 169 hours", "200504", M::Entree, "10/04/2005", U::Heures, "169", "50000", I::Refusee, kHeure, {}},
      // Entry before the month: 240 hours allowed, the month's 176 decide.
      {"entry before, 22 days", "200504", M::Entree, "15/03/2005", U::Jours, "22", "50000", I::Valide, {}, {}},
      {"entry before, 23 days", "200504", M::Entree, "15/03/2005", U::Jours, "23", "50000", I::Refusee, kJours, {}},
      {"entry before, 176 hours", "200504", M::Entree, "15/03/2005", U::Heures, "176", "50000", I::Valide, {}, {}},
      {"entry before, 177 hours", "200504", M::Entree, "15/03/2005", U::Heures, "177", "50000", I::Refusee, kMoisHeures, {}},
      {"modification, 23 days", "200504", M::Entree, "15/03/2005", U::Jours, "23", "50000", I::Refusee, kModifMoisJours, {}, {}, Modif},
      {"modification, 177 hours", "200504", M::Entree, "15/03/2005", U::Heures, "177", "50000", I::Refusee, kJours, {}, {}, Modif},
      // An exit on the first day allows 8 hours.
      {"exit on the first day, 1 day", "200504", M::Sortie, "01/04/2005", U::Jours, "1", "900", I::Valide, {}, {}},
      {"exit on the first day, 2 days", "200504", M::Sortie, "01/04/2005", U::Jours, "2", "1800", I::Refusee, kJours, {}},
      {"exit on the last day, 22 days", "200504", M::Sortie, "30/04/2005", U::Jours, "22", "50000", I::Valide, {}, {}},
      {"exit a day after the month", "200504", M::Sortie, "01/05/2005", U::Jours, "1", "900", I::Refusee, kSortieHors, {}},
      {"exit a day before the month", "200504", M::Sortie, "31/03/2005", U::Jours, "1", "900", I::Refusee, kSortieHors, {}},
      {"entry a day after the month", "200504", M::Entree, "01/05/2005", U::Jours, "1", "900", I::Refusee, kEntreeHors, {}},
      {"entry on the last day, 1 day", "200504", M::Entree, "30/04/2005", U::Jours, "1", "900", I::Valide, {}, {}},
      // February of a leap year ends on the 29th.
      {"entry 29/02/2024", "202402", M::Entree, "29/02/2024", U::Jours, "1", "900", I::Valide, {}, {}},
      {"entry 29/02/2023 is no date", "202302", M::Entree, "29/02/2023", U::Jours, "1", "900", I::Refusee, kDate, {}},
  };
  verifier(std::begin(cas), std::end(cas));
}

TEST(ValiderSaisie, QuarterLimitsAroundEachThreshold) {
  // Presence over the quarter would allow 728 hours, but the cap of 528 hours or 66 days decides;
  // an entry on the quarter's last day allows a single day of 8 hours.
  const CasLigne cas[] = {
      // Q2 2005: 91 days, 728 hours allowed to an employee present before it.
      {"66 days", "2005T2", M::Entree, "01/01/2005", U::Jours, "66", "100000", I::Valide, {}, {}},
      {"67 days", "2005T2", M::Entree, "01/01/2005", U::Jours, "67", "100000", I::Refusee, kJours, {}},
      {"528 hours", "2005T2", M::Entree, "01/01/2005", U::Heures, "528", "100000", I::Valide, {}, {}},
      {"529 hours", "2005T2", M::Entree, "01/01/2005", U::Heures, "529", "100000", I::Refusee, kTrimestreHeures, {}},
      {"modification, 67 days", "2005T2", M::Entree, "01/01/2005", U::Jours, "67", "100000", I::Refusee, kModifTrimestreJours, {}, {}, Modif},
      {"modification, 529 hours", "2005T2", M::Entree, "01/01/2005", U::Heures, "529", "100000", I::Refusee, kJours, {}, {}, Modif},
      // Entry on the quarter's last day: 8 hours.
      {"entry 30/06, 8 hours", "2005T2", M::Entree, "30/06/2005", U::Heures, "8", "900", I::Valide, {}, {}},
      {"entry 30/06, 9 hours", "2005T2", M::Entree, "30/06/2005", U::Heures, "9", "1000", I::Refusee, kHeure, {}},
  };
  verifier(std::begin(cas), std::end(cas));
}

// The wage floor is 103.85 per hour, a day counting 8 hours: 100 hours need 10385, and 20 days,
// 160 hours, need 16616, so 16615 asks. The point separator lets "10384.99" read as a number. An
// amount of 0 is refused before any question is asked.
TEST(ValiderSaisie, MinimumWageQuestionAtItsThreshold) {
  Separateur point(QLatin1Char('.'));
  const CasLigne cas[] = {
      {"100 hours, 10384", "200504", M::Entree, "15/03/2005", U::Heures, "100", "10384", I::Valide, {}, {kSmig}},
      {"100 hours, 10384.99", "200504", M::Entree, "15/03/2005", U::Heures, "100", "10384.99", I::Valide, {}, {kSmig}},
      {"100 hours, 10385: exactly 103.85", "200504", M::Entree, "15/03/2005", U::Heures, "100", "10385", I::Valide, {}, {}},
      {"20 days, 16616", "200504", M::Entree, "15/03/2005", U::Jours, "20", "16616", I::Valide, {}, {}},
      {"20 days, 16615", "200504", M::Entree, "15/03/2005", U::Jours, "20", "16615", I::Valide, {}, {kSmig}},
      {"No keeps the entry", "200504", M::Entree, "15/03/2005", U::Heures, "100", "10384", I::Non, {}, {kSmig}, {false}},
      // A negative amount passes the amount check, not the wage's question.
      {"amount -500", "200504", M::Entree, "15/03/2005", U::Jours, "1", "-500", I::Valide, {}, {kSmig}},
      {"amount 0", "200504", M::Entree, "15/03/2005", U::Jours, "1", "0", I::Refusee, kAssietteNulle, {}},
      // The limit comes after the question.
      {"question, then the month's limit", "200504", M::Entree, "15/03/2005", U::Heures, "177", "100", I::Refusee, kMoisHeures, {kSmig}},
  };
  verifier(std::begin(cas), std::end(cas));
}

// Numbers beginning with 00 count as missing: an exit with one is refused in both windows, while
// 010000000000 passes. At entry, No drops the line in the entry window but only gives Non in the
// modification window.
TEST(ValiderSaisie, EmployeeWithoutSocialSecurityNumber) {
  const QString sortant = QStringLiteral("Si Cet employé est sortant, alors vous devez fournir un numéro de sécurité sociale valide !");
  const CasLigne cas[] = {
      {"exit refused", "200504", M::Sortie, "10/04/2005", U::Jours, "1", "900", I::Refusee, sortant, {}, {}, Saisie, "000000000000"},
      {"exit refused in the modification", "200504", M::Sortie, "10/04/2005", U::Jours, "1", "900", I::Refusee, sortant, {}, {}, Modif, "001234567890"},
      // April ends on the 30th: 91 days before is 29/01, 90 days 30/01.
      {"entry 91 days before the end asks", "200504", M::Entree, "29/01/2005", U::Jours, "1", "900", I::Valide, {}, {kSansNumero}, {}, Saisie, "000000000000"},
      {"entry 90 days before the end does not", "200504", M::Entree, "30/01/2005", U::Jours, "1", "900", I::Valide, {}, {}, {}, Saisie, "000000000000"},
      {"No drops the entry", "200504", M::Entree, "29/01/2005", U::Jours, "1", "900", I::Abandonnee, {}, {kSansNumero}, {false}, Saisie, "000000000000"},
      {"No in the modification drops nothing", "200504", M::Entree, "29/01/2005", U::Jours, "1", "900", I::Non, {}, {kSansNumero}, {false}, Modif, "000000000000"},
      {"a number that does not begin 00", "200504", M::Sortie, "10/04/2005", U::Jours, "1", "900", I::Valide, {}, {}, {}, Saisie, "010000000000"},
  };
  verifier(std::begin(cas), std::end(cas));
}

// The first failing check gives the message: with every field wrong, the missing movement is
// reported. Duration and amount each have a text for letters and one for a zero or negative value;
// "1e20" gets the plain amount text while 10000000000000 gets the largest-amount one, shown here
// with a point since no separator is set.
TEST(ValiderSaisie, BadInputGetsItsMessageInOrder) {
  const QString montant = QStringLiteral("Veuillez saisir une valeur correcte, pour la valeur de l'assiette SVP");
  const QString duree = QStringLiteral("Veuillez saisir une valeur correcte, pour la durée travailée");
  const QString dureeNulle = QStringLiteral("Valeur de la durée travaillée incorrecte !");
  const CasLigne cas[] = {
      {"no movement", "200504", M::Aucun, "a", U::Aucune, "a", "a", I::Refusee, QStringLiteral("Veuillez selectionner le type de mouvement SVP"), {}},
      {"empty date", "200504", M::Entree, "__/__/____", U::Jours, "1", "900", I::Refusee, kDate, {}},
      {"impossible date", "200504", M::Entree, "31/04/2005", U::Jours, "1", "900", I::Refusee, kDate, {}},
      {"no unit", "200504", M::Entree, "10/04/2005", U::Aucune, "1", "900", I::Refusee, QStringLiteral("Veuillez selectionner le type de durée travaillée SVP"), {}},
      {"duration with letters", "200504", M::Entree, "10/04/2005", U::Jours, "2j", "900", I::Refusee, duree, {}},
      {"duration 0", "200504", M::Entree, "10/04/2005", U::Jours, "0", "900", I::Refusee, dureeNulle, {}},
      {"negative duration", "200504", M::Entree, "10/04/2005", U::Jours, "-3", "900", I::Refusee, dureeNulle, {}},
      {"amount with letters", "200504", M::Entree, "10/04/2005", U::Jours, "1", "9OO", I::Refusee, montant, {}},
      {"amount beyond a currency", "200504", M::Entree, "10/04/2005", U::Jours, "1", "1e20", I::Refusee, montant, {}},
      {"amount of three decimals", "200504", M::Entree, "10/04/2005", U::Jours, "1", "900.005", I::Refusee,
       QStringLiteral("Le montant « 900.005 » du champ « Assiette déclarée » a plus de deux décimales : veuillez le saisir au centime près SVP."), {}},
      {"amount beyond the largest", "200504", M::Entree, "10/04/2005", U::Jours, "1", "10000000000000", I::Refusee,
       QStringLiteral("Le montant « 10000000000000 » du champ « Assiette déclarée » dépasse le plus grand montant accepté (9 999 999 999 999.99) : veuillez le corriger SVP."), {}},
      {"unknown period", "200513", M::Entree, "10/04/2005", U::Jours, "1", "900", I::Refusee,
       QStringLiteral("La période « 200513 » de la déclaration n'est pas une période connue, la ligne ne peut pas être contrôlée !"), {}},
  };
  verifier(std::begin(cas), std::end(cas));
}

// Under a comma separator a duration's fraction is kept for the limits, so 176,5 hours exceeds 176
// in both windows; only a fraction within the limits meets the integer rule, and "7.5" is not read
// as a number at all.
TEST(ValiderSaisie, LimitsCompareTheValueThatIsStored) {
  Separateur virgule(QLatin1Char(','));
  const QString entier = QStringLiteral("La durée travaillée doit être un nombre entier de heures, veuillez rectifier SVP !");
  const CasLigne cas[] = {
      // 176,5 hours is 176.5 for the month's limit, in both windows.
      {"176,5 hours, entry", "200504", M::Entree, "15/03/2005", U::Heures, "176,5", "50000", I::Refusee, kMoisHeures, {}},
      {"176,5 hours, modification", "200504", M::Entree, "15/03/2005", U::Heures, "176,5", "50000", I::Refusee, kJours, {}, {}, Modif},
      // Within the limits, the integer column cannot hold the fraction.
      {"7,5 hours", "200504", M::Entree, "15/03/2005", U::Heures, "7,5", "5000", I::Refusee, entier, {}},
      // The text "7.5" is not a number under a decimal comma.
      {"7.5 hours", "200504", M::Entree, "15/03/2005", U::Heures, "7.5", "5000", I::Refusee,
       QStringLiteral("Veuillez saisir une valeur correcte, pour la durée travailée"), {}},
  };
  verifier(std::begin(cas), std::end(cas));
  // clang-format on

  // The amount read under the locale is the one checked and the one kept.
  CasLigne c{"amount 1 250,75", "200504", M::Entree, "15/03/2005", U::Jours, "1", "1 250,75", I::Valide, {}, {}};
  QStringList posees;
  const Verdict v = valider(c, &posees);
  // Besides the issue, the verdict carries the parsed values: "1 250,75" under a comma gives
  // 1250.75, with a duration of 1 and the entry date.
  ASSERT_EQ(v.issue, I::Valide);
  EXPECT_DOUBLE_EQ(v.assiette, 1250.75);
  EXPECT_EQ(v.duree, 1);
  EXPECT_EQ(v.date, QDate(2005, 3, 15));
  EXPECT_TRUE(posees.isEmpty());
}

}  // namespace
