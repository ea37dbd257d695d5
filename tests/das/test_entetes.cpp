// DAS headers: their numbering and amount rules without windows, and the
// header window as the menu opens it: creation, deletion, selection with the
// computed totals, the header modification with the lines following a
// change of number, and the disc cover.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "das/entete_das.h"
#include "das/frm_mod_ent.h"
#include "das/jaquette_cd.h"
#include "das_fixture.h"
#include "impression_qt.h"
#include "platform/mask_ed_box.h"
#include "platform/print_page.h"
#include "platform/vb_error.h"

namespace {

using das::IssueNumero;
using das_fixture::DasApp;
using platform::Answer;
using platform::Icon;

// The employer created with DasApp's default name and address. The disc cover tests read back its
// "SARL DU SUD" and address.
const QString kEmp = QStringLiteral("12345678");

// ---- Rules without windows

TEST(EnteteNumerotation, NewHeaderNumberFromTheNumbersOfItsEmployerAndYear) {
  // Each case gives the header types that already exist for one employer and year, in any order.
  // It also gives whether the new header is complementary and the expected outcome and number. A
  // principal gets 1 unless 1 exists. A complementary gets the highest existing type plus one:
  // after {1, 3} that is 4, not the gap 2. With no header at all, the outcome is a question, with
  // 2 as the number.
  const struct {
    const char* nom;
    QList<int> existants;
    bool complementaire;
    IssueNumero issue;
    int numero;
  } cas[] = {
      {"first principal", {}, false, IssueNumero::Numero, 1},
      {"second principal", {1}, false, IssueNumero::PrincipaleExiste, 0},
      {"principal beside complementary ones", {2, 3}, false, IssueNumero::Numero, 1},
      {"principal refused among others", {3, 1, 2}, false, IssueNumero::PrincipaleExiste, 0},
      {"complementary after 1 and 2", {1, 2}, true, IssueNumero::Numero, 3},
      {"complementary after 1 and 3", {1, 3}, true, IssueNumero::Numero, 4},
      {"complementary, rows in any order", {3, 1, 2}, true, IssueNumero::Numero, 4},
      {"complementary without any header: the question", {}, true, IssueNumero::Question, 2},
      {"complementary after complementary ones only", {2}, true, IssueNumero::Numero, 3},
  };
  for (const auto& c : cas) {
    const das::Numerotation n = das::numeroterNouvelle(c.existants, c.complementaire);
    EXPECT_EQ(n.issue, c.issue) << c.nom;
    // A refused second principal carries no meaningful number, so the case's 0 is not compared.
    if (c.issue != IssueNumero::PrincipaleExiste) {
      EXPECT_EQ(n.numero, c.numero) << c.nom;
    }
  }
}

// verifierMontantsCreation returns either the parsed Montants or a refusal text. The comma
// separator lets "1 500,00" and "  12 " parse. The separator is reset at the end so later tests do
// not inherit it.
TEST(EnteteMontants, CreationAcceptsBothZeroOrBothPositive) {
  platform::vb::setDecimalSeparator(QLatin1Char(','));
  const QString somme = QStringLiteral("Veuillez saisir une valeur correcte pour la somme des salaires!");
  const QString nombre = QStringLiteral("Veuillez saisir un nombre de salariés correct!");
  const QString valeurs = QStringLiteral("Valeurs incorrectes !");
  const struct {
    const char* nom;
    QString somme, nombre, refus;
  } cas[] = {
      {"both zero", "0", "0", {}},
      {"positive pair", "150000", "00010", {}},
      {"display format of the box", "1 500,00", "  12 ", {}},
      {"zero sum with employees", "0", "5", valeurs},
      {"sum without employees", "1000", "0", valeurs},
      {"negative sum", "-1", "1", somme},
      {"negative sum in brackets", "(1,00)", "1", somme},
      {"empty sum", "", "1", somme},
      {"letters in the sum", "12a", "1", somme},
      {"three decimals", "1 500,005", "1",
       QStringLiteral("Le montant « 1 500,005 » du champ « Somme des salaires » a plus de deux décimales : veuillez le "
                      "saisir au centime près SVP.")},
      {"beyond the largest amount", "10000000000000", "1",
       QStringLiteral("Le montant « 10000000000000 » du champ « Somme des salaires » dépasse le plus grand montant "
                      "accepté (9 999 999 999 999,99) : veuillez le corriger SVP.")},
      {"count of blanks", "1000", "     ", nombre},
      {"count with letters", "1000", "1a", nombre},
  };
  for (const auto& c : cas) {
    const auto r = das::verifierMontantsCreation(c.somme, c.nombre);
    if (c.refus.isEmpty())
      EXPECT_TRUE(std::holds_alternative<das::Montants>(r)) << c.nom;
    else
      EXPECT_EQ(std::get<QString>(r).toStdString(), c.refus.toStdString()) << c.nom;
  }
  // A count beyond a 16-bit integer cannot be converted.
  EXPECT_THROW(das::verifierMontantsCreation(QStringLiteral("1000"), QStringLiteral("99999")), platform::VbError);
  // The modification wants both above 0.
  EXPECT_TRUE(das::verifierMontantsModification(QStringLiteral("1 000,00"), QStringLiteral("3")));
  EXPECT_FALSE(das::verifierMontantsModification(QStringLiteral("0"), QStringLiteral("3")));
  EXPECT_FALSE(das::verifierMontantsModification(QStringLiteral("1000"), QStringLiteral("0")));
  EXPECT_FALSE(das::verifierMontantsModification(QStringLiteral("abc"), QStringLiteral("3")));
  EXPECT_FALSE(das::verifierMontantsModification(QStringLiteral("1000"), QStringLiteral("  ")));
  platform::vb::setDecimalSeparator(QChar());
}

// ---- The header window

struct Entetes : DasApp {
  Entetes() {
    employeur(kEmp);
    employeur(QStringLiteral("87654321"), QStringLiteral("EURL NORD"), QStringLiteral("3 BD DU FRONT DE MER"));
    annee(2009);
    annee(2010);
  }
  // Creation through the window's fields.
  void creer(frmentdas* f, const QString& emp, const QString& an, const QString& somme, const QString& nombre,
             bool complementaire) {
    f->cmbemp->setCurrentIndex(f->cmbemp->findText(emp));
    f->cmbannee->setCurrentIndex(f->cmbannee->findText(an));
    f->sumEdit->setText(somme);
    f->total_salEdit->setText(nombre);
    f->cmplCheck->setChecked(complementaire);
    f->cmdajt->click();
  }
  // Reads the stored header types from the database. One test sorts them before comparing because
  // their order is not fixed.
  QList<int> types(const QString& emp, int an) { return das::typesExistants(cnx(), emp, an); }
};

// At opening with no header, the command frame and detail button are off and the menu item is
// disabled while the window is open. Both computed totals show "0", and the size is 7635 by 7545
// twips.
TEST_F(Entetes, OpeningFromTheMenuWithoutHeaderAndClosing) {
  frmentdas* f = ouvrirEntetes();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Entête DAS"));
  EXPECT_EQ(f->widthTwips(), 7635);
  EXPECT_EQ(f->heightTwips(), 7545);
  EXPECT_TRUE(f->isMdiChild());
  EXPECT_FALSE(f->Frame5->isEnabled());
  EXPECT_FALSE(f->cmddetail->isEnabledTo(f->Frame5));
  EXPECT_FALSE(m().item(QStringLiteral("wdas"))->isEnabled());
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("0"));
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("0"));
  // The lists: employers in table order, years newest first, nothing chosen.
  ASSERT_EQ(f->cmbemp->count(), 2);
  EXPECT_EQ(f->cmbemp->itemText(0), kEmp);
  ASSERT_EQ(f->cmbannee->count(), 2);
  EXPECT_EQ(f->cmbannee->itemText(0), QStringLiteral("2010"));
  EXPECT_EQ(f->cmbemp->currentIndex(), -1);
  EXPECT_EQ(f->cmbannee->currentIndex(), -1);
  // Command1 closes the window: the menu item comes back and the window is no longer found.
  f->Command1->click();
  EXPECT_TRUE(m().item(QStringLiteral("wdas"))->isEnabled());
  EXPECT_FALSE(m().fenetre(QStringLiteral("frmentdas")));
}

