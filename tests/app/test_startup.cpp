// The start-up on databases of every age, the reference files, the menu's
// initial state and the closing of the main window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <functional>

#include "app/install.h"
#include "app/mdi_princ.h"
#include "app/reference_files.h"
#include "common/export_file.h"
#include "common/main1.h"
#include "platform/database.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/damaged_page.h"
#include "support/scripted_ui.h"
#include "support/started_app.h"
#include "support/temp_install.h"

using app::FinDemarrage;
using testing_support::ScopedUi;
using testing_support::TempInstall;

namespace {

// The outcome of one start: the value Charger returns, the text of every box shown, whether the
// scripted interface recorded the end of the program, and the boxes themselves with their icon,
// buttons and title.
struct Start {
  FinDemarrage fin;
  QStringList messages;
  bool ended;
  QList<testing_support::ShownMessage> boxes;
};

// One start of the program on the installation folder, as a user would run it.
Start startOnce(const QString& folder, std::function<void(MDI_princ&)> inspect = {}) {
  // The scripted interface is declared before the window, so it is destroyed after it and still
  // records any box the window shows while it closes.
  ScopedUi s;
  // The folder must be set before the window is built, because the window's constructor and
  // Charger read the installation from it.
  common::setInstallFolder(folder);
  MDI_princ m;
  // Only the outcome is taken inside the initializer. The boxes are read after Charger returns, so
  // they hold everything that start showed.
  Start r{m.Charger(), {}, false, {}};
  r.messages = s.ui.texts();
  r.boxes = s.ui.messages;
  r.ended = s.ui.programEnded();
  // The inspection runs while the window is still alive, so it sees the recordsets and menu items
  // exactly as that start left them.
  if (inspect) inspect(m);
  // Clearing the folder keeps the next start, or the next test, from inheriting this installation.
  common::setInstallFolder(QString());
  return r;
}

// The one box of a start: the given icon, OK only, the application title.
bool isBox(const Start& s, platform::Icon icon) {
  // True only when exactly one box was shown. A start that shows a second box fails even if its
  // first box matches.
  return s.boxes.size() == 1 && s.boxes[0].icon == icon && s.boxes[0].buttons == platform::Buttons::Ok &&
         s.boxes[0].title == QStringLiteral("DECLARATIONS VELMORANT");
}

// Opens its own connection on each call, so it reads what the start committed. It returns -1 when
// the table does not exist, which lets a test tell a missing table from an empty one.
int count(const TempInstall& t, const QString& table) {
  platform::Connection c;
  c.open(t.dbPath());
  return c.tableExists(table) ? c.scalar("select count(*) from " + table).toInt() : -1;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // Truncate makes shorter contents fully replace a longer file. A failed open ends only this
  // helper, and the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A database as installed is brought up one table per start. Each of the first nine starts creates
// one thing, asks for another start and ends the program. Only the tenth start completes.
TEST(StartupTest, DeliveredDatabaseNeedsTenStarts) {
  TempInstall t;
  const QStringList expected = {
      "tables EnteteCI et Detail_Ci crées, Veuillez relancer une seconde fois l'application, SVP",
      "table Période crée, Veuillez relancer une seconde fois l'application, SVP",
      "tables Entete Dac et Ligne_Dac crées, Veuillez relancer une seconde fois l'application, SVP",
      "table Nationalité crée, Veuillez relancer une seconde fois l'application, SVP",
      "table Banque crée, Veuillez relancer une seconde fois l'application, SVP",
      "table communes crée, Veuillez relancer une seconde fois l'application, SVP",
      "tables Control fichier crée, Veuillez relancer une seconde fois l'application, SVP",
      "table Wilaya crée, Veuillez relancer une seconde fois l'application, SVP",
      "table Métiers du ZUNK crée, Veuillez relancer une seconde fois l'application, SVP",
  };
  // The list of expected texts gives the order of the steps. Start i must show exactly the i-th
  // text in one Information box, and the program must end.
  for (int i = 0; i < 9; ++i) {
    Start s = startOnce(t.path());
    EXPECT_EQ(s.fin, FinDemarrage::ProgrammeFini) << i;
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.messages, QStringList{expected[i]}) << "start " << i + 1;
    EXPECT_TRUE(isBox(s, platform::Icon::Information)) << "start " << i + 1;
    // The sixth start fills the banks, the seventh the communes, the ninth the wilayas.
    if (i + 1 == 6) {
      // Six banks, sixteen communes and ten wilayas are the row counts of the reference files that
      // the temporary installation provides.
      EXPECT_EQ(count(t, "Banque"), 6);
    }
    if (i + 1 == 7) {
      EXPECT_EQ(count(t, "Commune"), 16);
    }
    if (i + 1 == 9) {
      EXPECT_EQ(count(t, "Wilaya"), 10);
    }
  }
  // No trades have been loaded after the ninth start. That start only created the trades table.
  EXPECT_EQ(count(t, "Metiers_ZUNK"), 0);
  // The tenth start opens the trades and completes. There is no campaign year and no employer, so
  // the DAS item stays disabled.
  Start tenth = startOnce(t.path(), [](MDI_princ& m) {
    EXPECT_TRUE(m.rs_Metiers_ZUNK.isOpen());
    EXPECT_FALSE(m.item("wdas")->isEnabled());  // no campaign year, no employer
    // FeuillePrincipale is the global that points to the main window, and it must point to this
    // one.
    EXPECT_EQ(FeuillePrincipale, &m);
    // The shared command object exists but has no active connection after a complete start.
    EXPECT_TRUE(m.cmd && !m.cmd->ActiveConnection);
  });
  EXPECT_EQ(tenth.fin, FinDemarrage::Complet);
  EXPECT_TRUE(tenth.messages.isEmpty());
  // The tenth start fills the trades table with its twelve rows.
  EXPECT_EQ(count(t, "Metiers_ZUNK"), 12);
  // An eleventh start has nothing left to create and completes at once.
  EXPECT_EQ(startOnce(t.path()).fin, FinDemarrage::Complet);
}

// A database whose salarie table has its first n columns of the current 29.
class MigrationTest : public ::testing::TestWithParam<int> {};

// The salarie table is rebuilt with only its first n columns, then the start must add the missing
// ones. ligne_das is rebuilt with its ten older columns so the start also has to extend it.
TEST_P(MigrationTest, BringsTheEmployeeTableTo29Columns) {
  const int n = GetParam();
  TempInstall t;
  QStringList all;
  {
    platform::Connection c;
    c.open(t.dbPath());
    // The installed table gives the 29 names in order. The rebuilt table takes its first n names
    // from this list.
    all = c.columnNames("salarie");
    ASSERT_EQ(all.size(), 29);
    c.execute("drop table salarie");
    QStringList cols;
    // The first two columns are char(12) not null and the others char(40). For example, n = 17
    // gives two key columns and fifteen text columns.
    for (int i = 0; i < n; ++i) cols << all[i] + (i < 2 ? " char(12) not null" : " char(40)");
    c.execute("create table salarie (" + cols.join(',') + ")");
    c.execute("drop table ligne_das");
    c.execute(
        "create table ligne_das (num_salarie char(12), cpt_z Integer, num_emp char(8), annee Integer, "
        "type_das Integer, sal_annuel double, nbj_travail Integer, type_dure char(1), date_es Date, "
        "type_date_es char(1))");
  }
  Start s = startOnce(t.path(), [&](MDI_princ& m) {
    // For 23 columns the start stops before the window's employee recordset is checked, so its
    // field list is compared only for the other counts.
    if (n != 23) {
      EXPECT_EQ(m.rs_sal.fieldNames(), all);
    }
  });
  platform::Connection c;
  c.open(t.dbPath());
  // 23 columns is refused with "Format fichier incorrecte !" in one Critical box, and the program
  // ends. Neither table is touched: salarie keeps 23 columns and ligne_das keeps 10.
  if (n == 23) {
    EXPECT_EQ(s.messages, QStringList{"Format fichier incorrecte !"});
    EXPECT_TRUE(isBox(s, platform::Icon::Critical));
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(c.columnNames("salarie").size(), 23);
    EXPECT_EQ(c.columnNames("ligne_das").size(), 10);  // stopped before the lines
  } else {
    // Every other count is brought to all 29 columns in their installed order. ligne_das gains
    // Confirme and MotifDuree after its ten columns.
    EXPECT_EQ(c.columnNames("salarie"), all);
    EXPECT_EQ(c.columnNames("ligne_das").mid(10), QStringList({"Confirme", "MotifDuree"}));
  }
}

// Each count runs as its own test, named for example "Colonnes17". The value 29 checks that a
// table that is already complete is left as it is.
INSTANTIATE_TEST_SUITE_P(ColumnCounts, MigrationTest, ::testing::Values(17, 18, 22, 28, 29, 23),
                         [](const ::testing::TestParamInfo<int>& i) { return "Colonnes" + std::to_string(i.param); });

// A file that is there but cannot be used is told as the engine says it,
// in one box; "introuvable" only when there is no file.
TEST(StartupTest, UnusableDatabaseEndsWithTheEngineText) {
  // A database file that is present but unusable must show the engine's own text in one box, not
  // the text for a file that cannot be found.
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  // The empty loop body is intended. Up to twelve starts run until one completes, so every
  // creating start is done before the file is damaged.
  for (int i = 0; i < 12 && startOnce(t.path()).fin != FinDemarrage::Complet; ++i) {
  }
  QFile f(t.dbPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The good bytes are kept so that each damage case, and the lock case after them, starts again
  // from a working database.
  const QByteArray bonne = f.readAll();
  f.close();
  const QString introuvable = QStringLiteral("Source de données inaccéssible ou introuvable");

  const struct {
    const char* nom;
    std::function<void()> panne;
    const char* texte;
  } cas[] = {
      {"pas_une_base", [&] { writeFile(t.dbPath(), QByteArray(2048, 'x')); }, "n'est pas une base de données"},
      // The first page past its header (the list of the tables) overwritten.
      {"premiere_page_endommagee",
       [&] {
         QByteArray b = bonne;
         // Writes 3000 bytes of 0xFF from offset 100 and leaves the first 100 bytes as they were.
         b.replace(100, 3000, QByteArray(3000, char(0xFF)));
         writeFile(t.dbPath(), b);
       },
       "est endommagée"},
  };
  for (const auto& c : cas) {
    c.panne();
    Start s = startOnce(t.path());
    EXPECT_EQ(s.fin, FinDemarrage::ProgrammeFini) << c.nom;
    // The joined messages are printed when the count is wrong, so the failure shows every text
    // that was shown.
    ASSERT_EQ(s.messages.size(), 1) << c.nom << ": " << s.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s.messages[0].contains(QString::fromUtf8(c.texte))) << c.nom << ": " << s.messages[0].toStdString();
    EXPECT_FALSE(s.messages[0].contains(QStringLiteral("introuvable"))) << c.nom;
    EXPECT_TRUE(s.ended) << c.nom;
    // The good file is put back before the next case damages it in its own way.
    writeFile(t.dbPath(), bonne);
  }

  // Another copy holds the file for a long import: "try again in a moment".
  {
    platform::Connection autre;
    autre.open(t.dbPath());
    // The exclusive transaction holds the lock for the whole start, and the rollback releases it
    // only after startOnce has returned.
    autre.execute(QStringLiteral("begin exclusive"));
    Start s = startOnce(t.path());
    autre.execute(QStringLiteral("rollback"));
    EXPECT_EQ(s.fin, FinDemarrage::ProgrammeFini);
    ASSERT_EQ(s.messages.size(), 1) << s.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s.messages[0].contains(QStringLiteral("réessayez dans quelques instants")))
        << s.messages[0].toStdString();
    // A held lock gives a Warning box rather than a Critical one, because the file itself is fine.
    EXPECT_TRUE(isBox(s, platform::Icon::Warning));
  }
  // Once the lock is released, the same file starts completely again. This shows the lock case
  // changed nothing on disk.
  EXPECT_EQ(startOnce(t.path()).fin, FinDemarrage::Complet);

