// Import of the nationality list "Country.txt": the end of the list, the last
// line, fixed columns, a second import, a missing or unreadable file, and a
// failure that leaves nothing written.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "registers/frm_imp_nat.h"
#include "registers/nationality_import.h"
#include "support/started_app.h"

using testing_support::StartedApp;
using Etat = nationalite::Resultat::Etat;

namespace {

QString fixture(const QString& name) { return QDir(QStringLiteral(DAS_TEST_DATA)).filePath(name); }

// LireLigne cuts the line into fixed columns: the first three characters become ID and the
// following ones the label. Each field is trimmed, then cut or padded to its width (3 and 40). For
// example, " 7 " followed by 45 N gives ID "7  " and a label of exactly 40 N. An empty line still
// gives an ID of three blanks.
TEST(NationalityLine, FieldsAreTrimmedAndMadeAsLongAsTheirColumns) {
  const auto l = nationalite::LireLigne(QStringLiteral(" 7 ") + QString(45, QLatin1Char('N')));
  EXPECT_EQ(l.ID, QStringLiteral("7  "));
  EXPECT_EQ(l.Libelle, QString(40, QLatin1Char('N')));
  const auto court = nationalite::LireLigne(QStringLiteral("004ALGERIENNE  "));
  EXPECT_EQ(court.ID, QStringLiteral("004"));
  EXPECT_EQ(court.Libelle, QStringLiteral("ALGERIENNE").leftJustified(40));
  EXPECT_EQ(nationalite::LireLigne(QString()).ID, QStringLiteral("   "));
}

// Each test gets a fresh install database with every table created before the connection opens, so
// Nationalite starts empty.
struct NationalityImport : ::testing::Test {
  testing_support::TempInstall install;
  platform::Connection cnx;
  void SetUp() override {
    testing_support::createAllTables(install.dbPath());
    cnx.open(install.dbPath());
  }
  // Reads the table back in insertion order (rowid), one "ID|label" string per row. The label is
  // trimmed, so its padding to 40 does not matter, while the ID keeps its padding (for example "7
  // "). Recordset positions run from 1 to recordCount.
  QStringList rows() {
    QStringList out;
    platform::Recordset rs;
    rs.open(QStringLiteral("select ID, Libelle from Nationalite order by rowid"), cnx);
    for (int i = 1; i <= rs.recordCount(); ++i) {
      rs.setAbsolutePosition(i);
      out << rs.field(0).toString() + QLatin1Char('|') + rs.field(1).toString().trimmed();
    }
    return out;
  }
};

// Etat::Inexistant covers three cases: a missing file, an empty file and a list that stores no
// row. A byte with no defined character is still imported, as QChar 0x81, rather than failing the
// list.
TEST_F(NationalityImport, CasesOfTheList) {
  struct Cas {
    const char* fichier;
    Etat etat;
    QStringList stockees;
  } cas[] = {
      {"country_end_line.txt", Etat::Importe, {"001|AFGHANE", "004|ALGERIENNE", "005|FRANÇAISE"}},
      // The last line of the file is never stored.
      {"country_no_end_line.txt", Etat::Importe, {"001|AFGHANE", "004|ALGERIENNE"}},
      // A list that stores nothing is not a success.
      {"country_first_line_end.txt", Etat::Inexistant, {}},
      {"country_lowercase_end.txt", Etat::Importe, {"001|AFGHANE", "end|of list"}},
      {"country_long_name.txt", Etat::Importe, {"7  |" + QString(40, QLatin1Char('N'))}},
      // Blank lines are rows of their own.
      {"country_short_and_blank_lines.txt", Etat::Importe, {"1  |", "   |", "002|AB"}},
      {"country_empty.txt", Etat::Inexistant, {}},
      {"country_missing.txt", Etat::Inexistant, {}},
      {"country_undefined_byte.txt", Etat::Importe, {"001|AFGHANE", QStringLiteral("002|") + QChar(0x81) + "BAD"}},
  };
  // The table is emptied before each case because an import into a filled table returns DejaFait.
  // Whatever the outcome, r.lignes must equal the stored row count and no transaction may be left
  // open.
  for (const auto& c : cas) {
    cnx.execute(QStringLiteral("delete from Nationalite"));
    const auto r = nationalite::Importer(fixture(QLatin1String(c.fichier)), cnx);
    EXPECT_EQ(r.etat, c.etat) << c.fichier;
    EXPECT_EQ(r.lignes, c.stockees.size()) << c.fichier;
    EXPECT_EQ(rows(), c.stockees) << c.fichier;
    EXPECT_FALSE(cnx.inTransaction()) << c.fichier;
  }
}

// The path exists but cannot be opened as a file, which gives Illisible with an error text. A path
// that does not exist gives Inexistant instead.
TEST_F(NationalityImport, AnUnreadableFileSaysWhy) {
  // A folder in place of the file: it is there but cannot be read.
  QTemporaryDir dossier;
  QDir(dossier.path()).mkdir(QStringLiteral("Country.txt"));
  const auto r = nationalite::Importer(QDir(dossier.path()).filePath(QStringLiteral("Country.txt")), cnx);
  EXPECT_EQ(r.etat, Etat::Illisible);
  EXPECT_FALSE(r.erreur.isEmpty());
}

// The second import on the now filled table stores nothing, so the table still holds the three
// rows of the first import.
TEST_F(NationalityImport, AFilledTableIsNotImportedAgain) {
  ASSERT_EQ(nationalite::Importer(fixture(QStringLiteral("country_end_line.txt")), cnx).etat, Etat::Importe);
  EXPECT_EQ(nationalite::Importer(fixture(QStringLiteral("country_end_line.txt")), cnx).etat, Etat::DejaFait);
  EXPECT_EQ(rows().size(), 3);
}

// The trigger aborts the insert of ID '005', the third row of country_end_line.txt. The two rows
// already inserted must be rolled back, and the trigger's message must reach r.erreur.
TEST_F(NationalityImport, AFailedRowRollsTheWholeListBack) {
  cnx.execute(
      QStringLiteral("create trigger refus before insert on Nationalite when new.ID = '005' "
                     "begin select raise(abort, 'ligne refusée'); end"));
  const auto r = nationalite::Importer(fixture(QStringLiteral("country_end_line.txt")), cnx);
  EXPECT_EQ(r.etat, Etat::Echec);
  EXPECT_TRUE(r.erreur.contains(QStringLiteral("ligne refusée"))) << r.erreur.toStdString();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_FALSE(cnx.inTransaction());
}

// ---- The window, from the menu

struct NationalityWindow : ::testing::Test {
  StartedApp app;
  // QFile::copy does not overwrite an existing file, so any old Country.txt is removed first. An
  // empty name leaves no file at all, which stands for a missing list.
  void placer(const QString& name) {
    const QString cible = QDir(app.folder()).filePath(QStringLiteral("Country.txt"));
    QFile::remove(cible);
    if (!name.isEmpty()) {
      ASSERT_TRUE(QFile::copy(fixture(name), cible));
    }
  }
  // Opens the window from the menu and presses "Importer..." once.
  void importer() {
    // The handler is registered before the menu action fires, because the window is shown modally
    // and the handler runs on it while it is open. The tests that follow expect no FrmImpNat
    // window to remain once it returns.
    app.ui().onModal([](QWidget* w) {
      auto* f = qobject_cast<FrmImpNat*>(w);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->windowTitle(), QStringLiteral("Importation table Nationalité"));
      EXPECT_EQ(f->widthTwips(), 4300);
      EXPECT_EQ(f->heightTwips(), 1560);
      f->CmdImport->click();
      f->Command1->click();
    });
    app.main().item(QStringLiteral("wImpTabNat"))->trigger();
  }
};

