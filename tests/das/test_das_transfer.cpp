// The DAS line transfer: its refusals in order, the copy into the principal
// declaration of the destination year, and the window's states.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "das/das_transfer.h"
#include "das/frmexpdas.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "support/started_app.h"

using testing_support::StartedApp;

namespace {

// Each test gets its own started application, and SetUp seeds it. Employer 12345678 gets three
// 2023 headers, of types 1, 2 and 3, with one line each. Employer 87654321 gets no header or line.
// The years 2023, 2024 and 2025 are added.
class DasTransfer : public ::testing::Test {
 protected:
  StartedApp app;
  platform::Connection& cnx() { return app.cnx(); }

  void SetUp() override {
    cnx().execute(QStringLiteral("insert into employeur (num_emp) values ('12345678')"));
    cnx().execute(QStringLiteral("insert into employeur (num_emp) values ('87654321')"));
    for (int a : {2023, 2024, 2025})
      cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (?, 'x')"), {a});
    // 2023: lines of the principal and of two complementary declarations,
    // one employee each.
    for (int type : {1, 2, 3}) {
      // The employee numbers differ only in their last digit, which is the declaration type:
      // 850123456781 to 850123456783. The trigger in AFailingCopyCopiesNothing picks out the type
      // 3 employee this way.
      cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom) values (?, 1, 'SALARIE')"),
                    {QStringLiteral("85012345678%1").arg(type)});
      cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values ('12345678', 2023, ?)"),
                    {type});
      // The three lines differ only in employee and type_das. The copy test expects every copy to
      // come out with type_das 1 and with Confirme and MotifDuree empty, although the source holds
      // 'O' and 'Motif'.
      cnx().execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                                   "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values "
                                   "(?, 1, '12345678', 2023, ?, 1000.5, 12, 'M', '2023-03-01', 'S', 'O', 'Motif')"),
                    {QStringLiteral("85012345678%1").arg(type), type});
    }
    // The inserts above ran after the application had started, so the main window's employer and
    // year recordsets are read again. Lists filled from them then show the seeded rows.
    app.main().rs_emp.requery();
    app.main().rs_annee.requery();
  }

  // Counts the lines of one year across all employers and declaration types.
  int lignes(int annee) {
    return cnx().scalar(QStringLiteral("select count(*) from ligne_das where annee = ?"), {annee}).toInt();
  }
};

// Each step removes the cause of the previous refusal, so the sequence shows which check verifier
// meets first: missing destination, same year, no header, no principal header, then existing
// lines.
TEST_F(DasTransfer, RefusalsInTheirOrder) {
  using das_transfert::Refus;
  const QString emp = QStringLiteral("12345678");
  EXPECT_EQ(das_transfert::verifier(cnx(), emp, 0, -1, 0), Refus::DestinationManquante);
  EXPECT_EQ(das_transfert::verifier(cnx(), emp, 1, 1, 2023), Refus::MemeAnnee);
  // 2025 has no header at all yet.
  EXPECT_EQ(das_transfert::verifier(cnx(), emp, 2, 0, 2025), Refus::SansEntete);
  // Only a complementary header: refused, and the message names the year.
  cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values ('12345678', 2025, 2)"));
  // Only a type 2 header exists in 2025. The refusal message puts the year into its text.
  EXPECT_EQ(das_transfert::verifier(cnx(), emp, 2, 0, 2025), Refus::NonPrincipale);
  EXPECT_EQ(
      das_transfert::message(Refus::NonPrincipale, 2025).texte,
      QStringLiteral("Erreur, Exportation données impossible, entête das de la campage  :  2025,   non principale !!"));
  // The principal header found although a complementary one comes first.
  cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values ('12345678', 2025, 1)"));
  // The type 2 header was inserted before the type 1 one, so Aucun shows the lookup searches for
  // the principal header instead of taking the first row.
  EXPECT_EQ(das_transfert::verifier(cnx(), emp, 2, 0, 2025), Refus::Aucun);
  // Lines of a complementary declaration in the destination: refused.
  cnx().execute(
      QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das) values "
                     "('850000000000', 1, '12345678', 2025, 2)"));
  // A single line of type 2 in the destination is enough to refuse. The check counts lines
  // whatever their declaration type.
  EXPECT_EQ(das_transfert::verifier(cnx(), emp, 2, 0, 2025), Refus::LignesExistantes);
  // message gives a title as well as a text; this refusal has its own title.
  const auto m = das_transfert::message(Refus::LignesExistantes, 2025);
  EXPECT_EQ(m.texte, QStringLiteral(" Existence de Lignes DAS  pour cette campagne, transfert non effectué !"));
  EXPECT_EQ(m.titre, QStringLiteral("Controle transfert"));
}