  // Only a file that is absent gives the "introuvable" text. The start must not create an empty
  // database in its place.
  QFile::remove(t.dbPath());
  Start s = startOnce(t.path());
  EXPECT_EQ(s.messages, QStringList{introuvable});
  EXPECT_TRUE(isBox(s, platform::Icon::Warning));
  EXPECT_FALSE(QFile::exists(t.dbPath()));  // nothing created in its place
}

// The employer list opened while another copy holds the file: one box.
TEST(StartupTest, AListOpenedUnderAnotherCopysLockSaysItOnce) {
  // The lock is taken only after a complete start, so the failure comes from opening the employer
  // list and not from the start.
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  {
    platform::Connection c;
    c.open(t.dbPath());
    // One employer gives the list a row to read under the lock.
    c.execute("insert into employeur (num_emp, rais_soc) values ('12345678', 'SARL')");
  }
  ScopedUi s;
  common::setInstallFolder(t.path());
  {
    MDI_princ m;
    ASSERT_EQ(m.Charger(), FinDemarrage::Complet) << s.ui.texts().join(QStringLiteral(" | ")).toStdString();
    // Clearing the boxes from the start leaves only the boxes that opening the list shows.
    s.ui.clear();
    platform::Connection autre;
    autre.open(t.dbPath());
    autre.execute(QStringLiteral("begin exclusive"));
    // wImp is the "Table employeur" item, triggered while the other connection holds the exclusive
    // lock.
    m.item(QStringLiteral("wImp"))->trigger();
    // Processing the pending events lets any work that was queued by opening the list run before
    // the lock is released.
    QCoreApplication::processEvents();
    autre.execute(QStringLiteral("rollback"));
    EXPECT_EQ(s.ui.messages.size(), 1) << s.ui.texts().join(QStringLiteral(" | ")).toStdString();
    // The guard avoids indexing an empty list when the count check above has already failed.
    if (!s.ui.messages.isEmpty()) {
      EXPECT_TRUE(s.ui.messages[0].text.contains(QStringLiteral("utilisée en ce moment")))
          << s.ui.messages[0].text.toStdString();
    }
  }
  common::setInstallFolder(QString());
}

