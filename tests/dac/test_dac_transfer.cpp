// The DAC line transfer: the menu item, the display of the source lines, the
// refusals in their order, the copy in one transaction and the end of the
// program after it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "common/transfer_window.h"
#include "dac/frmexpdac.h"
#include "dac/transfert_dac.h"
#include "platform/data_grid.h"
#include "support/db_snapshot.h"
#include "support/started_app.h"
#include "tests/dac/dac_rows.h"

namespace rows = dac_rows;

namespace {

class TransfertDac : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Connection& cnx = app.cnx();
    rows::ajouterEmployeur(cnx, QStringLiteral("12345678"));
    rows::ajouterEmployeur(cnx, QStringLiteral("87654321"));
    // Newest first in the lists: 2024T2, 202402, 202401.
    for (const char* p : {"202401", "202402", "2024T2"}) rows::ajouterPeriode(cnx, QString::fromLatin1(p));
    rows::Entete e;
    e.periode = QStringLiteral("202401");
    rows::ajouterEntete(cnx, e);
    // Two employees, a line each.
    for (const char* num : {"851234000111", "851234000222"}) {
      rows::Salarie s;
      s.num = QString::fromLatin1(num);
      rows::ajouterSalarie(cnx, s);
    }
    rows::Ligne l;
    l.periode = QStringLiteral("202401");
    l.num = QStringLiteral("851234000111");
    l.employeur = QStringLiteral("12345678    ");  // blanks up to the column's width
    rows::ajouterLigne(cnx, l);
    l.num = QStringLiteral("851234000222");
    l.type = 2;
    l.employeur = QStringLiteral("12345678");
    l.dateES = QVariant();
    l.assiette = 1250.75;
    rows::ajouterLigne(cnx, l);
    app.main().rs_emp.requery();
    app.main().rs_periode.requery();
  }

  frmexpdac* ouvrir() {
    app.main().item(QStringLiteral("wTransLgDac"))->trigger();
    return qobject_cast<frmexpdac*>(app.main().fenetre(QStringLiteral("frmexpdac")));
  }
  void entete(const QString& periode, int type, const QString& emp = QStringLiteral("12345678")) {
    rows::Entete e;
    e.employeur = emp;
    e.periode = periode;
    e.type = type;
    rows::ajouterEntete(app.cnx(), e);
  }
  int lignes(const QString& periode) {
    return app.cnx().scalar(QStringLiteral("select count(*) from Ligne_Dac where Periode = ?"), {periode}).toInt();
  }
  // Employer 12345678, source 202401, shown.
  void afficher(frmexpdac* f) {
    f->cmbemp->setCurrentIndex(0);
    f->CmbPeriode->setCurrentIndex(2);
    f->CmdAfficher->click();
  }

  testing_support::StartedApp app;
};

TEST_F(TransfertDac, MenuOpensTheWindowAndSwitchesBothTransferItems) {
  frmexpdac* f = ouvrir();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Transfert Lignes DAC"));
  EXPECT_TRUE(f->isMdiChild());
  EXPECT_EQ(f->widthTwips(), 8370);
  EXPECT_EQ(f->heightTwips(), 6700);
  EXPECT_FALSE(app.main().item(QStringLiteral("wTransLgDac"))->isEnabled());
  EXPECT_FALSE(app.main().item(QStringLiteral("wTransfLgDas"))->isEnabled());
  EXPECT_EQ(f->CmbPeriode->count(), 3);
  EXPECT_EQ(f->CmbPeriode->itemText(0), QStringLiteral("2024T2"));
  EXPECT_EQ(f->CmbPeriodeDest->count(), 3);
  EXPECT_EQ(f->cmbemp->count(), 2);
  EXPECT_EQ(f->Command1->text(), QStringLiteral("Fermer"));
  // "Afficher détail DAC" waits for both choices.
  EXPECT_FALSE(f->CmdAfficher->isEnabled());
  f->cmbemp->setCurrentIndex(0);
  EXPECT_FALSE(f->CmdAfficher->isEnabled());
  f->CmbPeriode->setCurrentIndex(1);
  EXPECT_TRUE(f->CmdAfficher->isEnabled());
  f->Command1->click();
  EXPECT_TRUE(f->isUnloaded());
  EXPECT_TRUE(app.main().item(QStringLiteral("wTransLgDac"))->isEnabled());
  EXPECT_TRUE(app.main().item(QStringLiteral("wTransfLgDas"))->isEnabled());

  // Without any employer the menu refuses and opens nothing.
  app.cnx().execute(QStringLiteral("delete from employeur"));
  app.main().rs_emp.requery();
  app.main().item(QStringLiteral("wTransLgDac"))->trigger();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("table employeur vide !!!!, opération non autorisée ")});
  EXPECT_FALSE(app.main().fenetre(QStringLiteral("frmexpdac")));
  EXPECT_TRUE(app.main().item(QStringLiteral("wTransLgDac"))->isEnabled());
}

