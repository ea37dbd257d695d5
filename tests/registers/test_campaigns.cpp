// Campaign years and periods: the year check and label against an injected
// "today", the quarter codes, the two windows, the header sort.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

#include "platform/data_grid.h"
#include "registers/campaign_rules.h"
#include "registers/frmannee.h"
#include "registers/frmperiode.h"
#include "support/started_app.h"

using testing_support::StartedApp;

namespace {

// The three warnings Verifier returns, reused by the window tests below to check what the UI
// shows.
const QString kVide = QStringLiteral("Veuillez selectionner une année à ajouter");
const QString kIncorrecte = QStringLiteral("Saisissez une année correcte.");
const QString kNonConforme = QStringLiteral(
    "Année non conforme!\r\nSaisissez une année superieure à 1997 et inferieure ou égale à l'année en cours.");

TEST(CampaignRules, YearCheckAgainstTheCurrentYear) {
  struct Cas {
    QString texte;
    QString message;
    int annee;
  } cas[] = {
      {QString(), kVide, 0},
      {QStringLiteral("abcd"), kIncorrecte, 0},
      {QStringLiteral("98"), kIncorrecte, 0},
      {QStringLiteral("20100"), kIncorrecte, 0},
      {QStringLiteral("1997"), kNonConforme, 0},
      {QStringLiteral("2027"), kNonConforme, 0},  // next year
      {QStringLiteral("1998"), QString(), 1998},
      {QStringLiteral("2026"), QString(), 2026},  // the current year
      {QStringLiteral("  2010 "), QString(), 2010},
      {QStringLiteral("2010") + QString(30, QLatin1Char(' ')), kIncorrecte, 0},  // its label would not fit
  };
  for (const auto& c : cas) {
    // The current year is passed in as 2026 rather than read from the clock. The accepted range is
    // 1998 to 2026, and annee is compared only when no message is returned.
    const auto v = campagne::Verifier(c.texte, 2026);
    EXPECT_EQ(v.message, c.message) << '"' << c.texte.toStdString() << '"';
    if (c.message.isEmpty()) {
      EXPECT_EQ(v.annee, c.annee) << c.texte.toStdString();
    }
  }
}

TEST(CampaignRules, LabelRunsFromJulyOfThePreviousYearAndKeepsTheTypedText) {
  EXPECT_EQ(campagne::Libelle(2010, QStringLiteral("2010")), QStringLiteral("du 01/07/2009 au 30/06/2010"));
  // The end of the label repeats the typed text exactly as typed, spaces included, while the start
  // is computed from the year.
  EXPECT_EQ(campagne::Libelle(2010, QStringLiteral(" 2010 ")), QStringLiteral("du 01/07/2009 au 30/06/ 2010 "));
}

TEST(CampaignRules, QuarterCodes) {
  struct Cas {
    const char* trimestre;
    QStringList codes;
  } cas[] = {
      {"T1", {"201101", "201102", "201103", "2011T1"}},
      {"T2", {"201104", "201105", "201106", "2011T2"}},
      {"T3", {"201107", "201108", "201109", "2011T3"}},
      {"T4", {"201110", "201111", "201112", "2011T4"}},
      {"T5", {}},
  };
  // Each quarter gives its three month codes as year plus two-digit month, then its own code. Any
  // other quarter name gives an empty list.
  for (const auto& c : cas)
    EXPECT_EQ(campagne::CodesTrimestre(QStringLiteral("2011"), QLatin1String(c.trimestre)), c.codes) << c.trimestre;
}

// Opens the campaign window from its menu item. A year is added by typing it into the combo box
// and clicking the add button.
struct CampaignWindow : ::testing::Test {
  StartedApp app;
  MDI_princ& m() { return app.main(); }
  frmannee* ouvrir() {
    m().item(QStringLiteral("wannee"))->trigger();
    return qobject_cast<frmannee*>(m().fenetre(QStringLiteral("frmannee")));
  }
  void ajouter(frmannee* f, const QString& texte) {
    f->cmbannee->setCurrentText(texte);
    f->cmb_add->click();
  }
  int nombre() { return app.cnx().scalar(QStringLiteral("select count(*) from annee")).toInt(); }
};

TEST_F(CampaignWindow, OpensWithSixYearsFromTodayAndDisablesItsItem) {
  // With today injected as 2015-03-01, the box offers 2015 down to 2010, newest first and with the
  // current year selected.
  app.ui().setToday(QDate(2015, 3, 1));
  frmannee* f = ouvrir();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Campagnes"));
  EXPECT_EQ(f->widthTwips(), 4380);
  ASSERT_EQ(f->cmbannee->count(), 6);
  EXPECT_EQ(f->cmbannee->itemText(0), QStringLiteral("2015"));
  EXPECT_EQ(f->cmbannee->itemText(5), QStringLiteral("2010"));
  EXPECT_EQ(f->cmbannee->currentText(), QStringLiteral("2015"));
  EXPECT_FALSE(m().item(QStringLiteral("wannee"))->isEnabled());
  // Command1 closes the window, which enables its menu item again.
  f->Command1->click();
  EXPECT_TRUE(m().item(QStringLiteral("wannee"))->isEnabled());
}

// The label is stored in the column named compagne. Adding the same year again is refused, and
// only one row is kept.
TEST_F(CampaignWindow, AddingAYearWritesItsLabelOnceAndRefusesItTwice) {
  frmannee* f = ouvrir();
  ajouter(f, QStringLiteral("2010"));
  EXPECT_TRUE(app.ui().messages.isEmpty());  // no message on success
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select compagne from annee where annee = 2010")).toString(),
            QStringLiteral("du 01/07/2009 au 30/06/2010"));
  EXPECT_EQ(f->cmbannee->currentText(), QStringLiteral("2010"));  // the box keeps its text
  ajouter(f, QStringLiteral("2010"));
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Année déja créée!")});
  EXPECT_EQ(nombre(), 1);
}