// One damaged page among the employees: the start-up says so and goes on;
// the employee list then stops with the common error box instead of showing
// the employees before the damage as if they were all.
TEST(StartupTest, ADamagedDatabaseIsSaidAtStartAndItsListStopsWithTheErrorBox) {
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  {
    platform::Connection c;
    c.open(t.dbPath());
    c.beginTrans();
    // 1500 rows in one transaction spread salarie over many pages. Num_Salarie is "86" followed by
    // i padded to ten digits, so i = 7 gives "860000000007", twelve characters long.
    for (int i = 0; i < 1500; ++i)
      c.execute("insert into salarie (Num_Salarie, cpt_z, nom, prenom) values (?, 1, ?, 'AHMED')",
                {QStringLiteral("86%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("BENALI %1").arg(i)});
    c.commitTrans();
  }
  // endommagerPage returns more than zero when it has damaged a page of salarie, and the test
  // cannot go on without one.
  ASSERT_GT(testing_support::endommagerPage(t.dbPath(), "salarie"), 0);
  ScopedUi s;
  common::setInstallFolder(t.path());
  {
    MDI_princ m;
    // A damaged page does not end the program. The start reports it and continues.
    EXPECT_NE(m.Charger(), FinDemarrage::ProgrammeFini);
    ASSERT_FALSE(s.ui.messages.isEmpty());
    EXPECT_TRUE(s.ui.messages[0].text.contains(QStringLiteral("est endommagée")))
        << s.ui.messages[0].text.toStdString();
    EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::Critical);
    // The boxes counted before the employee list opens, so that only the list's boxes are checked
    // after it.
    const auto avant = s.ui.messages.size();
    m.item(QStringLiteral("wsal"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_GT(s.ui.messages.size(), avant);
    EXPECT_TRUE(s.ui.messages.last().text.startsWith(QStringLiteral("La base de données est endommagée")))
        << s.ui.messages.last().text.toStdString();
    // The list stops with the common error box, which has no icon, like the one Affiche_Erreur
    // shows in the error-box test.
    EXPECT_EQ(s.ui.messages.last().icon, platform::Icon::None);
  }
  common::setInstallFolder(QString());
}

// A database the clerk may not write is said at start, before the first save
// fails. As root, only an immutable file refuses writes.
TEST(StartupTest, AReadOnlyDatabaseIsSaidAtStart) {
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  // Started until complete while it could be written, as the clerk's was.
  for (int i = 0; i < 12 && startOnce(t.path()).fin != FinDemarrage::Complet; ++i) {
  }
  // Root ignores permission bits, so as root the file is made immutable with chattr. The test is
  // skipped where chattr cannot run.
  const bool root = geteuid() == 0;
  if (root) {
    if (QProcess::execute("chattr", {"+i", t.dbPath()}) != 0) GTEST_SKIP() << "chattr is not available";
  } else {
    // Not root: the owner may read the file but not write it.
    QFile::setPermissions(t.dbPath(), QFileDevice::ReadOwner);
  }
  Start s = startOnce(t.path());
  // The immutable flag is cleared right after the start, before any assertion below can end the
  // test early and leave it set.
  if (root) QProcess::execute("chattr", {"-i", t.dbPath()});
  ASSERT_FALSE(s.messages.isEmpty());
  EXPECT_TRUE(s.messages[0].contains(QStringLiteral("est en lecture seule"))) << s.messages[0].toStdString();
  EXPECT_EQ(s.boxes[0].icon, platform::Icon::Warning);
  // Said once: no later step of the start tries a write and fails with its own box.
  EXPECT_EQ(s.messages.size(), 1) << s.messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(s.fin, FinDemarrage::Complet);
}

// A table that the installation always has (employeur) is dropped. The start stops with one box
// whose text names that table.
TEST(StartupTest, MissingInstalledTableStopsWithTheErrorDescription) {
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  {
    platform::Connection c;
    c.open(t.dbPath());
    c.execute("drop table employeur");
  }
  Start s = startOnce(t.path());
  EXPECT_EQ(s.fin, FinDemarrage::ProgrammeFini);
  ASSERT_EQ(s.messages.size(), 1);
  EXPECT_TRUE(s.messages[0].contains("employeur")) << s.messages[0].toStdString();
}

// Only Detail_CI is missing. The start shows the message for the pair, but it must create only the
// missing table and keep the row already in Entete_CI.
TEST(StartupTest, OnlyTheMissingTableOfAPairIsCreated) {
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  {
    platform::Connection c;
    c.open(t.dbPath());
    c.execute("insert into Entete_CI (N_Identifiant) values ('123456780000000001')");
    c.execute("drop table Detail_CI");
  }
  Start s = startOnce(t.path());
  EXPECT_EQ(s.messages.value(0),
            "tables EnteteCI et Detail_Ci crées, Veuillez relancer une seconde fois l'application, SVP");
  EXPECT_EQ(count(t, "Entete_CI"), 1);
  EXPECT_EQ(count(t, "Detail_CI"), 0);
}

// Each reference test starts from a full database without CtrlFile. A count of -1 afterwards shows
// the start ended before the step that recreates it.
class ReferenceStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::createAllTables(t.dbPath());
    platform::Connection c;
    c.open(t.dbPath());
    c.execute("drop table CtrlFile");  // shows whether step 15 ran
  }
  TempInstall t;
};

// With no communes file, the start stops after the banks: banks are loaded (six rows), the
// communes recordset is open but empty, and the wilayas and trades are never opened. The window
// stays up, so the program is not ended.
TEST_F(ReferenceStartTest, MissingCommunesFileEndsTheStartUpButShowsTheWindow) {
  QFile::remove(t.file("Communes.txt"));
  Start s = startOnce(t.path(), [](MDI_princ& m) {
    EXPECT_TRUE(m.rs_Commune.isOpen());
    EXPECT_TRUE(m.rs_Commune.empty());
    EXPECT_FALSE(m.rs_Wilaya.isOpen());
    EXPECT_FALSE(m.rs_Metiers_ZUNK.isOpen());
  });
  EXPECT_EQ(s.fin, FinDemarrage::Interrompu);
  EXPECT_FALSE(s.ended);
  EXPECT_EQ(s.messages, QStringList{"Fichier Communes Inexistant! Veuillez réinstaller l'application DAS SVP!!"});
  EXPECT_EQ(count(t, "CtrlFile"), -1);
  EXPECT_EQ(count(t, "Banque"), 6);
}

TEST_F(ReferenceStartTest, FailingBankLoadRollsBackAndSaysWhy) {
  // Two blank lines: the second repeats the blank code.
  writeFile(t.file("Banques.txt"), "001BNA       BANQUE UNE\r\n\r\n\r\nEnd\r\n");
  Start s = startOnce(t.path(), [](MDI_princ& m) { EXPECT_FALSE(m.rs_Commune.isOpen()); });
  EXPECT_EQ(s.fin, FinDemarrage::Interrompu);
  ASSERT_EQ(s.messages.size(), 1);
  EXPECT_TRUE(s.messages[0].contains("doublons"));
  // The file and the line to correct are named.
  EXPECT_TRUE(s.messages[0].startsWith("Fichier « Banques.txt », ligne 3 : ")) << s.messages[0].toStdString();
  // The start stopped at the banks, so the communes recordset was never opened.
  EXPECT_EQ(count(t, "Banque"), 0);
  // One blank line stores a bank of blanks.
  writeFile(t.file("Banques.txt"), "001BNA       BANQUE UNE\r\n\r\nEnd\r\n");
  startOnce(t.path());
  platform::Connection c;
  c.open(t.dbPath());
  EXPECT_EQ(c.scalar("select count(*) from Banque where Code='   ' and Abreviat=? ", {QString(10, ' ')}).toInt(), 1);
  // Columns 4 to 13 give Abreviat, kept padded to ten characters: "BNA" followed by seven blanks.
  EXPECT_EQ(c.scalar("select Abreviat from Banque where Code='001'").toString(), "BNA       ");
}

// Each communes file gets a fresh installation and one start. The table's row count and whether
// the start was interrupted are checked for each. For example, the file without End loads only
// "0101ADRAR": the blank line is skipped and the last line is never stored.
TEST_F(ReferenceStartTest, CommunesFileRules) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int rows;
    bool failed;
  } cases[] = {
      {"blank line skipped", "0101  ADRAR  \r\n\r\n0102TAMEST\r\nEnd\r\n", 2, false},
      {"no End: last line not loaded", "0101ADRAR\r\n   \r\n0102TAMEST\r\n", 1, false},
      {"LF endings", "0101ADRAR\n0102TAMEST\nEnd\n", 2, false},
      {"short line", "01\r\n0102TAMEST\r\nEnd\r\n", 2, false},
      {"undefined byte read as its control character", "0101AD\x81RAR\r\nEnd\r\n", 1, false},
  };
  for (const auto& c : cases) {
    TempInstall fresh;
    testing_support::createAllTables(fresh.dbPath());
    writeFile(fresh.file("Communes.txt"), c.bytes);
    Start s = startOnce(fresh.path());
    EXPECT_EQ(count(fresh, "Commune"), c.rows) << c.name;
    EXPECT_EQ(s.fin == FinDemarrage::Interrompu, c.failed) << c.name;
  }
  // Separate check that a label is trimmed on load: "  ADRAR  " is stored as "ADRAR".
  TempInstall fresh;
  testing_support::createAllTables(fresh.dbPath());
  writeFile(fresh.file("Communes.txt"), "0101  ADRAR  \r\n\r\n0102TAMEST\r\nEnd\r\n");
  startOnce(fresh.path());
  platform::Connection c;
  c.open(fresh.dbPath());
  EXPECT_EQ(c.scalar("select Libelle from Commune where Code='0101'").toString(), "ADRAR");
}