TEST_F(Entetes, GridHasItsSevenDesignedColumnsAndTheAmountPicture) {
  // The header is stored with declared and computed sums of 1234567.5 and counts of 12.
  entete(kEmp, 2010, 1, 1234567.5, 12, 1234567.5, 12);
  frmentdas* f = ouvrirEntetes();
  auto* model = f->DataGrid1->model();
  QStringList titres;
  for (int c = 0; c < model->columnCount(); ++c) titres << model->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titres, QStringList({"N° Employeur", "Année", "N° DAS", "Montant des salaires", "Nombre de salariés",
                                 "sum_calc", "total_calc"}));
  // The grid shows the amount with spaces between thousands and a comma, keeping one decimal. The
  // computed total below shows two decimals ("1 234 567,50").
  EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("1 234 567,5"));
  // With a row present, the detail button is enabled inside Frame5, but Frame5 itself stays
  // disabled until a row is selected.
  EXPECT_TRUE(f->cmddetail->isEnabledTo(f->Frame5));
  // Filling the grid at load is no selection: the commands wait for one.
  EXPECT_FALSE(f->Frame5->isEnabled());
  // The computed totals of the current header at load.
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("1 234 567,50"));
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("12"));
}

TEST_F(Entetes, CreationNumbersPrincipalAndComplementaryHeaders) {
  frmentdas* f = ouvrirEntetes();
  // A complementary one without any header: the question, No creates nothing.
  ui().answer(Answer::No);
  creer(f, kEmp, "2010", "1000", "1", true);
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_EQ(ui().messages[0].text,
            QStringLiteral("Cet employeur ne possede pas de Das principale pour cet exercice, \r voulez vous tout de "
                           "même saisir une Das complémentaire ?"));
  EXPECT_EQ(ui().messages[0].icon, Icon::Information);
  EXPECT_EQ(ui().messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui().messages[0].defaultButton, 2);
  EXPECT_TRUE(types(kEmp, 2010).isEmpty());
  // Yes: number 2; then 3 without a question; a principal is still accepted.
  ui().clear();
  ui().answer(Answer::Yes);
  // After Yes, the first complementary gets 2. The second gets 3 without a question, since a
  // header now exists. The principal still gets 1. Only the first question was shown, so one
  // message remains.
  creer(f, kEmp, "2010", "1000", "1", true);
  EXPECT_EQ(f->typeDas, 2);
  creer(f, kEmp, "2010", "1000", "1", true);
  creer(f, kEmp, "2010", "1000", "1", false);
  EXPECT_EQ(ui().messages.size(), 1);
  QList<int> t = types(kEmp, 2010);
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, QList<int>({1, 2, 3}));
  // A second principal is refused; the other employer and year are apart.
  creer(f, kEmp, "2010", "1000", "1", false);
  EXPECT_EQ(ui().messages.last().text, QStringLiteral("Une Das existe avec la même année et numéro employeur"));
  EXPECT_EQ(ui().messages.last().icon, Icon::Warning);
  EXPECT_EQ(ui().messages.last().title, QStringLiteral("DECLARATIONS VELMORANT"));
  // A sum and count of both zero is accepted at creation.
  creer(f, kEmp, "2009", "0", "0", false);
  creer(f, QStringLiteral("87654321"), "2010", "500", "2", false);
  EXPECT_EQ(types(kEmp, 2009), QList<int>({1}));
  EXPECT_EQ(types(QStringLiteral("87654321"), 2010), QList<int>({1}));
  // The stored values.
  EXPECT_DOUBLE_EQ(colonneEntete(QStringLiteral("87654321"), 2010, 1, "sum_annuel").toDouble(), 500.0);
  EXPECT_EQ(colonneEntete(QStringLiteral("87654321"), 2010, 1, "total_salarie").toInt(), 2);
  // Creation stores the declared sum and count and leaves the computed sum null.
  EXPECT_TRUE(colonneEntete(QStringLiteral("87654321"), 2010, 1, "sum_calc").isNull());
}

