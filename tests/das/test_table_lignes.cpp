// The DAS lines table: delivered without key, an earlier table with its key
// rebuilt once at start-up in one transaction with every row kept, the
// extension of a 10- or 11-column table, the indexes of the declaration
// queries; and the employer whose number declarations carry.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "app/mdi_princ.h"
#include "app/schema.h"
#include "das_fixture.h"
#include "platform/mask_ed_box.h"
#include "platform/vb_error.h"
#include "registers/frm_imp.h"
#include "registers/mod_emp.h"
#include "support/scripted_ui.h"
#include "support/temp_install.h"

namespace {

using testing_support::ScopedUi;
using testing_support::TempInstall;

// The older ligne_das layout, with a primary key over the five identifying columns; %1 receives
// extra column definitions, so an empty argument gives ten columns, ", Confirme char(1)" eleven
// and both extra columns twelve.
const char* const kAncienneTable =
    "create table ligne_das ( num_salarie char(12) not null, cpt_z Integer not null, num_emp char(8) not null, "
    "annee Integer not null, type_das Integer not null, sal_annuel double, nbj_travail Integer, type_dure char(1), "
    "date_es Date, type_date_es char(1)%1, PRIMARY KEY (num_salarie, cpt_z, num_emp, annee, type_das))";

// An installation whose lines table was laid out by an earlier version, with rows.
struct AncienneInstallation {
  // The temporary installation whose database the constructor rewrites and each start opens.
  TempInstall t;
  // Every table is created first, and only ligne_das is swapped for the older keyed one, so the
  // rest of the schema still matches what start-up expects.
  explicit AncienneInstallation(const QString& colonnesEnPlus) {
    testing_support::createAllTables(t.dbPath());
    platform::Connection c;
    c.open(t.dbPath());
    c.execute(QStringLiteral("drop table ligne_das"));
    c.execute(QString::fromLatin1(kAncienneTable).arg(colonnesEnPlus));
    // Five rows under the employees 850123456700 to 850123456704 (the two-digit, zero-padded
    // counter completes the twelve characters), with sal_annuel 500, 400, 300, 200 and 100 in
    // insertion order, the order sommes reads back after a rebuild.
    for (int i = 0; i < 5; ++i)
      c.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel) "
                               "values (?, 1, '12345678', 2010, 1, ?)"),
                {QStringLiteral("8501234567%1").arg(i, 2, 10, QLatin1Char('0')), 100.0 * (5 - i)});
  }
  // Runs the main window's start-up on this installation under a scripted UI and keeps the texts
  // of every box it showed.
  app::FinDemarrage demarrer() {
    ScopedUi s;
    // Set before Charger runs so that it works on this installation, and cleared afterwards so
    // nothing run later starts on this folder.
    common::setInstallFolder(t.path());
    MDI_princ m;
    const app::FinDemarrage fin = m.Charger();
    // Read while the ScopedUi is still alive, before its texts are lost.
    messages = s.ui.texts();
    common::setInstallFolder(QString());
    return fin;
  }
  // Texts shown during the last call of demarrer; each call replaces them.
  QStringList messages;
};

// Each sal_annuel goes through CStr, so 500.0 reads "500" and the list can be compared with plain
// strings.
QStringList sommes(platform::Connection& c) {
  QStringList out;
  platform::Recordset rs;
  rs.open(QStringLiteral("select sal_annuel from ligne_das"), c);
  for (int i = 0; i < rs.recordCount(); ++i) out << platform::vb::CStr(rs.valueAt(i, 0).toDouble());
  return out;
}

// Two lines that share num_salarie, cpt_z, num_emp, annee and type_das, and differ only in their
// exit and entry dates, are both accepted by a freshly installed table.
TEST(TableLignes, DeliveredWithoutKeySoAnEmployeeMayHaveTwoLines) {
  TempInstall t;
  platform::Connection c;
  c.open(t.dbPath());
  EXPECT_FALSE(app::schema::ligneDasAvecCle(c));
  const QString sql = QStringLiteral(
      "insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, date_es, type_date_es) values "
      "('850123456712', 1, '12345678', 2010, 1, ?, ?)");
  c.execute(sql, {QStringLiteral("2009-09-30"), QStringLiteral("S")});
  c.execute(sql, {QStringLiteral("2010-03-01"), QStringLiteral("E")});
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ligne_das")).toInt(), 2);
}