// One load of a reference file into its empty table: the columns cut, trimmed
// and filled as each file's rule says; rows read back in table order as
// "Code|Libelle" ("Code|Abreviat|Libelle" for the banks).
TEST(ReferenceFileTest, LoadRules) {
  using app::reference::Fichier;
  // Pads a text with blanks to the width of its column, as the filled files store it.
  auto blanks = [](const char* text, int width) { return QString::fromUtf8(text).leftJustified(width, ' '); };
  // Fifty characters fill the communes label exactly. With the four-character code, anything past
  // column 54 is dropped.
  const QString longLabel = QString(50, 'L');
  const struct {
    const char* name;
    Fichier file;
    QByteArray bytes;
    bool above2144;
    QStringList rows;
  } cases[] = {
      {"bank fields trimmed then filled",
       Fichier::Banques,
       "  1 BNA      BANQUE UNE   \r\nEnd\r\n",
       false,
       {blanks("1", 3) + "|" + blanks("BNA", 10) + "|" + blanks("BANQUE UNE", 50)}},
      {"bank short line", Fichier::Banques, "002\r\nEnd\r\n", false, {"002|" + blanks("", 10) + "|" + blanks("", 50)}},
      {"bank blank line kept",
       Fichier::Banques,
       "\r\nEnd\r\n",
       false,
       {blanks("", 3) + "|" + blanks("", 10) + "|" + blanks("", 50)}},
      {"commune trimmed, not filled", Fichier::Communes, " 101  ADRAR  \r\nEnd\r\n", false, {"101|ADRAR"}},
      {"commune label cut at column 54",
       Fichier::Communes,
       "0101" + longLabel.toLatin1() + "XYZ\r\nEnd\r\n",
       false,
       {"0101|" + longLabel}},
      {"three leading blanks make a blank line",
       Fichier::Communes,
       "   9ZZZ\r\n0102TAMEST\r\nEnd\r\n",
       false,
       {"0102|TAMEST"}},
      {"End compared with its case",
       Fichier::Communes,
       "0101ADRAR\r\nEND\r\n0102TAMEST\r\nEnd\r\n0103X\r\n",
       false,
       {"0101|ADRAR", "END|", "0102|TAMEST"}},
      {"last line read at the end of the file",
       Fichier::Communes,
       "0101ADRAR\r\n0102TAMEST\r\n",
       false,
       {"0101|ADRAR"}},
      {"last line without its line end", Fichier::Communes, "0101ADRAR\r\n0102TAMEST", false, {"0101|ADRAR"}},
      {"blank line before the last",
       Fichier::Communes,
       "0101ADRAR\r\n0102TAMEST\r\n\r\n",
       false,
       {"0101|ADRAR", "0102|TAMEST"}},
      {"wilaya trimmed then filled",
       Fichier::Wilayas,
       "1 ORAN  \r\n\r\nEnd\r\n",
       false,
       {blanks("1", 2) + "|" + blanks("ORAN", 40)}},
      {"trade trimmed, not filled",
       Fichier::Metiers,
       "0012 CHEF DE CHANTIER  \r\n   \r\nEnd\r\n",
       false,
       {"0012|CHEF DE CHANTIER"}},
      {"trades above 2144 only",
       Fichier::Metiers,
       "2144A\r\n2145B\r\nX999C\r\n21a7D\r\n 999E\r\n9999F\r\n\r\nEnd\r\n",
       true,
       {"2145|B", "9999|F"}},
  };
  // Each case loads into a fresh database through charger directly, with the file at its own path,
  // so no start-up steps run.
  for (const auto& c : cases) {
    TempInstall t;
    testing_support::createAllTables(t.dbPath());
    const QString path = t.file("liste.txt");
    writeFile(path, c.bytes);
    ScopedUi s;
    platform::Connection cnx;
    cnx.open(t.dbPath());
    platform::Recordset rs;
    // charger must report Charge, fill the table and reopen the recordset it is given.
    EXPECT_EQ(app::reference::charger(c.file, path, cnx, rs, c.above2144), app::reference::Resultat::Charge) << c.name;
    EXPECT_TRUE(s.ui.texts().isEmpty()) << c.name;
    // Banks are read as three columns. For the other files a null label reads as '', so a line
    // such as "END" shows as "END|".
    const QString columns =
        c.file == Fichier::Banques ? "Code || '|' || Abreviat || '|' || Libelle" : "Code || '|' || ifnull(Libelle, '')";
    QStringList rows;
    platform::Recordset read;
    // Ordering by rowid reads the rows in insertion order, which follows the order of the lines in
    // the file.
    read.open("select " + columns + " as r from " + app::reference::table(c.file) + " order by rowid", cnx);
    // Positions are 1-based, from 1 to recordCount.
    for (int i = 1; i <= read.recordCount(); ++i) {
      read.setAbsolutePosition(i);
      rows << read.field("r").toString();
    }
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(rs.recordCount(), c.rows.size()) << c.name << ": the shared recordset holds the new rows";
  }
}