// After a creation, both lists go back to no selection and the sum box is emptied. The masked
// count box reads "00000" through Text(). The complementary check stays on and the commands are
// enabled.
TEST_F(Entetes, AfterACreationTheFieldsAreReadyForTheNextHeader) {
  frmentdas* f = ouvrirEntetes();
  creer(f, kEmp, "2010", "150000", "10", true);  // answered Yes
  EXPECT_EQ(f->cmbemp->currentIndex(), -1);
  EXPECT_EQ(f->cmbannee->currentIndex(), -1);
  EXPECT_TRUE(f->sumEdit->text().isEmpty());
  EXPECT_EQ(f->total_salEdit->Text(), QStringLiteral("00000"));
  EXPECT_TRUE(f->cmplCheck->isChecked());
  EXPECT_TRUE(f->Frame5->isEnabled());
  EXPECT_TRUE(f->cmddetail->isEnabled());
  // The list was read again and stands on its last row.
  EXPECT_EQ(m().rs_EntDas.absolutePosition(), m().rs_EntDas.recordCount());
}

// Each case is refused with exactly one Warning, in the order the checks meet them. Those checks
// are selection of employer and year, letters in the sum ("1O00" holds a letter O), empty count,
// and the sum-without-count rule. No case writes a header.
TEST_F(Entetes, RefusedCreationsWriteNothing) {
  frmentdas* f = ouvrirEntetes();
  const struct {
    const char* nom;
    QString emp, an, somme, nombre;
    QString message;
  } cas[] = {
      {"no employer", "", "2010", "1000", "1", "Veuillez spécifier une année et un numéro d'employeur SVP"},
      {"no year", kEmp, "", "1000", "1", "Veuillez spécifier une année et un numéro d'employeur SVP"},
      {"letters", kEmp, "2010", "1O00", "1", "Veuillez saisir une valeur correcte pour la somme des salaires!"},
      {"empty count", kEmp, "2010", "1000", "     ", "Veuillez saisir un nombre de salariés correct!"},
      {"sum without count", kEmp, "2010", "1000", "0", "Valeurs incorrectes !"},
  };
  for (const auto& c : cas) {
    ui().clear();
    creer(f, c.emp, c.an, c.somme, c.nombre, false);
    ASSERT_EQ(ui().texts(), QStringList{c.message}) << c.nom;
    EXPECT_EQ(ui().messages[0].icon, Icon::Warning) << c.nom;
  }
  EXPECT_EQ(cnx().scalar(QStringLiteral("select count(*) from entete_das")).toInt(), 0);
  // An employer deleted since the list was filled.
  cnx().execute(QStringLiteral("delete from employeur where num_emp = '87654321'"));
  m().rs_emp.requery();
  ui().clear();
  creer(f, QStringLiteral("87654321"), "2010", "1000", "1", false);
  EXPECT_EQ(ui().texts(), QStringList{"Ce numéro d'employeur n'éxiste pas"});
  // A count beyond 16 bits: the conversion error in the common box.
  ui().clear();
  // The 16-bit overflow of the count reaches the window as a message with no icon, and nothing is
  // written.
  creer(f, kEmp, "2010", "1000", "99999", false);
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_EQ(ui().messages[0].icon, Icon::None);
  EXPECT_EQ(cnx().scalar(QStringLiteral("select count(*) from entete_das")).toInt(), 0);
}

