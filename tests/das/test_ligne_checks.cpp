// The checks of a DAS line, without windows: one row per rule and per
// window, the flags they set, the questions they ask, and the hours, months
// and days available that they derive.
#include <gtest/gtest.h>

#include "das/ligne_checks.h"
#include "impression_qt.h"
#include "platform/vb_values.h"

namespace {

using das::Duree;
using das::FenetreLigne;
using das::Focus;
using das::Mouvement;
using platform::Icon;

// In the entry window the rules run in the numbered order of the rows. The high-salary question
// comes before the mean question there, and a No to either one ends the check unaccepted.
constexpr auto Saisie = FenetreLigne::Saisie;
// The modification window leaves out the zero number, the employee's existence and the other
// lines: row "M no employee rules" is accepted with all three. It also asks the mean before
// checking that the duration fits the dates, where the entry window refuses without asking.
constexpr auto Modif = FenetreLigne::Modification;

// The date box's text when nothing was typed. Rule 7 refuses it when a movement is chosen, and the
// no-movement rule refuses it when none is.
const QString kVide = QStringLiteral("__/__/____");
// Refusal shown with the Information icon and the focus on the reason list when a salary comes
// with a zero duration while that list is still disabled.
const QString kMotifInfo = QStringLiteral(
    "Vous avez saisie un salaire sans durée de travail, veuillez selectionner le motif de ce salaire dans la liste "
    "SVP !");
// The entry window asks this before the mean question. In the rows it is asked for 20000 over 14
// days, but not for 20000 over 15 days or for 19999,99 over 1 day.
const QString kEleve = QStringLiteral(
    "Vous avez affecté un salaire de plus de 20000.00 da pour une durée travaillée de moins de 15 jours, etes vous sûr "
    "de votre choix ?");
// In the entry window this refusal comes once autresLignes returns two dates, whatever they are.
// It comes even before the no-movement rule.
const QString kDeuxLignes = QStringLiteral(
    "au moins deux lignes DAS existe déja pour ce salarié!, vous pouvez cumulé les assiettes et la durée travaillée en "
    "cas de plusieurs entrées/sorties durant la campagne ");
// Refusal when one other line carries the same date as the line typed. A null QVariant in
// autresLignes never matches, as row 6.4 shows.
const QString kMemeDate =
    QStringLiteral("Erreur, Date Entrée/ sortie est la même sur une autre ligne, veuillez la corriger SVP!");
// Refusal when the duration does not fit in the days that the date leaves in the campaign, as
// joursDisponibles and dureeTientDansLesDates compute them at the end of this file.
const QString kDates = QStringLiteral("Date entrée ou durée travaillée erronée, veuillez rectifier SVP!");
// Refusal above 2920 hours, 12 months or 365 days. Each of these exact values passes.
const QString kLimites = QStringLiteral("Durée de travail superieure au maximum autorisé!");
// The entry window asks the mean question before giving this refusal, so a negative mean is shown
// first. The modification window refuses before any question.
const QString kPositif = QStringLiteral("Veuillez saisir une valeur positive de salaire annuel");
// In the entry window this refusal comes after the reason rule and the other-lines rule. In the
// modification window it comes after the salary rules. A salary of 0 without duration is refused
// by it too.
const QString kSansMouvement = QStringLiteral(
    "Veuillez indiquer s'il s'agit d'une entrée ou d'une sortie et saisir sa date SVP : une ligne DAS sans mouvement "
    "ni date ne peut être déclarée !");

// Text of the mean salary question; the two windows differ only in the spaces before "Da". The
// amount is the annual salary over the months das::mois derives, written with a space between
// thousands and a comma. For example, 1000 over 10 days gives 10/26 = 0.3846 months, and
// 1000/0.3846 = 2 600,10; in the modification window, 31 days give 1.1923 months and 838,72.
QString moyen(FenetreLigne f, const QString& montant) {
  return QStringLiteral("le salaire déclaré mensuel moyen est de : ") + montant +
         (f == Saisie ? QStringLiteral("  Da, Voulez vous valider ses données ?")
                      : QStringLiteral("   Da, Voulez vous valider ses données ?"));
}

// One row of the table: the inputs of das::verifierLigne and what it must return. The rows use
// designated initializers, which C++20 requires in declaration order, so the order of these fields
// is the order every row must follow. Fields a row leaves out keep the defaults below.
struct Cas {
  const char* nom;
  FenetreLigne fenetre;
  QString salaire;
  // What the duree callback returns: a count D and a unit U ("J", "H" or "M" in the rows). Row 10
  // uses -1 for a count that could not be read.
  Duree duree;
  // A line carries its movement and date: by default an entry on the first day
  // of the campaign, which leaves the whole campaign (365 days) to the duration.
  Mouvement mouvement = Mouvement::Entree;
  QString date = QStringLiteral("01/07/2009");
  // What the window shows besides.
  QString numero = QStringLiteral("1234567890");
  // With the list disabled, a salary without duration is refused with kMotifInfo. With it enabled,
  // an empty motif is refused and a given one comes back as MotifDuree.
  bool motifActif = false;
  QString motif{};
  // In the entry window, false ends the check with no message and the line not accepted (row 4).
  // The modification window does not ask.
  bool salarieExiste = true;
  // Dates of the employee's other lines as autresLignes returns them. In the entry window two of
  // them refuse the line, and one refuses it only when it equals the line's date.
  QList<QVariant> autresLignes{};
  // False only in row M3, where the modification window has nothing to modify.
  bool lignesPresentes = true;
  QList<bool> reponses{};  // to the questions, in order (Yes when none left)
  // Expected.
  QString message{};  // the refusal shown; empty: accepted or ended on a question
  // False with an empty message means the check ended on a No answer or on a missing employee.
  bool accepte = false;
  QStringList questions{};  // texts of the questions asked, in order
  // In the rows, "O" comes from a reason given or from a Yes to the high-salary question; every
  // other accepted line keeps "N". It is checked only on accepted rows.
  QString confirme = QStringLiteral("N");
  QString motifEcrit{};
  // Focus and icon are checked only on refused rows. Information is used here only by the reason
  // rule.
  Focus focus = Focus::Aucun;
  Icon icone = Icon::Warning;
};

// Lets gtest name a failing row by its nom instead of dumping the struct's bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

// Takes day, month, year in the order the rows' date texts use, and hands them to QDate as year,
// month, day.
QDate jour(int j, int m, int a) { return QDate(a, m, j); }

// Campaign 2010: 1 July 2009 to 30 June 2010.
// clang-format off
const Cas kCas[] = {
    // ---- Entry window, in the order of its rules.
    {.nom = "1 number of zeros", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .numero = "0000000000", .message = "Numéro SS non valide, prière de selectionner le bon numéro SVP"},
    {.nom = "2 salary not a number", .fenetre = Saisie, .salaire = "12a", .duree = {10, "J"},
     .message = "Veuillez saisir un montant monètaire SVP", .focus = Focus::Salaire},
    {.nom = "2 salary of three decimals", .fenetre = Saisie, .salaire = "100000,105", .duree = {10, "J"},
     .message = "Le montant « 100000,105 » du champ « Salaire Annuel » a plus de deux décimales : veuillez le saisir "
                "au centime près SVP.", .focus = Focus::Salaire},
    {.nom = "2 salary of three decimals near the largest amount", .fenetre = Saisie,
     .salaire = "9999999999999,991", .duree = {10, "J"},
     .message = "Le montant « 9999999999999,991 » du champ « Salaire Annuel » a plus de deux décimales : veuillez "
                "le saisir au centime près SVP.", .focus = Focus::Salaire},
    {.nom = "2 salary beyond the largest amount", .fenetre = Saisie, .salaire = "12345678901234,56",
     .duree = {10, "J"}, .message = "Le montant « 12345678901234,56 » du champ « Salaire Annuel » dépasse le plus "
                                    "grand montant accepté (9 999 999 999 999,99) : veuillez le corriger SVP.",
     .focus = Focus::Salaire},
    {.nom = "3 no employee", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"}, .numero = "          ",
     .message = "Vous n'avez pas sélectionné de salarié ! "},
    {.nom = "4 employee missing ends without a message", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .salarieExiste = false},
    {.nom = "5.1 salary without duration, list disabled", .fenetre = Saisie, .salaire = "5000", .duree = {0, "J"},
     .message = kMotifInfo, .focus = Focus::Motif, .icone = Icon::Information},
    {.nom = "5.2 list enabled without a reason", .fenetre = Saisie, .salaire = "5000", .duree = {0, "J"},
     .motifActif = true, .message = "Prière de saisir le motif de ce salaire sans durée de travail SVP"},
    {.nom = "5.3 reason given: written with it, no question", .fenetre = Saisie, .salaire = "5000",
     .duree = {0, "J"}, .motifActif = true, .motif = "Prime", .accepte = true, .confirme = "O", .motifEcrit = "Prime"},
    {.nom = "6.1 a third line", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .autresLignes = {QVariant(jour(1, 9, 2009)), QVariant(jour(1, 3, 2010))}, .message = kDeuxLignes},
    {.nom = "6.2 second line on the same date", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Sortie, .date = "01/09/2009", .autresLignes = {QVariant(jour(1, 9, 2009))},
     .message = kMemeDate},
    {.nom = "6.3 second line on another date", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Sortie, .date = "02/09/2009", .autresLignes = {QVariant(jour(1, 9, 2009))},
     .accepte = true, .questions = {moyen(Saisie, "2 600,10")}},
    {.nom = "6.4 a line without date never matches", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .autresLignes = {QVariant()}, .accepte = true, .questions = {moyen(Saisie, "2 600,10")}},
    {.nom = "7 movement without a date", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Entree, .date = kVide, .message = "Date d'Entree / Sortie incorrecte !"},
    {.nom = "7 impossible date", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Sortie, .date = "31/02/2010", .message = "Date d'Entree / Sortie incorrecte !"},
    {.nom = "7 date typed halfway without movement", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Aucun, .date = "12/0_/____", .message = "Date d'Entree / Sortie incorrecte !"},
    {.nom = "8 date without movement", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Aucun, .date = "01/09/2009",
     .message = "Vous avez rempli le champ date sans indiquer s'il s'agit d'une date d'entrée ou de sortie!"},
    {.nom = "9 entry on 1 July of the year", .fenetre = Saisie, .salaire = "1000", .duree = {1, "J"},
     .mouvement = Mouvement::Entree, .date = "01/07/2010", .message = "La date est superieure à l'année de compagne!"},
    {.nom = "9 exit on 1 July of the year", .fenetre = Saisie, .salaire = "1000", .duree = {1, "J"},
     .mouvement = Mouvement::Sortie, .date = "01/07/2010", .message = "La date est superieure à l'année de compagne!"},
    {.nom = "9 exit in the next year", .fenetre = Saisie, .salaire = "1000", .duree = {1, "J"},
     .mouvement = Mouvement::Sortie, .date = "15/01/2011", .message = "La date est superieure à l'année de compagne!"},
    {.nom = "9 exit on 30 June passes", .fenetre = Saisie, .salaire = "1000", .duree = {1, "J"},
     .mouvement = Mouvement::Sortie, .date = "30/06/2010", .accepte = true, .questions = {moyen(Saisie, "25 974,03")}},
    {.nom = "10 unreadable count", .fenetre = Saisie, .salaire = "1000", .duree = {-1, "J"},
     .message = "Veuillez saisir une valeur correcte pour la durée de travail SVP"},
    {.nom = "11 2921 hours", .fenetre = Saisie, .salaire = "1000", .duree = {2921, "H"}, .message = kLimites},
    {.nom = "11 13 months", .fenetre = Saisie, .salaire = "1000", .duree = {13, "M"}, .message = kLimites},
    {.nom = "11 366 days", .fenetre = Saisie, .salaire = "1000", .duree = {366, "J"}, .message = kLimites},
    {.nom = "11 12 months and 10 days come back as 370 days", .fenetre = Saisie, .salaire = "1000",
     .duree = {370, "J"}, .message = kLimites},
    {.nom = "11 2920 hours pass", .fenetre = Saisie, .salaire = "1000", .duree = {2920, "H"}, .accepte = true,
     .questions = {moyen(Saisie, "59,36")}},
    {.nom = "11 12 months pass", .fenetre = Saisie, .salaire = "12000", .duree = {12, "M"}, .accepte = true,
     .questions = {moyen(Saisie, "1 000,00")}},
    {.nom = "11 365 days pass", .fenetre = Saisie, .salaire = "1000", .duree = {365, "J"}, .accepte = true,
     .questions = {moyen(Saisie, "71,23")}},
    {.nom = "12 entry 1 June, 30 days", .fenetre = Saisie, .salaire = "1000", .duree = {30, "J"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .accepte = true, .questions = {moyen(Saisie, "866,70")}},
    {.nom = "12 entry 1 June, 31 days", .fenetre = Saisie, .salaire = "1000", .duree = {31, "J"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .message = kDates},
    {.nom = "12 entry 1 June, 240 hours", .fenetre = Saisie, .salaire = "1000", .duree = {240, "H"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .accepte = true, .questions = {moyen(Saisie, "722,23")}},
    {.nom = "12 entry 1 June, 241 hours", .fenetre = Saisie, .salaire = "1000", .duree = {241, "H"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .message = kDates},
    {.nom = "12 entry 1 June, 1 month", .fenetre = Saisie, .salaire = "1000", .duree = {1, "M"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .accepte = true, .questions = {moyen(Saisie, "1 000,00")}},
    {.nom = "12 entry 1 June, 2 months", .fenetre = Saisie, .salaire = "1000", .duree = {2, "M"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .message = kDates},
    {.nom = "12 exit 31 July, 30 days", .fenetre = Saisie, .salaire = "1000", .duree = {30, "J"},
     .mouvement = Mouvement::Sortie, .date = "31/07/2009", .accepte = true, .questions = {moyen(Saisie, "866,70")}},
    {.nom = "12 exit 31 July, 31 days", .fenetre = Saisie, .salaire = "1000", .duree = {31, "J"},
     .mouvement = Mouvement::Sortie, .date = "31/07/2009", .message = kDates},
    {.nom = "no movement and no date: refused, nothing asked", .fenetre = Saisie, .salaire = "24000",
     .duree = {12, "M"}, .mouvement = Mouvement::Aucun, .date = kVide, .message = kSansMouvement},
    {.nom = "no movement and no date: after the reason", .fenetre = Saisie, .salaire = "5000", .duree = {0, "J"},
     .mouvement = Mouvement::Aucun, .date = kVide, .motifActif = true, .motif = "Prime", .message = kSansMouvement},
    {.nom = "no movement and no date: after the other lines", .fenetre = Saisie, .salaire = "1000",
     .duree = {10, "J"}, .mouvement = Mouvement::Aucun, .date = kVide,
     .autresLignes = {QVariant(jour(1, 9, 2009)), QVariant(jour(1, 3, 2010))}, .message = kDeuxLignes},
    {.nom = "no movement and no date: salary 0 without duration", .fenetre = Saisie, .salaire = "0",
     .duree = {0, "J"}, .mouvement = Mouvement::Aucun, .date = kVide, .message = kSansMouvement},
    {.nom = "12 entry on the campaign's first day: 12 months", .fenetre = Saisie, .salaire = "24000",
     .duree = {12, "M"}, .accepte = true, .questions = {moyen(Saisie, "2 000,00")}},
    {.nom = "13 20000 for 14 days, No", .fenetre = Saisie, .salaire = "20000", .duree = {14, "J"},
     .reponses = {false}, .questions = {kEleve}},
    {.nom = "13 20000 for 14 days, Yes", .fenetre = Saisie, .salaire = "20000", .duree = {14, "J"},
     .accepte = true, .questions = {kEleve, moyen(Saisie, "37 140,20")}, .confirme = "O"},
    {.nom = "13 20000 for 15 days: no question", .fenetre = Saisie, .salaire = "20000", .duree = {15, "J"},
     .accepte = true, .questions = {moyen(Saisie, "34 668,05")}},
    {.nom = "13 19999,99 for 1 day: no question", .fenetre = Saisie, .salaire = "19999,99", .duree = {1, "J"},
     .accepte = true, .questions = {moyen(Saisie, "519 480,26")}},
    {.nom = "14 mean salary answered No", .fenetre = Saisie, .salaire = "1000", .duree = {10, "J"},
     .reponses = {false}, .questions = {moyen(Saisie, "2 600,10")}},
    {.nom = "15 negative salary asks the mean first", .fenetre = Saisie, .salaire = "-1000", .duree = {10, "J"},
     .message = kPositif, .questions = {moyen(Saisie, "-2 600,10")}},
    {.nom = "16 salary 0 with a duration", .fenetre = Saisie, .salaire = "0", .duree = {10, "J"},
     .message = "Vous devez accompagner un salaire nul d'une durée de travail nulle!",
     // The picture shows no digit before the separator.
     .questions = {moyen(Saisie, ",00")}},
    {.nom = "16 salary 0 without duration", .fenetre = Saisie, .salaire = "0", .duree = {0, "J"}, .accepte = true},
    {.nom = "salary shown in its display format", .fenetre = Saisie, .salaire = "1 200,50", .duree = {0, "J"},
     .motifActif = true, .motif = "Rappel", .accepte = true, .confirme = "O", .motifEcrit = "Rappel"},

    // ---- Modification window.
    {.nom = "M1 salary not a number", .fenetre = Modif, .salaire = "abc", .duree = {10, "J"},
     .message = "Veuillez saisir un nombre!"},
    {.nom = "M1 salary of three decimals", .fenetre = Modif, .salaire = "100000,105", .duree = {10, "J"},
     .message = "Le montant « 100000,105 » du champ « Salaire annuel » a plus de deux décimales : veuillez le saisir "
                "au centime près SVP.", .focus = Focus::Salaire},
    {.nom = "M1 salary of 6e14", .fenetre = Modif, .salaire = "600000000000000", .duree = {10, "J"},
     .message = "Le montant « 600000000000000 » du champ « Salaire annuel » dépasse le plus grand montant accepté "
                "(9 999 999 999 999,99) : veuillez le corriger SVP.", .focus = Focus::Salaire},
    {.nom = "M2 salary 0", .fenetre = Modif, .salaire = "0", .duree = {0, "J"},
     .message = "Veuillez saisir un montant SVP!", .focus = Focus::Salaire},
    {.nom = "M3 no line", .fenetre = Modif, .salaire = "1000", .duree = {10, "J"}, .lignesPresentes = false,
     .message = "Aucun élément à modifier"},
    {.nom = "M 7 its own message", .fenetre = Modif, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Entree, .date = kVide, .message = "Date incorrecte !"},
    {.nom = "M no movement and no date", .fenetre = Modif, .salaire = "1000", .duree = {10, "J"},
     .mouvement = Mouvement::Aucun, .date = kVide, .message = kSansMouvement},
    {.nom = "M no movement and no date: after the salary rules", .fenetre = Modif, .salaire = "0",
     .duree = {10, "J"}, .mouvement = Mouvement::Aucun, .date = kVide, .message = "Veuillez saisir un montant SVP!",
     .focus = Focus::Salaire},
    {.nom = "M reason rule comes after the dates", .fenetre = Modif, .salaire = "1000", .duree = {0, "J"},
     .mouvement = Mouvement::Sortie, .date = "31/02/2010", .message = "Date incorrecte !"},
    {.nom = "M reason rule after the limits", .fenetre = Modif, .salaire = "1000", .duree = {0, "J"},
     .message = kMotifInfo, .focus = Focus::Motif, .icone = Icon::Information},
    {.nom = "M negative salary refused before the question", .fenetre = Modif, .salaire = "-1000",
     .duree = {10, "J"}, .message = kPositif},
    {.nom = "M mean question then the dates", .fenetre = Modif, .salaire = "1000", .duree = {31, "J"},
     .mouvement = Mouvement::Entree, .date = "01/06/2010", .message = kDates,
     .questions = {moyen(Modif, "838,72")}},
    {.nom = "M high salary asked last", .fenetre = Modif, .salaire = "20000", .duree = {14, "J"},
     .mouvement = Mouvement::Sortie, .date = "20/07/2009", .accepte = true,
     .questions = {moyen(Modif, "37 140,20"), kEleve}, .confirme = "O"},
    {.nom = "M reason kept when the duration stays 0", .fenetre = Modif, .salaire = "1000", .duree = {0, "J"},
     .motifActif = true, .motif = "Solde Tout Compte", .accepte = true, .confirme = "O",
     .motifEcrit = "Solde Tout Compte"},
    {.nom = "M no employee rules", .fenetre = Modif, .salaire = "1000", .duree = {10, "J"}, .numero = "0000000000",
     .salarieExiste = false, .autresLignes = {QVariant(), QVariant()}, .accepte = true,
     .questions = {moyen(Modif, "2 600,10")}},
};
// clang-format on

class LigneChecks : public ::testing::TestWithParam<Cas> {
 protected:
  // The rows write salaries with a comma as the decimal separator, so it is set for each case.
  // TearDown puts back QChar() so that later tests do not inherit the comma.
  void SetUp() override { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  void TearDown() override { platform::vb::setDecimalSeparator(QChar()); }
};

// Runs one row. It fills a SaisieLigne with the row's inputs and campaign 2010, answers the
// Controle callbacks from the row, then compares the Verdict and the questions asked with what the
// row expects.
TEST_P(LigneChecks, FirstBrokenRuleOrTheValuesWritten) {
  const Cas& c = GetParam();
  das::SaisieLigne s;
  s.numero = c.numero;
  s.salaire = c.salaire;
  s.mouvement = c.mouvement;
  s.date = c.date;
  s.motifActif = c.motifActif;
  s.motif = c.motif;
  // Campaign 2010 runs from 1 July 2009 to 30 June 2010, the span the date rules measure against.
  // An entry or exit dated 1 July 2010 is refused, while 30 June 2010 passes.
  s.annee = 2010;
  s.lignesPresentes = c.lignesPresentes;
  // Counts calls to the duree callback, so the test can require that verifierLigne reads the
  // duration at most once per click.
  int lectures = 0;
  QStringList questions;
  QList<bool> reponses = c.reponses;
  das::Controle k;
  // The callback hands back the duration as already read. Row 11 with 370 days stands for 12
  // months and 10 days summed before the check, which then sees 370 J.
  k.duree = [&] {
    ++lectures;
    return c.duree;
  };
  k.salarie = [&] { return c.salarieExiste; };
  k.autresLignes = [&] { return c.autresLignes; };
  // Records each question and answers from reponses in order, then Yes once that list is empty, so
  // a row lists only the answers before its last Yes. Every question must carry the application's
  // title and Yes/No buttons.
  k.question = [&](const platform::MessageRequest& r) {
    questions << r.text;
    EXPECT_EQ(r.title, QStringLiteral("DECLARATIONS VELMORANT"));
    EXPECT_EQ(r.buttons, platform::Buttons::YesNo);
    return reponses.isEmpty() ? true : reponses.takeFirst();
  };
  const das::Verdict v = das::verifierLigne(c.fenetre, s, k);
  EXPECT_EQ(v.message, c.message);
  EXPECT_EQ(v.accepte, c.accepte);
  EXPECT_EQ(questions, c.questions);
  EXPECT_LE(lectures, 1) << "the duration is read once per click";
  // activerMotif must be set exactly when the focus goes to the reason list.
  if (!c.message.isEmpty()) {
    EXPECT_EQ(v.focus, c.focus);
    EXPECT_EQ(v.icone, c.icone);
    EXPECT_EQ(v.activerMotif, c.focus == Focus::Motif);
  }
  // An accepted line must hand back what is to be written. The duration must be unchanged, and the
  // salary must equal what CDbl reads from the same text under the comma separator.
  if (c.accepte) {
    EXPECT_EQ(v.Confirme, c.confirme);
    EXPECT_EQ(v.MotifDuree, c.motifEcrit);
    EXPECT_EQ(v.duree.D, c.duree.D);
    EXPECT_EQ(v.duree.U, c.duree.U);
    EXPECT_DOUBLE_EQ(v.salaire, platform::vb::CDbl(c.salaire));
  }
}

// gtest accepts only letters, digits and underscores in parameter names. The row's index in front
// keeps names unique, and every other character of nom becomes '_'.
std::string nomCas(const ::testing::TestParamInfo<Cas>& info) {
  std::string n = std::to_string(info.index) + "_";
  // The cast to unsigned char keeps isalnum defined for bytes above 127.
  for (const char* p = info.param.nom; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Regles, LigneChecks, ::testing::ValuesIn(kCas), nomCas);

// A line that asks both questions: 20000 over 14 days in the entry window, with every answer Yes.
// The fixture above is not used, so the separator is set and reset here.
TEST(LigneChecksQuestions, BoxesOfTheTwoQuestions) {
  platform::vb::setDecimalSeparator(QLatin1Char(','));
  das::SaisieLigne s;
  s.numero = QStringLiteral("1234567890");
  s.salaire = QStringLiteral("20000");
  s.mouvement = Mouvement::Entree;
  s.date = QStringLiteral("01/07/2009");
  s.annee = 2010;
  QList<platform::MessageRequest> vus;
  das::Controle k;
  k.duree = [] { return Duree{14, QStringLiteral("J")}; };
  k.salarie = [] { return true; };
  k.question = [&](const platform::MessageRequest& r) {
    vus << r;
    return true;
  };
  ASSERT_TRUE(das::verifierLigne(Saisie, s, k).accepte);
  ASSERT_EQ(vus.size(), 2);
  // The high-salary question comes first, with the Question icon and No (button 2) as default. The
  // mean question follows with no icon and Yes (button 1) as default.
  EXPECT_EQ(vus[0].icon, Icon::Question);
  EXPECT_EQ(vus[0].defaultButton, 2);  // No
  EXPECT_EQ(vus[1].icon, Icon::None);
  EXPECT_EQ(vus[1].defaultButton, 1);  // Yes
  platform::vb::setDecimalSeparator(QChar());
}

// Checks the conversions behind the mean and the date rule: hours and months from a duration, the
// days a date leaves in campaign 2010, and whether a duration fits in them.
TEST(LigneChecksDerived, HoursMonthsAndDaysAvailable) {
  const struct {
    int32_t D;
    const char* U;
    int32_t heures;
    double mois;
  } durees[] = {
      {120, "H", 120, 0.6923}, {15, "J", 120, 0.5769},     {1, "M", 209, 1.0},
      {12, "M", 2508, 12.0},   {2920, "H", 2920, 16.8465}, {10, "X", 0, 0.0},
  };
  // The rows fit 8 hours a day and 209 hours a month, with months as days over 26 or hours over
  // 173.33, rounded to four decimals. So 15 J gives 120 hours and 15/26 = 0.5769, 12 M gives 2508,
  // and 2920 H gives 16.8465. The unit "X" gives 0 for both.
  for (const auto& d : durees) {
    EXPECT_EQ(das::heures(d.D, QString::fromLatin1(d.U)), d.heures) << d.D << d.U;
    EXPECT_DOUBLE_EQ(das::mois(d.D, QString::fromLatin1(d.U)), d.mois) << d.D << d.U;
  }
  // An entry counts from its date to 1 July 2010, so 1 June 2010 leaves 30 days and 1 July 2009
  // leaves 365. An exit counts from 1 July 2009 to its date, so 31 July 2009 leaves 30.
  EXPECT_EQ(das::joursDisponibles(Mouvement::Entree, jour(1, 6, 2010), 2010), 30);
  EXPECT_EQ(das::joursDisponibles(Mouvement::Sortie, jour(31, 7, 2009), 2010), 30);
  EXPECT_EQ(das::joursDisponibles(Mouvement::Entree, jour(1, 7, 2009), 2010), 365);
  // A duration fits when it needs no more than the days available. Hours count 8 to the day (240 H
  // fit in 30 days, 241 do not) and a month counts 26 days.
  EXPECT_TRUE(das::dureeTientDansLesDates({30, "J"}, 30));
  EXPECT_FALSE(das::dureeTientDansLesDates({31, "J"}, 30));
  EXPECT_TRUE(das::dureeTientDansLesDates({240, "H"}, 30));
  EXPECT_FALSE(das::dureeTientDansLesDates({241, "H"}, 30));
  EXPECT_TRUE(das::dureeTientDansLesDates({1, "M"}, 26));
  EXPECT_FALSE(das::dureeTientDansLesDates({1, "M"}, 25));
  // The unit "X" is not refused by this rule, even against 0 days.
  EXPECT_TRUE(das::dureeTientDansLesDates({999, "X"}, 0));
}

}  // namespace