TEST_F(CampaignWindow, EachRefusalShowsItsWarning) {
  frmannee* f = ouvrir();
  const QString annees[] = {QString(), QStringLiteral("abcd"), QStringLiteral("98"), QStringLiteral("1997"),
                            QStringLiteral("2027")};
  // All five texts go through the same window, one after another. The expected list shows one
  // warning per refused text, in order.
  for (const auto& a : annees) ajouter(f, a);
  EXPECT_EQ(app.ui().texts(), (QStringList{kVide, kIncorrecte, kIncorrecte, kNonConforme, kNonConforme}));
  for (const auto& msg : app.ui().messages) {
    EXPECT_EQ(msg.icon, platform::Icon::Warning);
    EXPECT_EQ(msg.title, QStringLiteral("DECLARATIONS VELMORANT"));
  }
  EXPECT_EQ(nombre(), 0);
}

TEST_F(CampaignWindow, TheFirstCampaignEnablesDasProcessingOnlyWithAnEmployer) {
  frmannee* f = ouvrir();
  EXPECT_FALSE(m().item(QStringLiteral("wdas"))->isEnabled());
  ajouter(f, QStringLiteral("2011"));
  EXPECT_FALSE(m().item(QStringLiteral("wdas"))->isEnabled());
  // The employer row is written directly, so rs_emp must be requeried before the window can see
  // it. The check runs on the next add.
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp) values ('12345678')"));
  m().rs_emp.requery();
  ajouter(f, QStringLiteral("2012"));
  EXPECT_TRUE(m().item(QStringLiteral("wdas"))->isEnabled());
}

TEST_F(CampaignWindow, HeaderClickPutsTheSharedYearsOldestFirst) {
  frmannee* f = ouvrir();
  for (const char* a : {"2012", "2010", "2011"}) ajouter(f, QLatin1String(a));
  m().rs_annee.moveFirst();
  EXPECT_EQ(m().rs_annee.field(QStringLiteral("annee")).toInt(), 2012);  // newest first as opened
  // Section 0 is the annee column. Clicking it reopens the shared recordset in ascending order.
  f->DataGrid1->horizontalHeader()->sectionClicked(0);                   // "Annee"
  EXPECT_EQ(m().rs_annee.source(), QStringLiteral("select * from annee order by annee"));
  QStringList ordre;
  for (int i = 1; i <= m().rs_annee.recordCount(); ++i) {
    m().rs_annee.setAbsolutePosition(i);
    ordre << m().rs_annee.field(QStringLiteral("annee")).toString();
  }
  EXPECT_EQ(ordre, (QStringList{"2010", "2011", "2012"}));
  EXPECT_EQ(f->DataGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("campagne"));
  // The order stays for a later requery.
  ajouter(f, QStringLiteral("2009"));
  m().rs_annee.moveFirst();
  EXPECT_EQ(m().rs_annee.field(QStringLiteral("annee")).toInt(), 2009);
}