TEST_F(Entetes, LeavingTheSumBoxWithLettersWarns) {
  frmentdas* f = ouvrirEntetes();
  f->sumEdit->setText(QStringLiteral("12a"));
  // Sends a focus-out event straight to the sum box: letters give a warning, a number gives none.
  QFocusEvent sortie(QEvent::FocusOut);
  QApplication::sendEvent(f->sumEdit, &sortie);
  EXPECT_EQ(ui().texts(), QStringList{"Veuillez saisir un nombre, comme montant total des salaires annuels SVP !"});
  ui().clear();
  f->sumEdit->setText(QStringLiteral("800"));
  QFocusEvent e(QEvent::FocusOut);
  QApplication::sendEvent(f->sumEdit, &e);
  EXPECT_TRUE(ui().messages.isEmpty());
}

TEST_F(Entetes, SelectingAHeaderShowsItsComputedTotals) {
  // The 2010 header has computed totals of 1500.5 and 2. The 2009 header is stored without them.
  entete(kEmp, 2010, 1, 900.0, 3, 1500.5, 2);
  entete(kEmp, 2009, 1, 900.0, 3);  // lines never opened: no computed totals
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2009, 1);
  EXPECT_TRUE(f->Frame5->isEnabled());
  // Null computed totals show as empty boxes, whereas the window with no header at all showed "0".
  EXPECT_TRUE(f->calcsumEdit->text().isEmpty());
  EXPECT_TRUE(f->calcsalEdit->text().isEmpty());
  selectionner(f, kEmp, 2010, 1);
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("1 500,50"));
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("2"));
  // Showing them writes nothing: the computed columns keep what the lines gave.
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 1500.5);
  EXPECT_TRUE(colonneEntete(kEmp, 2009, 1, "sum_calc").isNull());
  // enteteSelectionne gives the selected header's fields. sum_annuel is the declared 900, not the
  // computed sum.
  const auto e = f->enteteSelectionne();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->annee, 2010);
  EXPECT_DOUBLE_EQ(e->sum_annuel.toDouble(), 900.0);
}