TEST_F(NationalityWindow, ImportsOnceThenRefuses) {
  placer(QStringLiteral("country_end_line.txt"));
  importer();
  // The success text ends with a blank, and the comparison includes it.
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Table nationalité importée Avec Succès. ")});
  EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Information);
  EXPECT_EQ(app.ui().messages.value(0).title, QStringLiteral("DECLARATIONS VELMORANT"));
  EXPECT_EQ(app.main().rs_nat.recordCount(), 3);
  EXPECT_FALSE(app.main().fenetre(QStringLiteral("FrmImpNat")));
  EXPECT_TRUE(app.main().item(QStringLiteral("wImpTabNat"))->isEnabled());

  app.ui().clear();
  importer();
  // A second run over the filled table gives a warning, not the information box of the first run.
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("l'importation a été déja effectué")});
  EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Warning);

  // The file is opened first: missing, it is reported even over a filled table.
  app.ui().clear();
  placer(QString());
  importer();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Fichier Country Inexistant! Importation échouée!!")});
  // The three rows of the first import are untouched by the failed third run.
  EXPECT_EQ(app.main().rs_nat.recordCount(), 3);
}

// A list that stores no row gets the same message as a missing file, and rs_nat stays empty.
TEST_F(NationalityWindow, NothingStoredIsReportedAsAFailure) {
  placer(QStringLiteral("country_first_line_end.txt"));
  importer();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Fichier Country Inexistant! Importation échouée!!")});
  EXPECT_EQ(app.main().rs_nat.recordCount(), 0);
}

// An import failure shows a box with no icon whose text carries the trigger's message, and the
// whole list is rolled back.
TEST_F(NationalityWindow, AFailureShowsItsDescriptionInTheErrorBox) {
  app.cnx().execute(
      QStringLiteral("create trigger refus before insert on Nationalite when new.ID = '005' "
                     "begin select raise(abort, 'ligne refusée'); end"));
  placer(QStringLiteral("country_end_line.txt"));
  importer();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("ligne refusée")));
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select count(*) from Nationalite")).toInt(), 0);
}

TEST_F(NationalityWindow, AnUnreadableFileIsReportedAndNothingWritten) {
  // The fixture file is removed first so that a folder can take its name.
  placer(QString());
  QDir(app.folder()).mkdir(QStringLiteral("Country.txt"));
  importer();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select count(*) from Nationalite")).toInt(), 0);
}

}  // namespace