// A reference file that is missing, empty, cannot be opened or stores no row:
// its own warning, the start-up ends at that step, nothing is written.
TEST(ReferenceFileTest, UnusableFileShowsItsWarning) {
  // Each reference file is paired with its table, its own missing-file text and a content made
  // only of lines its rule skips.
  const struct {
    const char* file;
    const char* table;
    const char* message;
    QByteArray blankOnly;  // blank lines only, as this file's rule reads them: nothing stored
  } files[] = {
      // A blank bank line is stored: only the one read at the end of the file is not.
      {"Banques.txt", "Banque", "Fichier Banques Inexistant! Veuillez réinstaller l'application DAS SVP!!", "   \r\n"},
      {"Communes.txt", "Commune", "Fichier Communes Inexistant! Veuillez réinstaller l'application DAS SVP!!",
       "   \r\n\r\n  \r\nEnd\r\n"},
      {"Wilayas.txt", "Wilaya", "Fichier Wilayas Inexistant! Veuillez réinstaller l'application DAS SVP!!",
       "\r\n\r\n\r\n"},
      {"Liste_Metiers_ZUNK.txt", "Metiers_ZUNK",
       "Fichier Liste_Metiers_ZUNK Inexistant! Veuillez réinstaller l'application DAS SVP!!", "    \n\n\nEnd\n"},
  };
  // The five ways a list can be unusable, each applied in turn to each file.
  const struct {
    const char* name;
    std::function<void(const QString&, const QByteArray&)> spoil;
  } kinds[] = {
      {"missing", [](const QString& p, const QByteArray&) { QFile::remove(p); }},
      {"empty", [](const QString& p, const QByteArray&) { writeFile(p, ""); }},
      {"a folder in its place",
       [](const QString& p, const QByteArray&) {
         QFile::remove(p);
         QDir().mkpath(p);
       }},
      // Lists that would leave the table empty, silently, start after start.
      {"End first", [](const QString& p, const QByteArray&) { writeFile(p, "End\r\n0101ADRAR\r\nEnd\r\n"); }},
      {"blank lines only", [](const QString& p, const QByteArray& blanks) { writeFile(p, blanks); }},
  };
  // 4 files × 5 kinds = 20 starts, each on a fresh installation, so one spoiled file never affects
  // another case.
  for (const auto& f : files) {
    for (const auto& k : kinds) {
      const std::string name = std::string(f.file) + ", " + k.name;
      TempInstall t;
      testing_support::createAllTables(t.dbPath());
      k.spoil(t.file(f.file), f.blankOnly);
      Start s = startOnce(t.path());
      // Every one of them interrupts the start but keeps the window, shows exactly one Warning box
      // with that file's text, OK only and the application title, and leaves its table empty.
      EXPECT_EQ(s.fin, FinDemarrage::Interrompu) << name;
      EXPECT_FALSE(s.ended) << name;
      ASSERT_EQ(s.boxes.size(), 1) << name;
      EXPECT_EQ(s.boxes[0].text, QString::fromUtf8(f.message)) << name;
      EXPECT_EQ(s.boxes[0].icon, platform::Icon::Warning) << name;
      EXPECT_EQ(s.boxes[0].buttons, platform::Buttons::Ok) << name;
      EXPECT_EQ(s.boxes[0].title, "DECLARATIONS VELMORANT") << name;
      EXPECT_EQ(count(t, f.table), 0) << name;
    }
  }
}