TEST_F(Entetes, DeletionIsRefusedWhileLinesExistAndTheLastOneDisablesTheCommands) {
  entete(kEmp, 2010, 1);
  entete(kEmp, 2009, 1);
  ligne(QStringLiteral("850123567812"), kEmp, 2010, 1, 1000);
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2010, 1);
  // The first click gets Cancel and only asks for confirmation. The second click reaches the line
  // check, which refuses while a line of 2010 type 1 exists, and the header stays.
  ui().answer(Answer::Cancel);
  f->cmdDelete->click();
  EXPECT_EQ(ui().messages[0].text, QStringLiteral("Confirmez la suppression ? "));
  EXPECT_EQ(ui().messages[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(ui().messages[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(ui().messages[0].icon, Icon::None);
  EXPECT_EQ(ui().messages.size(), 1);
  f->cmdDelete->click();
  EXPECT_EQ(ui().messages.last().text,
            QStringLiteral("Impossible de supprimer l'entête, supprimez ses lignes DAS d'abord!"));
  EXPECT_TRUE(colonneEntete(kEmp, 2010, 1, "Type").isValid());
  // The other header goes; the one left becomes the selected one.
  selectionner(f, kEmp, 2009, 1);
  f->cmdDelete->click();
  EXPECT_FALSE(colonneEntete(kEmp, 2009, 1, "Type").isValid());
  ASSERT_TRUE(f->enteteSelectionne());
  EXPECT_EQ(f->enteteSelectionne()->annee, 2010);
  // Once its lines are gone, the last header can be deleted. The recordset is then empty and the
  // frame and detail button are disabled again.
  cnx().execute(QStringLiteral("delete from ligne_das"));
  f->cmdDelete->click();
  EXPECT_EQ(m().rs_EntDas.recordCount(), 0);
  EXPECT_FALSE(f->Frame5->isEnabled());
  EXPECT_FALSE(f->cmddetail->isEnabledTo(f->Frame5));
}

// ---- Header modification

struct Modification : Entetes {
  // Opens the modification window through cmdmod and returns it, or null if it did not open.
  frm_mod_ent* ouvrirModification(frmentdas* f) {
    f->cmdmod->click();
    return fenetre<frm_mod_ent>("frm_mod_ent");
  }
};

// The modification window takes its values from the selected header: sum with two decimals, count,
// and the check box on for types above 1. genre gives 'P' for type 1 and 'C' for type 2. Cancel
// writes nothing.
TEST_F(Modification, FilledFromTheSelectedHeader) {
  entete(kEmp, 2010, 1, 1234567.5, 12);
  entete(kEmp, 2010, 2, 10.0, 1);
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2010, 1);
  frm_mod_ent* w = ouvrirModification(f);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Modifier en-tête DAS"));
  EXPECT_EQ(w->widthTwips(), 3975);
  EXPECT_EQ(w->heightTwips(), 2640);
  EXPECT_EQ(w->sumedit->text(), QStringLiteral("1 234 567,50"));
  EXPECT_EQ(w->totaledit->Text(), QStringLiteral("12"));
  EXPECT_FALSE(w->cmplCheck->isChecked());
  EXPECT_EQ(w->genre(), QLatin1Char('P'));
  w->cmdcancel->click();
  selectionner(f, kEmp, 2010, 2);
  w = ouvrirModification(f);
  EXPECT_TRUE(w->cmplCheck->isChecked());
  EXPECT_EQ(w->genre(), QLatin1Char('C'));
  w->cmdcancel->click();
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 2, "sum_annuel").toDouble(), 10.0);
}

