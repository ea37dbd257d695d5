// Bank register: the rules, the list, entry, modification onto the bank it
// was filled from, deletion and the header sort.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QPushButton>

#include "platform/data_grid.h"
#include "platform/mask_ed_box.h"
#include "registers/add_bnq.h"
#include "registers/bank_rules.h"
#include "registers/frm_bnq.h"
#include "registers/mod_bnq.h"
#include "registers/register_widgets.h"
#include "support/started_app.h"

using testing_support::StartedApp;

namespace {

// Surrounding spaces are ignored, so " 123 " passes, but "12 " is then only two digits. The mask
// placeholder "___" and any inner space fail.
TEST(BankRules, ACodeIsThreeDigits) {
  struct Cas {
    QString code;
    bool valide;
  } cas[] = {{QStringLiteral("001"), true},  {QStringLiteral("___"), false}, {QStringLiteral("12_"), false},
             {QStringLiteral("12 "), false}, {QStringLiteral("1 2"), false}, {QStringLiteral("   "), false},
             {QStringLiteral(" 123 "), true}};
  for (const auto& c : cas) EXPECT_EQ(banque::CodeValide(c.code), c.valide) << c.code.toStdString();
}

// The abbreviation is cut to 10 characters and the designation to 50. A designation holding a line
// break is expected back with a space before the break.
TEST(BankRules, AbbreviationAndDesignationAreCutAfterTheirLineBreaks) {
  const auto b =
      banque::Preparer(QStringLiteral("010"), QString(25, QLatin1Char('A')), QStringLiteral("BANQUE\nDU NORD"));
  EXPECT_EQ(b.Code, QStringLiteral("010"));
  EXPECT_EQ(b.Abreviat, QString(10, QLatin1Char('A')));
  EXPECT_EQ(b.Libelle, QStringLiteral("BANQUE \nDU NORD"));
  EXPECT_EQ(banque::Preparer(QStringLiteral("010"), QStringLiteral("A\nB"), QString(60, QLatin1Char('L'))).Libelle,
            QString(50, QLatin1Char('L')));
}

// Each test gets a fresh started application with the bank list already open. The helpers act on
// the main window's shared recordset rs_Banque, which the list and the modify window both use.
struct BankWindows : ::testing::Test {
  StartedApp app;
  MDI_princ& m() { return app.main(); }
  Frm_BNQ* liste = nullptr;

  // The list is opened through its menu item, as a user would. The ASSERT ends the test if no
  // Frm_BNQ window appears.
  void SetUp() override {
    m().item(QStringLiteral("wbnq"))->trigger();
    liste = qobject_cast<Frm_BNQ*>(m().fenetre(QStringLiteral("Frm_BNQ")));
    ASSERT_TRUE(liste);
  }
  add_bnq* ajout() {
    liste->ajouterBtn->click();
    return qobject_cast<add_bnq*>(m().fenetre(QStringLiteral("add_bnq")));
  }
  // Positions are 1-based in the shared recordset. The modify window is filled from whichever row
  // is current when Command1 is clicked.
  mod_bnq* modifier(int position) {
    m().rs_Banque.setAbsolutePosition(position);
    liste->Command1->click();
    return qobject_cast<mod_bnq*>(m().fenetre(QStringLiteral("mod_bnq")));
  }
  // Scans every row until the code matches and returns 0 when none does. It leaves the shared
  // recordset on the matching row, or on the last row.
  int position(const QString& code) {
    for (int i = 1; i <= m().rs_Banque.recordCount(); ++i) {
      m().rs_Banque.setAbsolutePosition(i);
      if (m().rs_Banque.field(QStringLiteral("Code")).toString() == code) return i;
    }
    return 0;
  }
  // Reads straight from the Banque table, so the result does not depend on the recordset being
  // requeried.
  QString abreviation(const QString& code) {
    return app.cnx().scalar(QStringLiteral("select Abreviat from Banque where Code = ?"), {code}).toString();
  }
  int nombre() { return app.cnx().scalar(QStringLiteral("select count(*) from Banque")).toInt(); }
};

TEST_F(BankWindows, TheListDisablesItsMenuItemWhileOpen) {
  // The banks loaded at start-up, each once.
  EXPECT_EQ(m().rs_Banque.recordCount(), 6);
  EXPECT_EQ(liste->windowTitle(), QStringLiteral("BANQUES"));
  // 7440 twips is the list window's width.
  EXPECT_EQ(liste->widthTwips(), 7440);
  EXPECT_FALSE(m().item(QStringLiteral("wbnq"))->isEnabled());
  EXPECT_TRUE(liste->Command1->isEnabled());
  liste->cmdclose->click();
  EXPECT_TRUE(m().item(QStringLiteral("wbnq"))->isEnabled());
}

TEST_F(BankWindows, CreatingABankStoresItAndReportsSuccess) {
  add_bnq* f = ajout();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Ajout d'une  Banque"));
  // A new window shows the code mask with three empty places.
  EXPECT_EQ(f->CodeBnq->Text(), QStringLiteral("___"));
  f->CodeBnq->setText(QStringLiteral("010"));
  f->AbreviatBnq->setText(QString(25, QLatin1Char('X')));
  f->LibelleBnq->setText(QStringLiteral("BANQUE\nDU NORD"));
  // On success, the abbreviation is stored cut to 10 characters and the window closes.
  f->Command1->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Banque ajoutée avec succès!")});
  EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Information);
  EXPECT_EQ(abreviation(QStringLiteral("010")), QString(10, QLatin1Char('X')));
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select Libelle from Banque where Code = '010'")).toString(),
            QStringLiteral("BANQUE \nDU NORD"));
  EXPECT_FALSE(m().fenetre(QStringLiteral("add_bnq")));
}