// The three older widths, twelve, ten and eleven columns, each get their own installation and must
// end with the same unkeyed twelve-column table.
TEST(TableLignes, AnEarlierTableIsRebuiltOnceWithEveryRow) {
  const struct {
    const char* nom;
    QString enPlus;
  } cas[] = {{"twelve columns", ", Confirme char(1), MotifDuree char(20)"},
             {"ten columns", ""},
             {"eleven columns", ", Confirme char(1)"}};
  for (const auto& k : cas) {
    AncienneInstallation a(k.enPlus);
    // Start-up must complete and show no box at all while rebuilding.
    ASSERT_EQ(a.demarrer(), app::FinDemarrage::Complet) << k.nom << a.messages.join('|').toStdString();
    EXPECT_TRUE(a.messages.isEmpty()) << k.nom;
    platform::Connection c;
    c.open(a.t.dbPath());
    EXPECT_FALSE(app::schema::ligneDasAvecCle(c)) << k.nom;
    // Whatever the starting width, the columns after the tenth are exactly Confirme and
    // MotifDuree, so the ten- and eleven-column tables got the ones they lacked.
    EXPECT_EQ(c.columnNames(QStringLiteral("ligne_das")).mid(10), QStringList({"Confirme", "MotifDuree"})) << k.nom;
    // Every row survives, in its original order.
    EXPECT_EQ(sommes(c), QStringList({"500", "400", "300", "200", "100"})) << k.nom;
    // The columns keep their types and the key columns refuse Null.
    EXPECT_EQ(c.columnType(QStringLiteral("ligne_das"), QStringLiteral("date_es")), QStringLiteral("DATE"));
    EXPECT_THROW(c.execute(QStringLiteral("insert into ligne_das (cpt_z, num_emp, annee, type_das) values "
                                          "(1, '1', 2010, 1)")),
                 platform::VbError);
    // A second line of one employee is now possible; a second start changes nothing.
    c.execute(
        QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel) "
                       "values ('850123456700', 1, '12345678', 2010, 1, 7)"));
    // The row just inserted repeats the old key of the first row, which only the unkeyed table
    // allows; a second start must then keep all six rows and rebuild nothing.
    c.close();
    ASSERT_EQ(a.demarrer(), app::FinDemarrage::Complet);
    c.open(a.t.dbPath());
    EXPECT_EQ(sommes(c), QStringList({"500", "400", "300", "200", "100", "7"})) << k.nom;
  }
}

// When the rebuild fails, start-up ends the program after a single box, and the keyed table, its
// five rows and the absence of the working table ligne_das_sans_cle all show that nothing of the
// attempt stayed.
TEST(TableLignes, AFailedRebuildLeavesTheTableAsItWas) {
  AncienneInstallation a(QStringLiteral(", Confirme char(1), MotifDuree char(20)"));
  {
    // A broken view makes the renaming, the last step, fail.
    platform::Connection c;
    c.open(a.t.dbPath());
    c.execute(QStringLiteral("create view vue_cassee as select * from table_disparue"));
  }
  // ProgrammeFini, not Complet: the failure stops the start.
  EXPECT_EQ(a.demarrer(), app::FinDemarrage::ProgrammeFini);
  ASSERT_EQ(a.messages.size(), 1);
  platform::Connection c;
  c.open(a.t.dbPath());
  EXPECT_TRUE(app::schema::ligneDasAvecCle(c));
  EXPECT_FALSE(c.tableExists(QStringLiteral("ligne_das_sans_cle")));
  EXPECT_EQ(sommes(c), QStringList({"500", "400", "300", "200", "100"}));
}

// With the same broken view on a ten-column table, the start leaves ten or twelve columns, never
// eleven, and extensionLigneDas agrees: both statements are still due at ten and none at twelve.
TEST(TableLignes, TheExtensionAddsBothColumnsOrNone) {
  AncienneInstallation a{QString()};
  {
    platform::Connection c;
    c.open(a.t.dbPath());
    c.execute(QStringLiteral("create view vue_cassee as select * from table_disparue"));
  }
  a.demarrer();
  platform::Connection c;
  c.open(a.t.dbPath());
  const int n = int(c.columnNames(QStringLiteral("ligne_das")).size());
  EXPECT_TRUE(n == 10 || n == 12) << n;
  EXPECT_EQ(app::schema::extensionLigneDas(c.columnNames(QStringLiteral("ligne_das"))).size(), n == 10 ? 2 : 0);
}

// One ALTER statement per missing column, Confirme before MotifDuree, and none once both are
// present.
TEST(TableLignes, TheExtensionStatementsFromTheColumns) {
  QStringList dix = {"num_salarie", "cpt_z",       "num_emp",   "annee",   "type_das",
                     "sal_annuel",  "nbj_travail", "type_dure", "date_es", "type_date_es"};
  EXPECT_EQ(app::schema::extensionLigneDas(dix), QStringList({"ALTER TABLE Ligne_das ADD COLUMN Confirme char(1)",
                                                              "ALTER TABLE Ligne_das ADD COLUMN MotifDuree char(20)"}));
  EXPECT_EQ(app::schema::extensionLigneDas(dix + QStringList{"Confirme"}),
            QStringList({"ALTER TABLE Ligne_das ADD COLUMN MotifDuree char(20)"}));
  EXPECT_TRUE(app::schema::extensionLigneDas(dix + QStringList{"Confirme", "MotifDuree"}).isEmpty());
}