// Going from principal to complementary gives the highest type plus one. Going from complementary
// to principal gives 1 only when no principal exists, and is refused otherwise. An unchanged kind
// keeps its number.
TEST_F(Modification, ChangesOfKindAndTheirNumbers) {
  const struct {
    const char* nom;
    QList<int> existants;
    int modifie;
    bool cocher;
    int attendu;  // 0: refused
  } cas[] = {
      {"principal alone becomes 2", {1}, 1, true, 2},
      {"principal beside 2 and 3 becomes 4", {1, 2, 3}, 1, true, 4},
      {"complementary without principal becomes 1", {2, 3}, 3, false, 1},
      {"complementary beside the principal: refused", {1, 2}, 2, false, 0},
      {"kind unchanged keeps its number", {1, 2}, 2, true, 2},
  };
  for (const auto& c : cas) {
    cnx().execute(QStringLiteral("delete from entete_das"));
    cnx().execute(QStringLiteral("delete from ligne_das"));
    // Each type gets one line whose salary is 100 times the type. The line found under the new
    // number therefore shows it moved with its header.
    for (int t : c.existants) {
      entete(kEmp, 2010, t);
      ligne(QStringLiteral("85012356781%1").arg(t), kEmp, 2010, t, 100.0 * t);
    }
    frmentdas* f = ouvrirEntetes();
    selectionner(f, kEmp, 2010, c.modifie);
    frm_mod_ent* w = ouvrirModification(f);
    ui().clear();
    w->sumedit->setText(QStringLiteral("2 000,00"));
    w->totaledit->setText(QStringLiteral("7"));
    w->cmplCheck->setChecked(c.cocher);
    w->cmdok->click();
    // On refusal there is an Information message, the window stays open and the stored sum keeps
    // the fixture's 1000. The window is then unloaded by hand before the next case.
    if (c.attendu == 0) {
      EXPECT_EQ(ui().texts(), QStringList{"Opération non autorisée, pour cause d'éxistence de DAS principal"}) << c.nom;
      EXPECT_EQ(ui().messages[0].icon, Icon::Information) << c.nom;
      EXPECT_TRUE(fenetre<frm_mod_ent>("frm_mod_ent")) << c.nom;
      EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, c.modifie, "sum_annuel").toDouble(), 1000.0) << c.nom;
      fenetre<frm_mod_ent>("frm_mod_ent")->unload();
    } else {
      EXPECT_TRUE(ui().messages.isEmpty()) << c.nom;
      EXPECT_FALSE(fenetre<frm_mod_ent>("frm_mod_ent")) << c.nom;
      EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, c.attendu, "sum_annuel").toDouble(), 2000.0) << c.nom;
      EXPECT_EQ(colonneEntete(kEmp, 2010, c.attendu, "total_salarie").toInt(), 7) << c.nom;
      // Its line follows it.
      EXPECT_EQ(lignes(kEmp, 2010, c.attendu), 1) << c.nom;
      // The line under the new number carries the salary of the old type, so it was moved and not
      // created.
      EXPECT_DOUBLE_EQ(
          cnx().scalar(QStringLiteral("select sal_annuel from ligne_das where type_das = ?"), {c.attendu}).toDouble(),
          100.0 * c.modifie)
          << c.nom;
    }
    // The header window is unloaded so the next case opens a fresh one on the rebuilt rows.
    f->unload();
  }
}