// Employees stored with a trade and no profession get the trade's label,
// silently, once the trades are loaded; the shared employees show it.
TEST(StartupTest, EmployeesWithATradeGetItsLabelAsProfession) {
  // Three employees: trade 0002 with no profession, trade 0002 with a profession, and trade 0000
  // with no profession. Only the first is changed.
  TempInstall t;
  testing_support::createAllTables(t.dbPath());
  {
    platform::Connection c;
    c.open(t.dbPath());
    c.execute(
        "insert into salarie (Num_Salarie, cpt_z, nom, IdFonction, profes) values "
        "('850123567812', 1, 'A', '0002', null), ('850123567813', 1, 'B', '0002', 'COFFREUR BOISEUR'), "
        "('850123567814', 1, 'C', '0000', null)");
  }
  Start s = startOnce(t.path(), [](MDI_princ& m) {
    // The first record of the shared employee recordset must already show the new label, without
    // reopening it.
    m.rs_sal.moveFirst();
    EXPECT_EQ(m.rs_sal.field("profes").toString(), QStringLiteral("MACON"));
  });
  EXPECT_EQ(s.fin, FinDemarrage::Complet);
  EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join('|').toStdString();
  platform::Connection c;
  c.open(t.dbPath());
  // Read in Num_Salarie order, with null shown as '-'. The first employee gets MACON, the label of
  // trade 0002, the second keeps its own text and trade 0000 stays null.
  EXPECT_EQ(c.scalar("select group_concat(coalesce(profes, '-'), '|') from (select profes from salarie order by "
                     "Num_Salarie)")
                .toString(),
            QStringLiteral("MACON|COFFREUR BOISEUR|-"));
}

TEST_F(ReferenceStartTest, TradesRuleAt2144And2145Rows) {
  QByteArray file;
  // 2200 lines with codes "0001" to "2200" and labels "METIER 1" to "METIER 2200".
  for (int i = 1; i <= 2200; ++i) file += QString("%1METIER %2\r\n").arg(i, 4, 10, QChar('0')).arg(i).toLatin1();
  file += "End\r\n";
  writeFile(t.file("Liste_Metiers_ZUNK.txt"), file);
  {
    platform::Connection c;
    c.open(t.dbPath());
    // CtrlFile is recreated, so the start does not stop at the step that creates it and asks for
    // another start.
    c.execute("create table CtrlFile (x char(1))");
    c.beginTrans();
    // 2144 rows with codes 0001 to 2144 are already stored. The start must add only the codes
    // above 2144, that is 2145 to 2200: 56 rows, for 2200 in all.
    for (int i = 1; i <= 2144; ++i)
      c.execute("insert into Metiers_ZUNK values (?, 'M')", {QString("%1").arg(i, 4, 10, QChar('0'))});
    c.commitTrans();
  }
  EXPECT_EQ(startOnce(t.path()).fin, FinDemarrage::Complet);
  EXPECT_EQ(count(t, "Metiers_ZUNK"), 2200);
  // The table now holds more than 2144 rows, so a second start does not reread the file, and the
  // count stays 2200.
  EXPECT_EQ(startOnce(t.path()).fin, FinDemarrage::Complet);
  EXPECT_EQ(count(t, "Metiers_ZUNK"), 2200);
  // Above 2144 rows the file is not even opened.
  QFile::remove(t.file("Liste_Metiers_ZUNK.txt"));
  Start s = startOnce(t.path());
  EXPECT_EQ(s.fin, FinDemarrage::Complet);
  EXPECT_TRUE(s.messages.isEmpty());
}