// Reuses the campaign fixture. The periods window has to be enabled by hand before its item can be
// triggered.
struct PeriodWindow : CampaignWindow {
  frmPeriode* ouvrirPeriodes() {
    // Disabled in the menu's design: nothing in use enables it.
    EXPECT_FALSE(m().item(QStringLiteral("wPeriode"))->isEnabled());
    m().item(QStringLiteral("wPeriode"))->setEnabled(true);
    m().item(QStringLiteral("wPeriode"))->trigger();
    return qobject_cast<frmPeriode*>(m().fenetre(QStringLiteral("frmPeriode")));
  }
  QStringList codes() {
    QStringList out;
    platform::Recordset rs;
    // Reads the Periode table in insertion order and joins Code and Etat, for example 202107 with
    // N gives 202107N.
    rs.open(QStringLiteral("select Code, Etat from Periode order by rowid"), app.cnx());
    for (int i = 1; i <= rs.recordCount(); ++i) {
      rs.setAbsolutePosition(i);
      out << rs.field(0).toString() + rs.field(1).toString();
    }
    return out;
  }
};

TEST_F(PeriodWindow, AQuarterAddsItsThreeMonthsThenItself) {
  frmPeriode* f = ouvrirPeriodes();
  ASSERT_TRUE(f);
  // The year box runs from 2026 down to 2016, eleven years, and no quarter is selected at opening.
  EXPECT_EQ(f->cmbannee->count(), 11);
  EXPECT_EQ(f->cmbannee->currentText(), QStringLiteral("2026"));
  EXPECT_EQ(f->cmbannee->itemText(10), QStringLiteral("2016"));
  EXPECT_EQ(f->CmbMois->currentIndex(), -1);
  EXPECT_FALSE(m().item(QStringLiteral("wPeriode"))->isEnabled());
  // With no quarter chosen, the first add is refused with a message.
  f->cmb_add->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez selectionner le trimestre SVP")});

  app.ui().clear();
  f->cmbannee->setCurrentText(QStringLiteral("2021"));
  f->CmbMois->setCurrentText(QStringLiteral("T3"));
  f->cmb_add->click();
  EXPECT_TRUE(app.ui().messages.isEmpty());
  // The three months are written first and then the quarter, each with state N.
  EXPECT_EQ(codes(), (QStringList{"202107N", "202108N", "202109N", "2021T3N"}));
  m().rs_periode.moveFirst();  // "Code" descending
  EXPECT_EQ(m().rs_periode.field(QStringLiteral("Code")).toString(), QStringLiteral("2021T3"));
  // Adding the same quarter again is refused, and the four rows stay as they were.
  f->cmb_add->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("la période est déja créée!")});
  EXPECT_EQ(codes().size(), 4);
  f->Command1->click();
  EXPECT_TRUE(m().item(QStringLiteral("wPeriode"))->isEnabled());
  EXPECT_TRUE(m().item(QStringLiteral("wannee"))->isEnabled());
}

// The existing 202109 row with state O makes the third insert fail. The first two months are not
// left behind, and the shared recordset still holds one row.
TEST_F(PeriodWindow, AQuarterIsAddedWholeOrNotAtAll) {
  // A month code already there (written by other means) makes the third row fail.
  app.cnx().execute(QStringLiteral("insert into Periode (Code, Etat) values ('202109', 'O')"));
  m().rs_periode.requery();
  frmPeriode* f = ouvrirPeriodes();
  f->cmbannee->setCurrentText(QStringLiteral("2021"));
  f->CmbMois->setCurrentText(QStringLiteral("T3"));
  f->cmb_add->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);  // the common error box
  EXPECT_EQ(codes(), QStringList{QStringLiteral("202109O")});
  EXPECT_EQ(m().rs_periode.recordCount(), 1);
}

TEST_F(PeriodWindow, HeaderClickSortsThePeriods) {
  frmPeriode* f = ouvrirPeriodes();
  // Section 0 sorts the shared periods by Code, ascending.
  f->DataGrid1->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(m().rs_periode.source(), QStringLiteral("select * from periode order by Code"));
}

}  // namespace