// copier reads the recordset opened with requeteLignes for year 2023 and the employer. It writes
// into the destination year 2024 and returns the number of lines written.
TEST_F(DasTransfer, EveryLineBecomesALineOfThePrincipalDeclaration) {
  platform::Recordset source;
  source.openWhole(das_transfert::requeteLignes(), cnx(), {2023, QStringLiteral("12345678")});
  // All three source lines, of types 1, 2 and 3, become type 1 lines in 2024. Salary, days,
  // duration kind, date and date kind are kept.
  EXPECT_EQ(das_transfert::copier(cnx(), source, 2024, {}), 3);
  EXPECT_EQ(
      cnx().scalar(QStringLiteral("select group_concat(type_das || '|' || sal_annuel || '|' || nbj_travail || '|' "
                                  "|| type_dure || '|' || date_es || '|' || type_date_es || '|' || "
                                  "ifnull(Confirme, '') || ifnull(MotifDuree, ''), ';') from ligne_das where "
                                  "annee = 2024")),
      QStringLiteral("1|1000.5|12|M|2023-03-01|S|;1|1000.5|12|M|2023-03-01|S|;1|1000.5|12|M|2023-03-01|S|"));
  // The source year keeps its three lines: copier copies and does not move.
  EXPECT_EQ(lignes(2023), 3);
}

// The trigger aborts only the insert of the type 3 employee's line into 2024, so the copy fails
// partway.
TEST_F(DasTransfer, AFailingCopyCopiesNothing) {
  cnx().execute(
      QStringLiteral("create trigger refus before insert on ligne_das when new.annee = 2024 and "
                     "new.num_salarie = '850123456783' begin select raise(abort, 'refusée'); end"));
  platform::Recordset source;
  source.openWhole(das_transfert::requeteLignes(), cnx(), {2023, QStringLiteral("12345678")});
  // copier lets the failure out as an exception. No line is left in 2024 and no transaction stays
  // open, so any line written before the failure was rolled back.
  EXPECT_THROW(das_transfert::copier(cnx(), source, 2024, {}), std::exception);
  EXPECT_EQ(lignes(2024), 0);
  EXPECT_FALSE(cnx().inTransaction());
}