TEST_F(TransfertDac, ShowingTheSourceLinesAndCancelling) {
  frmexpdac* f = ouvrir();
  // A period without lines.
  f->cmbemp->setCurrentIndex(0);
  f->CmbPeriode->setCurrentIndex(0);
  f->CmdAfficher->click();
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 0);
  EXPECT_FALSE(f->cmdTransf->isEnabled());
  EXPECT_FALSE(f->CmbPeriodeDest->isEnabled());
  EXPECT_TRUE(f->CmbPeriode->isEnabled());
  EXPECT_EQ(f->Command1->text(), QStringLiteral("Annuler"));
  // The lines of every number, employer compared without its blanks.
  f->CmbPeriode->setCurrentIndex(2);
  f->CmdAfficher->click();
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 2);
  EXPECT_EQ(f->DataGrid2->columnCount(), 10);
  EXPECT_TRUE(f->cmdTransf->isEnabled());
  EXPECT_TRUE(f->CmbPeriodeDest->isEnabled());
  EXPECT_FALSE(f->cmbemp->isEnabled());
  EXPECT_FALSE(f->CmbPeriode->isEnabled());
  EXPECT_FALSE(f->CmdAfficher->isEnabled());
  f->CmbPeriodeDest->setCurrentIndex(0);
  f->Command1->click();
  EXPECT_EQ(f->Command1->text(), QStringLiteral("Fermer"));
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 0);
  EXPECT_TRUE(f->cmbemp->isEnabled());
  EXPECT_TRUE(f->CmdAfficher->isEnabled());
  EXPECT_FALSE(f->cmdTransf->isEnabled());
  EXPECT_EQ(f->CmbPeriodeDest->currentIndex(), -1);
  EXPECT_FALSE(f->CmbPeriodeDest->isEnabled());
  EXPECT_FALSE(f->isUnloaded());
}

TEST_F(TransfertDac, RefusalsComeInTheirOrderAndWriteNothing) {
  frmexpdac* f = ouvrir();
  afficher(f);
  struct Attendu {
    QString texte;
    platform::Icon icone;
    QString titre;
  };
  auto essayer = [&](int destination) {
    app.ui().clear();
    f->CmbPeriodeDest->setCurrentIndex(destination);
    f->cmdTransf->click();
    EXPECT_EQ(app.ui().messages.size(), 1);
    return app.ui().messages.value(0);
  };
  const QString app_ = QStringLiteral("DECLARATIONS VELMORANT");
  auto verifier = [&](const testing_support::ShownMessage& m, const Attendu& a) {
    EXPECT_EQ(m.text, a.texte);
    EXPECT_EQ(m.icon, a.icone);
    EXPECT_EQ(m.title, a.titre);
  };
  verifier(essayer(-1),
           {QStringLiteral("Veuillez selectionner la période de déstination SVP"), platform::Icon::Information, app_});
  verifier(essayer(2), {QStringLiteral("Transfert impossible, période source doit être différente de la destination"),
                        platform::Icon::Warning, app_});
  verifier(essayer(1), {QStringLiteral("Veuillez enregistrer l'entête DAC en premier, avant d'effectuer le transfert "
                                       "des écritures !"),
                        platform::Icon::Warning, app_});
  // Another employer's principal header does not count.
  entete(QStringLiteral("202402"), 1, QStringLiteral("87654321"));
  entete(QStringLiteral("202402"), 2);
  verifier(essayer(1),
           {QStringLiteral("Erreur, Exportation données impossible, entête DAC  :  202402,   non principale !!"),
            platform::Icon::Warning, app_});
  // A line of a complementary declaration of the employer in the destination.
  entete(QStringLiteral("202402"), 1);
  rows::Ligne l;
  l.periode = QStringLiteral("202402");
  l.type = 2;
  l.num = QStringLiteral("999999999999");
  rows::ajouterLigne(app.cnx(), l);
  verifier(essayer(1), {QStringLiteral(" Existence de Lignes DAC  pour cette periode, transfert non effectué !"),
                        platform::Icon::Warning, QStringLiteral("Controle transfert DAC")});
  EXPECT_EQ(lignes(QStringLiteral("202402")), 1);
  EXPECT_FALSE(app.ui().programEnded());
  // A refusal leaves the controls as they were.
  EXPECT_TRUE(f->cmdTransf->isEnabled());
  EXPECT_EQ(f->Command1->text(), QStringLiteral("Annuler"));
}