TEST(MainWindowTest, CaptionMenuAndDasSwitch) {
  // Version 1.0.50 gives the caption "DAS VELMORANT 1.0.50" followed by three blanks, and the
  // window title keeps that prefix and that ending.
  EXPECT_EQ(app::LegendePrincipale(1, 0, 50), "DAS VELMORANT 1.0.50   ");
  testing_support::StartedApp a;
  MDI_princ& m = a.main();
  EXPECT_TRUE(m.windowTitle().startsWith("DAS VELMORANT "));
  EXPECT_TRUE(m.windowTitle().endsWith("   "));
  // The whole menu tree in display order: level, name, caption, shortcut, design state.
  struct Item {
    int level;
    const char* name;
    const char* caption;
    const char* shortcut;
    bool visible;
    bool enabled;
  };
  // The 28 actions in display order, each with its level, object name, caption, shortcut and
  // design visibility and enabled state.
  const Item items[] = {
      {1, "wFich", "&Fichier", "", true, true},
      {2, "wannee", "Table Campagne", "Ctrl+P", true, true},
      {2, "wImp", "Table employeur", "Ctrl+E", true, true},
      {2, "wsal", "Table Salarié", "Ctrl+S", true, true},
      {2, "wbnq", "Table Banque", "Ctrl+B", true, true},
      {2, "wPeriode", "Table Periode", "", true, false},
      {2, "wimport", "Importer Données", "", true, true},
      {3, "wImpFichSal", "Fichier Salariés", "Ctrl+R", false, true},
      {3, "wImpTabNat", "Fichier nationalité", "", true, true},
      {3, "wImpDas", "Fichier salarié", "Ctrl+L", true, true},
      {2, "wquit", "Quitter", "Ctrl+Q", true, true},
      {1, "wDecl", "Déclarations", "", true, true},
      {2, "das", "&DAS", "", true, true},
      {3, "wdas", "Traitement des DAS", "Ctrl+T", true, false},
      {3, "wTransfLgDas", "Transfert Lignes DAS", "Ctrl+G", true, true},
      {3, "wdetail", "Détail Das", "", false, true},
      {2, "wci", "Chômage Intempérie", "", true, true},
      {3, "wTraitCi", "Traitement CI", "Ctrl+I", true, true},
      {2, "wdecmentrim", "Déclaration mensuelle ou trimestrielle", "", false, true},
      {3, "wTraitDecNom", "Traitement Déclaration Nominative", "", true, true},
      {3, "wTransLgDac", "Transfert Ligne Dac", "", true, true},
      {1, "woutil", "&Outils", "", true, true},
      {2, "wvalidate", "Validation du fichier DAS", "Ctrl+O", true, true},
      {2, "wValidListNom", "Validation du Fichier Liste Nominative", "", true, true},
      {2, "wValideDac", "Validation de la DAC NOMINATIVE", "", false, true},
      {2, "wGen", "Générerateur de clés", "", true, true},
      {2, "whelp", "&Aide", "", false, true},
      {2, "wman", "Manuel d'utilisation", "", false, true},
  };
  QList<QPair<int, QAction*>> tree;
  // Depth-first walk: each action is recorded, then its submenu at the next level. The flat list
  // therefore follows the same order as items.
  std::function<void(const QList<QAction*>&, int)> walk = [&](const QList<QAction*>& actions, int level) {
    for (QAction* act : actions) {
      tree.append({level, act});
      if (QMenu* sub = act->menu<QMenu*>()) walk(sub->actions(), level + 1);
    }
  };
  walk(m.menuBar()->actions(), 1);
  // An extra or missing action anywhere in the tree stops the test before positions are compared.
  ASSERT_EQ(tree.size(), std::size(items));
  for (size_t n = 0; n < std::size(items); ++n) {
    const Item& i = items[n];
    const auto [level, act] = tree[int(n)];
    EXPECT_EQ(act->objectName(), i.name) << "position " << n;
    EXPECT_EQ(level, i.level) << i.name;
    // m.item must return the very action found in the menu tree, not another action with the same
    // name.
    EXPECT_EQ(act, m.item(i.name)) << i.name;
    EXPECT_EQ(act->text(), QString::fromUtf8(i.caption)) << i.name;
    EXPECT_EQ(act->shortcut().toString(), i.shortcut) << i.name;
    EXPECT_EQ(act->isVisible(), i.visible) << i.name;
    // Qt disables a hidden action (its shortcut must not fire); the design state holds for the visible ones.
    if (i.visible) {
      EXPECT_EQ(act->isEnabled(), i.enabled) << i.name;
    }
  }
  // The transfers refuse while there is no employer, and nothing else changes.
  m.item("wTransfLgDas")->trigger();
  m.item("wTransLgDac")->trigger();
  EXPECT_EQ(a.ui().texts(), QStringList(2, "table employeur vide !!!!, opération non autorisée "));
  for (const auto& box : a.ui().messages) {
    EXPECT_EQ(box.icon, platform::Icon::Warning);
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    EXPECT_EQ(box.title, "DECLARATIONS VELMORANT");
  }
  // The refusal leaves the item enabled.
  EXPECT_TRUE(m.item("wTransfLgDas")->isEnabled());
}

// Each shared recordset is open on its own source once the start-up is complete.
TEST(MainWindowTest, SharedRecordsetSources) {
  // A fully started application, where every shared recordset is expected to be open.
  testing_support::StartedApp a;
  MDI_princ& m = a.main();
  const struct {
    // A reference, so the window's own recordset is checked and not a copy.
    platform::Recordset& rs;
    const char* source;
  } cases[] = {
      {m.rs_sal, "salarie"},
      {m.rs_lndas, "ligne_das"},
      {m.rs_EntDas, "Select * from entete_das order by num_emp desc, annee desc "},
      {m.rs_EntCi, "Select * from entete_ci order by n_employeur desc, date_arret desc "},
      {m.Rs_LnCi, "Detail_Ci"},
      {m.rs_annee, "Select * from annee order by  annee desc"},
      {m.rs_emp, "employeur"},
      {m.rs_periode, "Select * from periode order by Code desc"},
      {m.rs_EntDac, "Select * from Entete_Dac order by NumEmployeur desc, Periode desc, type_dac asc"},
      {m.rs_lndac, "Select * from Ligne_Dac order by NumEmployeur, Periode, type_dac desc"},
      {m.rs_nat, "Nationalite"},
      {m.rs_Banque, "Banque"},
      {m.rs_Commune, "Commune"},
      {m.rs_Wilaya, "Wilaya"},
      {m.rs_Metiers_ZUNK, "Metiers_ZUNK"},
  };
  // A source is a table name or a select text, compared character for character, including double
  // blanks and trailing blanks.
  for (const auto& c : cases) {
    EXPECT_TRUE(c.rs.isOpen()) << c.source;
    EXPECT_EQ(c.rs.source(), c.source);
  }
}

// "Traitement des DAS" needs both a campaign year and an employer at start-up.
TEST(MainWindowTest, DasItemNeedsYearsAndEmployers) {
  const struct {
    bool years;
    bool employers;
    bool enabled;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& c : cases) {
    TempInstall t;
    testing_support::createAllTables(t.dbPath());
    {
      platform::Connection cnx;
      cnx.open(t.dbPath());
      if (c.years) cnx.execute("insert into annee (annee, compagne) values (?, ?)", {2025, "Campagne 2025"});
      if (c.employers) cnx.execute("insert into employeur (num_emp) values (?)", {"12345678"});
    }
    // Starting from the opposite of the expected value makes the check fail if the inspection
    // never ran.
    bool enabled = !c.enabled;
    Start s = startOnce(t.path(), [&](MDI_princ& m) { enabled = m.item("wdas")->isEnabled(); });
    EXPECT_EQ(s.fin, FinDemarrage::Complet);
    EXPECT_EQ(enabled, c.enabled) << "years " << c.years << ", employers " << c.employers;
  }
}

// A child window that counts its closing step.
class Fenetre : public platform::Form {
 public:
  explicit Fenetre(QWidget* parent) : Form(parent) { setMdiChild(true); }
  int* closings = nullptr;

 protected:
  void onUnload() override { ++*closings; }
};

TEST(MainWindowTest, ClosingRunsEachChildsClosingStepThenEnds) {
  testing_support::StartedApp a;
  int closings = 0;
  // Each child is registered under a name with retenir and then shown in the MDI area.
  for (const char* name : {"frmsalarie_test", "frmentdas_test"}) {
    auto* f = new Fenetre(&a.main());
    a.main().retenir(name, f);
    f->closings = &closings;
    a.main().afficherEnfant(f);
  }
  EXPECT_EQ(a.main().zone()->subWindowList().size(), 2);
  // Quitting must run the closing step of both children, one each, and then end the program.
  a.main().item("wquit")->trigger();
  EXPECT_EQ(closings, 2);
  EXPECT_TRUE(a.ui().programEnded());
}