// Walks one window through opening from the menu, choice, display, refusals, a transfer, a second
// transfer on the closed source, cancel and close.
TEST_F(DasTransfer, TheWindowShowsCopiesAndGoesBack) {
  // 2024 gets a principal header, so the transfer to 2024 later passes the header checks.
  cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values ('12345678', 2024, 1)"));
  app.main().item(QStringLiteral("wTransfLgDas"))->trigger();
  auto* f = qobject_cast<frmexpdas*>(app.main().fenetre(QStringLiteral("frmexpdas")));
  ASSERT_NE(f, nullptr);
  // The menu item stays disabled while the window is open; the last lines of the test see it
  // enabled again after closing.
  EXPECT_FALSE(app.main().item(QStringLiteral("wTransfLgDas"))->isEnabled());
  EXPECT_EQ(f->cmbannee->count(), 3);
  // CmdAfficher needs both an employer and a year, so choosing only the employer leaves it
  // disabled.
  EXPECT_FALSE(f->CmdAfficher->isEnabled());
  f->cmbemp->setCurrentIndex(f->cmbemp->findText(QStringLiteral("87654321")));
  EXPECT_FALSE(f->CmdAfficher->isEnabled());
  f->cmbannee->setCurrentIndex(f->cmbannee->findText(QStringLiteral("2023")));
  EXPECT_TRUE(f->CmdAfficher->isEnabled());

  // An employer without lines: an empty grid, the choices stay open.
  f->CmdAfficher->click();
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 0);
  // With no rows shown, the transfer stays disabled and the employer choice stays open. The close
  // button already reads "Annuler".
  EXPECT_FALSE(f->cmdTransf->isEnabled());
  EXPECT_TRUE(f->cmbemp->isEnabled());
  EXPECT_EQ(f->Command1->text(), QStringLiteral("Annuler"));

  f->cmbemp->setCurrentIndex(f->cmbemp->findText(QStringLiteral("12345678")));
  // Showing the employer's lines locks the choice: employer list and CmdAfficher are disabled, and
  // the transfer is enabled.
  f->CmdAfficher->click();
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 3);
  EXPECT_EQ(f->DataGrid2->columnField(0), QStringLiteral("num_salarie"));
  EXPECT_TRUE(f->cmdTransf->isEnabled());
  EXPECT_FALSE(f->cmbemp->isEnabled());
  EXPECT_FALSE(f->CmdAfficher->isEnabled());

  // No destination, then the same year: refused before any query.
  f->cmdTransf->click();
  // The destination gets the same index as the source year. The first click, with no destination,
  // gave an Information message; this click gives the same-year message.
  f->CmbAnneeDest->setCurrentIndex(f->cmbannee->currentIndex());
  f->cmdTransf->click();
  ASSERT_EQ(app.ui().messages.size(), 2);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
  EXPECT_EQ(app.ui().messages[1].text,
            QStringLiteral("Transfert impossible, l'année source doit être différente de la destination"));

  app.ui().clear();
  f->CmbAnneeDest->setCurrentIndex(f->CmbAnneeDest->findText(QStringLiteral("2024")));
  f->cmdTransf->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Transfert effectué avec succés ")});
  EXPECT_EQ(lignes(2024), 3);
  // The source list is closed; the main window's list of lines is not the window's.
  EXPECT_EQ(f->DataGrid2->dataSource(), nullptr);
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 0);

  // A second transfer without showing the lines again: the source list is closed.
  app.ui().clear();
  // 2025 gets a principal header, so the refusal below comes from the closed source list. It gives
  // one message with no icon, and no line is written.
  cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values ('12345678', 2025, 1)"));
  f->CmbAnneeDest->setCurrentIndex(f->CmbAnneeDest->findText(QStringLiteral("2025")));
  f->cmdTransf->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(lignes(2025), 0);

  // "Annuler": back to the choice, an empty grid; then the destination's lines.
  f->Command1->click();
  // After "Annuler" the button reads "Fermer" and the employer choice is open again. The
  // destination list is disabled and unselected.
  EXPECT_EQ(f->Command1->text(), QStringLiteral("Fermer"));
  EXPECT_TRUE(f->cmbemp->isEnabled());
  EXPECT_FALSE(f->CmbAnneeDest->isEnabled());
  EXPECT_EQ(f->CmbAnneeDest->currentIndex(), -1);
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 0);
  // Showing 2024 now lists the three lines copied there.
  f->cmbannee->setCurrentIndex(f->cmbannee->findText(QStringLiteral("2024")));
  f->CmdAfficher->click();
  EXPECT_EQ(f->DataGrid2->model()->rowCount(), 3);

  f->Command1->click();  // Annuler
  f->Command1->click();  // Fermer
  EXPECT_TRUE(f->isUnloaded());
  EXPECT_TRUE(app.main().item(QStringLiteral("wTransfLgDas"))->isEnabled());
}

// The employer table is emptied and rs_emp read again, so the menu sees no employer. It shows its
// refusal and opens no window.
TEST_F(DasTransfer, TheMenuRefusesWithoutEmployers) {
  cnx().execute(QStringLiteral("delete from employeur"));
  app.main().rs_emp.requery();
  app.main().item(QStringLiteral("wTransfLgDas"))->trigger();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("table employeur vide !!!!, opération non autorisée ")});
  EXPECT_EQ(app.main().fenetre(QStringLiteral("frmexpdas")), nullptr);
}

}  // namespace