TEST_F(BankWindows, EachRefusalOfCreationShowsItsMessageAndWritesNothing) {
  struct Cas {
    const char* nom;
    QString code, abrev, libelle, message;
  } cas[] = {
      {"empty code", QStringLiteral("___"), QStringLiteral("A"), QStringLiteral("B"), banque::kMessageCode},
      {"short code", QStringLiteral("12"), QStringLiteral("A"), QStringLiteral("B"), banque::kMessageCode},
      {"existing", QStringLiteral("002"), QStringLiteral("A"), QStringLiteral("B"),
       QStringLiteral("cette banque existe déja!")},
      {"no abbreviation", QStringLiteral("010"), QStringLiteral("  "), QStringLiteral("B"),
       QStringLiteral("Veuillez saisir l'abréviation de la Banque SVP")},
      {"no designation", QStringLiteral("010"), QStringLiteral("A"), QString(),
       QStringLiteral("Veuillez saisir la désignation SVP")},
  };
  // The same count must still hold after every case, so no refused entry leaves a row behind.
  const int avant = nombre();
  for (const auto& c : cas) {
    add_bnq* f = ajout();
    // Messages are cleared after opening, so only the click's own message is compared.
    app.ui().clear();
    f->CodeBnq->setText(c.code);
    f->AbreviatBnq->setText(c.abrev);
    f->LibelleBnq->setText(c.libelle);
    f->Command1->click();
    EXPECT_EQ(app.ui().texts(), QStringList{c.message}) << c.nom;
    EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Warning) << c.nom;
    EXPECT_EQ(app.ui().messages.value(0).title, QStringLiteral("DECLARATIONS VELMORANT")) << c.nom;
    EXPECT_EQ(nombre(), avant) << c.nom;
  }
}

TEST_F(BankWindows, ModificationSavesOntoTheBankItWasFilledFrom) {
  mod_bnq* f = modifier(position(QStringLiteral("001")));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->CodeBnq->Text(), QStringLiteral("001"));
  // Opened through Command1, the fields show the abbreviation padded to 10 characters, unlike the
  // double-click path below.
  EXPECT_EQ(f->AbreviatBnq->text(), QStringLiteral("BNA       "));     // as stored
  // Moving the selection before OK shows that the save goes to bank 001, the one the window was
  // filled from, not to the current row.
  m().rs_Banque.setAbsolutePosition(position(QStringLiteral("002")));  // another row selected meanwhile
  f->AbreviatBnq->setText(QStringLiteral("NOUVEAU"));
  f->OKButton->click();
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QStringLiteral("|")).toStdString();
  EXPECT_EQ(abreviation(QStringLiteral("001")), QStringLiteral("NOUVEAU"));
  EXPECT_EQ(abreviation(QStringLiteral("002")), QStringLiteral("BEA       "));
  EXPECT_FALSE(m().fenetre(QStringLiteral("mod_bnq")));
}

TEST_F(BankWindows, AnotherBanksCodeIsRefusedThenAFreeCodeChangesTheBankBeingModified) {
  const int p1 = position(QStringLiteral("001"));
  mod_bnq* f = modifier(p1);
  f->CodeBnq->setText(QStringLiteral("002"));
  f->OKButton->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Cette Banque Existe Déja!")});
  // A refused code leaves the shared recordset on the row being modified.
  EXPECT_EQ(m().rs_Banque.absolutePosition(), p1);
  f->CodeBnq->setText(QStringLiteral("011"));
  f->OKButton->click();
  // The free code 011 renames the bank. Its abbreviation moves with it, and no row with code 001
  // is left.
  EXPECT_EQ(abreviation(QStringLiteral("011")), QStringLiteral("BNA       "));
  EXPECT_EQ(abreviation(QStringLiteral("002")), QStringLiteral("BEA       "));
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select count(*) from Banque where Code = '001'")).toInt(), 0);
}