// A started application holds each of the two indexes once, and the query by annee, num_emp and
// type_das is planned through ligne_das_declaration.
TEST(TableLignes, TheDeclarationQueriesUseTheirIndexes) {
  testing_support::StartedApp app;
  platform::Connection& c = app.cnx();
  for (const char* index : {"ligne_das_declaration", "ligne_das_salarie"})
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                       {QString::fromLatin1(index)})
                  .toInt(),
              1)
        << index;
  platform::Recordset plan;
  plan.open(QStringLiteral("explain query plan select rowid from ligne_das where annee = ? and num_emp = ? and "
                           "type_das = ?"),
            c, {2010, QStringLiteral("12345678"), 1});
  ASSERT_GT(plan.recordCount(), 0);
  // The last column of the plan's first row is SQLite's detail text, which names the index the
  // query uses.
  EXPECT_TRUE(
      plan.valueAt(0, plan.fieldNames().size() - 1).toString().contains(QStringLiteral("ligne_das_declaration")));
}

// ---- The employer's number while declarations carry it

struct NumeroEmployeur : das_fixture::DasApp {
  // Opens the employer list through the wImp menu item, moves rs_emp to absolute position 1 and
  // clicks Command1; returns the mod_emp window, or null when it did not open.
  mod_emp* modifier() {
    m().item(QStringLiteral("wImp"))->trigger();
    auto* liste = qobject_cast<Frm_imp*>(m().fenetre(QStringLiteral("Frm_imp")));
    m().rs_emp.setAbsolutePosition(1);
    liste->Command1->click();
    return qobject_cast<mod_emp*>(m().fenetre(QStringLiteral("mod_emp")));
  }
};

// One header in any of entete_das, Entete_CI or Entete_Dac is enough to refuse a new employer
// number, and the employer row keeps its old number.
TEST_F(NumeroEmployeur, RefusedWhileADeclarationCarriesIt) {
  const QString ancien = QStringLiteral("12345678"), nouveau = QStringLiteral("12345679");
  const QString refus = QStringLiteral(
      "Des déclarations (DAS, CI ou DAC) portent le numéro de cet employeur : son numéro ne peut pas être modifié.");
  const struct {
    const char* nom;
    const char* insertion;
  } cas[] = {
      {"DAS", "insert into entete_das (num_emp, annee, Type) values ('12345678', 2010, 1)"},
      {"CI", "insert into Entete_CI (N_Identifiant, N_employeur) values ('123456780000000001', '12345678')"},
      {"DAC", "insert into Entete_Dac (NumEmployeur, Periode, Type_Dac) values ('12345678', '201001', 1)"},
  };
  employeur(ancien);
  // Each case inserts its own header and afterwards empties all three header tables, so the next
  // case is refused by its own header only.
  for (const auto& k : cas) {
    cnx().execute(QString::fromLatin1(k.insertion));
    ui().clear();
    mod_emp* f = modifier();
    ASSERT_TRUE(f) << k.nom;
    f->num_empmask->setText(nouveau);
    // The key typed matches the new number through Cle_SS, so the refusal can only come from the
    // declarations.
    f->clemask->setText(Cle_SS(nouveau));
    f->OKButton->click();
    EXPECT_EQ(ui().texts(), QStringList{refus}) << k.nom;
    EXPECT_EQ(cnx().scalar(QStringLiteral("select count(*) from employeur where num_emp = ?"), {ancien}).toInt(), 1);
    // The other fields may still change.
    f->num_empmask->setText(ancien);
    f->clemask->setText(Cle_SS(ancien));
    f->OKButton->click();
    EXPECT_FALSE(m().fenetre(QStringLiteral("mod_emp"))) << k.nom << ui().texts().join('|').toStdString();
    for (const char* t : {"entete_das", "Entete_CI", "Entete_Dac"})
      cnx().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
  }
  // Without declarations the number changes.
  ui().clear();
  // With every header deleted, the same change is accepted and the employer is found under the new
  // number.
  mod_emp* f = modifier();
  f->num_empmask->setText(nouveau);
  f->clemask->setText(Cle_SS(nouveau));
  f->OKButton->click();
  EXPECT_FALSE(ui().texts().contains(refus));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select count(*) from employeur where num_emp = ?"), {nouveau}).toInt(), 1);
}

}  // namespace