TEST_F(Modification, AFailedSaveLeavesTheHeaderAndItsLinesAsTheyWere) {
  entete(kEmp, 2010, 1);
  ligne(QStringLiteral("850123567812"), kEmp, 2010, 1, 1000);
  ligne(QStringLiteral("850123567812"), kEmp, 2010, 1, 500, 1, "M", QDate(2009, 9, 1), "S");
  // The header row cannot be written: the lines already moved must come back.
  cnx().execute(QStringLiteral(
      "create trigger refus before update on entete_das begin select raise(abort, 'écriture refusée'); end"));
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2010, 1);
  frm_mod_ent* w = ouvrirModification(f);
  w->cmplCheck->setChecked(true);
  w->cmdok->click();
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("écriture refusée")));
  EXPECT_EQ(ui().messages[0].icon, Icon::None);
  // Both lines are still under type 1, none under 2, and the header type is unchanged. The window
  // stays open for another try.
  EXPECT_EQ(lignes(kEmp, 2010, 1), 2);
  EXPECT_EQ(lignes(kEmp, 2010, 2), 0);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "Type").toInt(), 1);
  EXPECT_TRUE(fenetre<frm_mod_ent>("frm_mod_ent"));
  // Once the fault is gone the same save goes through, lines included.
  cnx().execute(QStringLiteral("drop trigger refus"));
  ui().clear();
  w->cmdok->click();
  EXPECT_TRUE(ui().messages.isEmpty()) << ui().texts().join('|').toStdString();
  EXPECT_EQ(lignes(kEmp, 2010, 2), 2);
  EXPECT_EQ(m().rs_EntDas.field(QStringLiteral("Type")).toInt(), 2);
}

TEST_F(Modification, BadAmountsAreRefusedAndNothingIsWritten) {
  entete(kEmp, 2010, 1, 1000.0, 1);
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2010, 1);
  frm_mod_ent* w = ouvrirModification(f);
  // Each bad pair gets the single text "Valeurs incorrectes!" on OK, without a different message
  // for each fault.
  for (const auto& [somme, nombre] : {std::pair{"0", "3"}, {"1000", "0"}, {"abc", "3"}, {"1000", "  "}}) {
    ui().clear();
    w->sumedit->setText(QString::fromUtf8(somme));
    w->totaledit->setText(QString::fromUtf8(nombre));
    w->cmdok->click();
    EXPECT_EQ(ui().texts(), QStringList{"Valeurs incorrectes!"}) << somme << nombre;
  }
  ui().clear();
  w->sumedit->setText(QStringLiteral("abc"));
  // sumedit_LostFocus is called directly: letters warn and the stored sum stays 1000.
  w->sumedit_LostFocus();
  EXPECT_EQ(ui().texts(), QStringList{"Veuillez saisir un nombre!"});
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_annuel").toDouble(), 1000.0);
}

// ---- Disc cover