TEST(SharedRoutinesTest, CentringAndSeparators) {
  int l = 0, h = 0;
  // With true the window is centred: left is (12000 − 4000) / 2 = 4000 and top is (8000 − 3000) /
  // 2 = 2500.
  Centrer_Calcul(12000, 8000, 4000, 3000, true, l, h);
  EXPECT_EQ(l, 4000);
  EXPECT_EQ(h, 2500);
  Centrer_Calcul(12000, 8000, 4000, 3000, false, l, h);
  EXPECT_EQ(h, 3515);
  // A window larger than its area gives (3000 − 4000) / 2 = −500.
  Centrer_Calcul(3000, 2000, 4000, 3000, true, l, h);
  EXPECT_EQ(l, -500);  // nothing is clamped
  platform::vb::setDecimalSeparator(',');
  // Init_Separateur reads the system's decimal separator: ',' gives SepDecimal "," and SepAutre
  // ".", and '.' gives the reverse.
  Init_Separateur();
  EXPECT_EQ(SepDecimal, ",");
  EXPECT_EQ(SepAutre, ".");
  platform::vb::setDecimalSeparator('.');
  Init_Separateur();
  EXPECT_EQ(SepDecimal, ".");
  EXPECT_EQ(SepAutre, ",");
  platform::vb::setDecimalSeparator(',');
}

TEST(SharedRoutinesTest, ErrorBoxShowsTheDescriptionWithOkOnly) {
  ScopedUi s;
  // The box shows only the description: the error number is not part of the text, there is no
  // icon, and OK is the only button.
  Affiche_Erreur(platform::VbError(40002, "Erreur du moteur"));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, "Erreur du moteur");
  EXPECT_EQ(s.ui.messages[0].title, "DECLARATIONS VELMORANT");
  EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::None);
  EXPECT_EQ(s.ui.messages[0].buttons, platform::Buttons::Ok);
}

// A code "yyyyTn" gives quarter n and "yyyymm" gives a month. February ends on the 29th in 2024
// and on the 28th in 2023, and a year that is not a number is copied into the dates as it is.
TEST(SharedRoutinesTest, PeriodBounds) {
  struct Case {
    const char* code;
    const char* debut;
    const char* fin;
  } cases[] = {
      {"2024T1", "01/01/2024", "31/03/2024"}, {"202402", "01/02/2024", "29/02/2024"},
      {"202302", "01/02/2023", "28/02/2023"}, {"202403", "01/03/2024", "31/03/2024"},
      {"2023T4", "01/10/2023", "31/12/2023"}, {"2023T2", "01/04/2023", "30/06/2023"},
      {"2023T3", "01/07/2023", "30/09/2023"}, {"202311", "01/11/2023", "30/11/2023"},
      {"202306", "01/06/2023", "30/06/2023"}, {"2023T2", "01/04/2023", "30/06/2023"},
      {"ABCD02", "01/02/ABCD", "28/02/ABCD"},
  };
  for (const auto& c : cases) {
    Bornes_Periode(c.code);
    EXPECT_EQ(DebutPeriode, c.debut) << c.code;
    EXPECT_EQ(FinPeriode, c.fin) << c.code;
  }
  // The out-of-range codes 13 and T5 leave the bounds set by 202411 unchanged.
  Bornes_Periode("202411");
  Bornes_Periode("202413");
  Bornes_Periode("2024T5");
  EXPECT_EQ(DebutPeriode, "01/11/2024");
  EXPECT_EQ(FinPeriode, "30/11/2024");
}

// QTemporaryDir deletes the home folder when the test ends. The first call creates the database,
// the four lists and the export folder inside it.
TEST(InstallTest, SetUpLaysOutTheFolderAndNeverOverwrites) {
  QTemporaryDir home;
  const QString folder = home.filePath("DAS_VELMORANT");
  ASSERT_TRUE(app::setUpInstallation(folder));
  for (const char* f : {"Data/das.db", "Banques.txt", "Communes.txt", "Wilayas.txt", "Liste_Metiers_ZUNK.txt"})
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(f))) << f;
  EXPECT_TRUE(QDir(folder).exists("expor"));
  {
    platform::Connection c;
    c.open(QDir(folder).filePath("Data/das.db"));
    // The new database already has the current shapes: 29 salarie columns and 12 ligne_das
    // columns.
    EXPECT_EQ(c.columnNames("salarie").size(), 29);
    EXPECT_EQ(c.columnNames("ligne_das").size(), 12);
    for (const char* t : {"employeur", "annee", "entete_das"}) EXPECT_TRUE(c.tableExists(t)) << t;
    c.execute("insert into annee values (2024, 'x')");
  }
  // A changed list and a stored year must both survive a second setup.
  writeFile(QDir(folder).filePath("Banques.txt"), "mine");
  ASSERT_TRUE(app::setUpInstallation(folder));
  QFile b(QDir(folder).filePath("Banques.txt"));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), "mine");
  platform::Connection c;
  c.open(QDir(folder).filePath("Data/das.db"));
  EXPECT_EQ(c.scalar("select count(*) from annee").toInt(), 1);
}

}  // namespace

// The open and save dialogs start in the installation folder, the exports'
// save dialog in its export folder when there is one.
TEST(MainWindowTest, FileDialogsStartInTheInstallationFolder) {
  testing_support::StartedApp app;
  // A file request built with no arguments starts in the installation folder.
  EXPECT_EQ(QDir(platform::FileRequest{}.directory), QDir(app.folder()));
  const QString expor = QDir(app.folder()).filePath(QStringLiteral("expor"));
  // The export dialog is checked first without the expor folder and then with it.
  for (bool exportFolder : {false, true}) {
    if (exportFolder)
      ASSERT_TRUE(QDir().mkpath(expor));
    else
      QDir(expor).removeRecursively();
    // The scripted answer for the save dialog is set before cheminExport asks for a path.
    app.ui().saveWith(std::nullopt);
    common::cheminExport(false, QStringLiteral("fixe.txt"), QStringLiteral("12345678_DAS_2025.txt"),
                         QStringLiteral("Exporter"));
    ASSERT_FALSE(app.ui().fileRequests.isEmpty());
    // The directory of the last request shows where the dialog opened: the export folder when it
    // exists, otherwise the installation folder.
    EXPECT_EQ(QDir(app.ui().fileRequests.last().directory), QDir(exportFolder ? expor : app.folder())) << exportFolder;
  }
}