// These messages are worded differently from those of the creation window. After each refusal,
// bank 001 must be unchanged.
TEST_F(BankWindows, EachRefusalOfModificationShowsItsMessage) {
  struct Cas {
    const char* nom;
    QString code, abrev, libelle, message;
  } cas[] = {
      {"two digits", QStringLiteral("12"), QStringLiteral("A"), QStringLiteral("B"), banque::kMessageCode},
      {"no abbreviation", QStringLiteral("001"), QString(), QStringLiteral("B"),
       QStringLiteral("Veuillez Saisir l'abreviation SVP!!!")},
      {"no designation", QStringLiteral("001"), QStringLiteral("A"), QStringLiteral("  "),
       QStringLiteral("Veuillez Saisir la dsignation SVP!!!")},
  };
  for (const auto& c : cas) {
    mod_bnq* f = modifier(position(QStringLiteral("001")));
    app.ui().clear();
    f->CodeBnq->setText(c.code);
    f->AbreviatBnq->setText(c.abrev);
    f->LibelleBnq->setText(c.libelle);
    f->OKButton->click();
    EXPECT_EQ(app.ui().texts(), QStringList{c.message}) << c.nom;
    EXPECT_EQ(abreviation(QStringLiteral("001")), QStringLiteral("BNA       ")) << c.nom;
  }
}

TEST_F(BankWindows, DoubleClickFillsAnOpenModificationWindowOnlyWithTrimmedTexts) {
  // With no modify window open, a double-click opens nothing.
  emit liste->DataGrid1->dblClick();
  EXPECT_FALSE(m().fenetre(QStringLiteral("mod_bnq")));  // closed: nothing opens
  mod_bnq* f = modifier(position(QStringLiteral("001")));
  m().rs_Banque.setAbsolutePosition(position(QStringLiteral("004")));
  emit liste->DataGrid1->dblClick();
  // With the window open, a double-click refills it from the current row, trimmed, so CPA has no
  // padding.
  EXPECT_EQ(f->CodeBnq->Text(), QStringLiteral("004"));
  EXPECT_EQ(f->AbreviatBnq->text(), QStringLiteral("CPA"));
  f->LibelleBnq->setText(QStringLiteral("CREDIT"));
  m().rs_Banque.setAbsolutePosition(position(QStringLiteral("001")));
  // The selection is on 001 again, yet the save updates 004, the bank the window was last filled
  // from.
  f->OKButton->click();
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select Libelle from Banque where Code = '004'")).toString(),
            QStringLiteral("CREDIT"));
  EXPECT_EQ(abreviation(QStringLiteral("001")), QStringLiteral("BNA       "));
}

TEST_F(BankWindows, DeletingEveryBankDisablesModifyAndDelete) {
  // After a No answer to the confirmation, the count is still six.
  app.ui().answer(platform::Answer::No);
  liste->suppBtn->click();
  EXPECT_EQ(app.ui().messages.value(0).text, QStringLiteral("confirmer la suppression?"));
  EXPECT_EQ(app.ui().messages.value(0).title, QStringLiteral("confirmation"));
  const int n = nombre();
  EXPECT_EQ(n, 6);
  // One more click per bank empties the table. Once no bank is left, the list disables modify and
  // delete.
  for (int i = 0; i < n; ++i) liste->suppBtn->click();
  EXPECT_EQ(nombre(), 0);
  EXPECT_FALSE(liste->Command1->isEnabled()) << app.ui().texts().join(QStringLiteral("|")).toStdString();
  EXPECT_FALSE(liste->suppBtn->isEnabled());
}

TEST_F(BankWindows, HeaderClickSortsTheSharedBanks) {
  // Emitting the header signal directly reopens the shared recordset sorted by the clicked
  // column's field. Column 1 is the abbreviation.
  liste->DataGrid1->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(m().rs_Banque.source(), QStringLiteral("select * from banque order by Abreviat"));
  m().rs_Banque.moveFirst();
  EXPECT_EQ(m().rs_Banque.field(QStringLiteral("Code")).toString(), QStringLiteral("003"));  // BADR
  EXPECT_EQ(liste->DataGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Abreviation"));
}

}  // namespace