TEST(Jaquette, PageModelOfAComplementaryAndAPrincipalCover) {
  // Three covers: the first has the complementary condition, the other two an empty one. With two
  // covers to a page this makes two pages.
  const QList<das::DonneesJaquette> lignes = {
      {QStringLiteral("(Complémentaire)"), kEmp, 2010, QStringLiteral("SARL DU SUD"),
       QStringLiteral("12 RUE DES PINS")},
      {QString(), QStringLiteral("87654321"), 2009, QStringLiteral("EURL NORD"), QStringLiteral("3 BD")},
      {QString(), QStringLiteral("11111111"), 2008, QStringLiteral("SPA"), QStringLiteral("ORAN")},
  };
  QImage logo(64, 40, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  // jaquette builds the page model with one-inch margins of 1440 twips. Each cover's texts come in
  // a fixed order, and an empty condition still gives an empty text item.
  const platform::print::Document doc = das::jaquette(lignes, logo);
  EXPECT_EQ(doc.title, QStringLiteral("Jaquette CD"));
  EXPECT_EQ(doc.marginLeft, 1440);
  EXPECT_EQ(doc.marginTop, 1440);
  ASSERT_EQ(doc.pages.size(), 2u);  // two 12 cm squares to a page
  const auto& page = doc.pages[0];
  EXPECT_EQ(page.texts(), QStringList({"VELMORANT", "Employeur", "Numéro:", kEmp, "SARL DU SUD", "12 RUE DES PINS",
                                       "Année", "2010", "(Complémentaire)", "VELMORANT", "Employeur",
                                       "Numéro:", "87654321", "EURL NORD", "3 BD", "Année", "2009", ""}));
  // The second cover starts one band lower; the frame is a square of 6803 twips.
  int lignesCadre = 0, images = 0;
  // Each cover frame is four lines on x 0 or 6803 and y 0 or 6803 within its band; the second band
  // starts 6930 twips lower. Two frames give 8 lines and two logos on page one.
  for (const auto& item : page.items) {
    if (const auto* l = std::get_if<platform::print::Line>(&item)) {
      ++lignesCadre;
      EXPECT_TRUE(l->x1 == 0 || l->x1 == 6803);
      EXPECT_TRUE(l->y1 % 6930 == 0 || l->y1 % 6930 == 6803);
    }
    if (const auto* p = std::get_if<platform::print::Picture>(&item)) {
      ++images;
      // The 64 by 40 logo is wider than high, so it takes the full 1695 width and its height is
      // scaled below that.
      EXPECT_EQ(p->width, 1695);  // wider than high: full width, proportions kept
      EXPECT_LT(p->height, 1695);
    }
    // The year of the second cover sits at x 1701 and 5900 twips into the second band, in
    // underlined 12 point Arial.
    if (const auto* t = std::get_if<platform::print::Text>(&item); t && t->text == QLatin1String("2009")) {
      EXPECT_EQ(t->x, 1701);
      EXPECT_EQ(t->y, 6930 + 5900);
      EXPECT_TRUE(t->font.underline);
      EXPECT_EQ(t->font.family, QStringLiteral("Arial"));
      EXPECT_DOUBLE_EQ(t->font.pointSize, 12);
    }
    if (const auto* t = std::get_if<platform::print::Text>(&item); t && t->text == QLatin1String("VELMORANT")) {
      EXPECT_TRUE(t->font.bold);
      EXPECT_DOUBLE_EQ(t->font.pointSize, 14.25);
    }
  }
  EXPECT_EQ(lignesCadre, 8);
  EXPECT_EQ(images, 2);
}

// CmdCD opens a preview of the selected type 2 header without any message and leaves typeDas at 2.
// It reads through the main window's command bound to this connection.
TEST_F(Entetes, DiscCoverOfTheSelectedHeaderInAPreviewAndAsPdf) {
  entete(kEmp, 2010, 1);
  entete(kEmp, 2010, 2);
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2010, 2);
  f->CmdCD->click();
  EXPECT_TRUE(ui().messages.isEmpty()) << ui().texts().join('|').toStdString();
  ASSERT_TRUE(f->apercuJaquette);
  EXPECT_EQ(f->apercuJaquette->windowTitle(), QStringLiteral("Jaquette CD"));
  f->apercuJaquette->close();
  EXPECT_EQ(f->typeDas, 2);
  EXPECT_EQ(m().cmd->ActiveConnection, &cnx());
  // lireJaquette returns one row for the key. Type 2 gives the "(Complémentaire)" condition and
  // type 1 an empty one.
  const auto donnees = das::lireJaquette(*m().cmd, cnx(), {kEmp, 2010, 2});
  ASSERT_EQ(donnees.size(), 1);
  EXPECT_EQ(donnees[0].condition, QStringLiteral("(Complémentaire)"));
  EXPECT_EQ(donnees[0].rais_soc, QStringLiteral("SARL DU SUD"));
  EXPECT_TRUE(das::lireJaquette(*m().cmd, cnx(), {kEmp, 2010, 1})[0].condition.isEmpty());
  // The PDF read back.
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("jaquette.pdf"));
  QString erreur;
  // The cover is written to a temporary PDF with the default logo. The external pdftotext tool,
  // given up to 20 seconds, turns it back into text to check the printed words.
  ASSERT_TRUE(platform::print::writePdf(das::jaquette(donnees, das::logoFonds()), pdf, 1, &erreur))
      << erreur.toStdString();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString texte = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* attendu : {"VELMORANT", "Employeur", "Numéro:", "12345678", "SARL DU SUD", "12 RUE DES PINS ALGER",
                              "Année", "2010", "(Complémentaire)"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
}

// A header whose employer is not in the table gets a message instead of a cover, and no preview is
// opened.
TEST_F(Entetes, DiscCoverOfAHeaderWhoseEmployerIsGone) {
  entete(QStringLiteral("99999999"), 2010, 1);
  frmentdas* f = ouvrirEntetes();
  selectionner(f, QStringLiteral("99999999"), 2010, 1);
  f->CmdCD->click();
  EXPECT_EQ(ui().texts(),
            QStringList{"L'employeur de cette DAS est introuvable : la jaquette ne peut pas être imprimée."});
  EXPECT_FALSE(f->apercuJaquette);
}

}  // namespace