TEST_F(TransfertDac, CopiesEveryLineThenEndsTheProgram) {
  entete(QStringLiteral("2024T2"), 1);
  frmexpdac* f = ouvrir();
  afficher(f);
  f->CmbPeriodeDest->setCurrentIndex(0);
  f->cmdTransf->click();
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("Transfert effectué avec succès, veuillez redemarrer l'application SVP")});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
  EXPECT_TRUE(app.ui().programEnded());
  EXPECT_EQ(f->DataGrid2->dataSource(), nullptr);  // the source list closed
  platform::Recordset rs;
  rs.open(QStringLiteral("select * from Ligne_Dac where Periode = '2024T2' order by NumSalarie"), app.cnx());
  ASSERT_EQ(rs.recordCount(), 2);
  rs.moveFirst();
  EXPECT_EQ(rs.field(QStringLiteral("NumEmployeur")).toString(), QStringLiteral("12345678"));
  EXPECT_EQ(rs.field(QStringLiteral("Type_Dac")).toInt(), 1);
  EXPECT_EQ(rs.field(QStringLiteral("Date_ES")).toDate(), QDate(2023, 5, 2));
  rs.moveNext();
  EXPECT_EQ(rs.field(QStringLiteral("Type_Dac")).toInt(), 2);  // the source's number, unchanged
  EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("Assiette")).toDouble(), 1250.75);
  EXPECT_FALSE(rs.field(QStringLiteral("Date_ES")).isValid());
  // The source lines and every header stay as they were.
  EXPECT_EQ(lignes(QStringLiteral("202401")), 2);
  EXPECT_TRUE(
      app.cnx().scalar(QStringLiteral("select Assiette_Calc from Entete_Dac where Periode = '2024T2'")).isNull());
}

TEST_F(TransfertDac, AFailedCopyLeavesNoLine) {
  // Two source lines of one employee and one number that differ only by the
  // blanks of their employer number collide once the blanks are gone.
  app.cnx().execute(QStringLiteral("update Ligne_Dac set NumSalarie = '851234000111', Type_dac = 1"));
  entete(QStringLiteral("2024T2"), 1);
  frmexpdac* f = ouvrir();
  afficher(f);
  f->CmbPeriodeDest->setCurrentIndex(0);
  f->cmdTransf->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);  // the common error box
  EXPECT_FALSE(app.ui().programEnded());
  EXPECT_EQ(lignes(QStringLiteral("2024T2")), 0);
  // The source lines are still shown, as they are.
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 2);
  EXPECT_FALSE(f->isUnloaded());
}

// "Annuler" of the progress window in the middle of the copy: one box says
// so, no line is written, the source lines are still shown for another try.
TEST_F(TransfertDac, AStopInTheMiddleOfTheCopyLeavesNoLine) {
  app.cnx().beginTrans();
  for (int i = 0; i < 600; ++i) {
    rows::Salarie s;
    s.num = QStringLiteral("86%1").arg(i, 10, 10, QLatin1Char('0'));
    rows::ajouterSalarie(app.cnx(), s);
    rows::Ligne l;
    l.periode = QStringLiteral("202401");
    l.num = s.num;
    rows::ajouterLigne(app.cnx(), l);
  }
  app.cnx().commitTrans();
  entete(QStringLiteral("2024T2"), 1);
  frmexpdac* f = ouvrir();
  afficher(f);
  f->CmbPeriodeDest->setCurrentIndex(0);
  const QString avant = testing_support::contenuBase(app.cnx().path());
  // The steps: the lines checked (256, 512), then copied (256, 512).
  app.ui().stopProgressAt(4);
  f->cmdTransf->click();
  ASSERT_TRUE(app.ui().progressStopped);
  EXPECT_EQ(app.ui().progressTexts.last(), QStringLiteral("Transfert des lignes : 512 sur 602"));
  EXPECT_EQ(app.ui().texts(), QStringList{common::kTransfertArrete});
  EXPECT_FALSE(app.ui().programEnded());
  EXPECT_EQ(testing_support::contenuBase(app.cnx().path()), avant);
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 602);
  EXPECT_TRUE(f->cmdTransf->isEnabled());
}

}  // namespace
