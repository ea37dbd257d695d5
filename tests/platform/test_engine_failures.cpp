// What the engine refuses reaches the clerk in French, and a read that fails
// halfway is an error, never the end of the rows.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/database.h"
#include "platform/forward_recordset.h"
#include "platform/vb_error.h"
#include "platform/data_grid.h"
#include "support/damaged_page.h"
#include "support/scripted_ui.h"

using platform::Connection;
using platform::Recordset;
using platform::VbError;

namespace {

struct Message {
  const char* name;
  int code;
  const char* engineText;
  const char* french;  // a part of the French text
};
void PrintTo(const Message& c, std::ostream* os) { *os << c.name; }

const Message kMessages[] = {
    {"verrouillee", SQLITE_BUSY, "database is locked", "utilisée en ce moment par un autre poste"},
    {"table_verrouillee", SQLITE_LOCKED, "database table is locked", "utilisée en ce moment par un autre poste"},
    {"lecture_seule", SQLITE_READONLY, "attempt to write a readonly database", "est en lecture seule"},
    {"disque_plein", SQLITE_FULL, "database or disk is full", "disque de la base de données est plein"},
    {"endommagee", SQLITE_CORRUPT, "database disk image is malformed", "La base de données est endommagée"},
    {"entree_sortie", SQLITE_IOERR, "disk I/O error", "Erreur de lecture ou d'écriture du disque"},
    {"entree_sortie_etendue", SQLITE_IOERR | (4 << 8), "disk I/O error", "Erreur de lecture ou d'écriture du disque"},
    {"ouverture", SQLITE_CANTOPEN, "unable to open database file", "ne peut pas être ouvert"},
    {"pas_une_base", SQLITE_NOTADB, "file is not a database", "n'est pas une base de données"},
    // The driver sometimes loses the code: the text alone says it.
    {"verrouillee_sans_code", 0, "database is locked Unable to fetch row", "utilisée en ce moment"},
    {"endommagee_sans_code", 0, "database disk image is malformed", "endommagée"},
    {"plein_sans_code", 0, "database or disk is full", "est plein"},
    {"doublon", SQLITE_CONSTRAINT, "UNIQUE constraint failed: t.a", "doublons"},
};

class EngineMessage : public ::testing::TestWithParam<Message> {};

TEST_P(EngineMessage, IsFrenchAndSaysWhatHappened) {
  const Message& m = GetParam();
  const QString text = platform::engineMessage(m.code, QString::fromUtf8(m.engineText));
  EXPECT_TRUE(text.contains(QString::fromUtf8(m.french))) << text.toStdString();
  EXPECT_FALSE(text.contains(QString::fromUtf8(m.engineText))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, EngineMessage, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<Message>& i) { return std::string(i.param.name); });

QString emptyFile(const QTemporaryDir& dir, const char* name = "das.db") {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  return path;
}

TEST(EngineFailures, ALockedFileFailsSoonInFrench) {
  QTemporaryDir dir;
  const QString path = emptyFile(dir);
  Connection a, b;
  a.open(path);
  a.execute("create table t (a integer)");
  b.open(path);
  // The other copy is in the middle of writing.
  b.beginTrans();
  b.execute("insert into t values (1)");
  QElapsedTimer clock;
  clock.start();
  try {
    a.execute("insert into t values (2)");
    FAIL() << "the write went through a lock";
  } catch (const VbError& e) {
    EXPECT_TRUE(e.description().contains(QStringLiteral("autre poste"))) << e.description().toStdString();
  }
  // The engine retried a moment, not the five seconds that froze the window.
  EXPECT_LT(clock.elapsed(), 3000);
  b.commitTrans();
  // Once the other copy is done, the same write goes through.
  EXPECT_EQ(a.execute("insert into t values (2)"), 1);
}

// A table of 1,500 rows over many pages, with an index, whose middle page is
// damaged after the rows were written.
struct Damaged {
  QTemporaryDir dir;
  QString path = emptyFile(dir);
  Connection cnx;
  Damaged() {
    {
      Connection c;
      c.open(path);
      c.execute("create table ligne (num char(12), nom char(50), sal double)");
      c.execute("create index ligne_num on ligne (num)");
      c.execute("create table autre (a integer)");
      c.beginTrans();
      for (int i = 0; i < 1500; ++i)
        c.execute("insert into ligne values (?, ?, ?)",
                  {QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')), QStringLiteral("SALARIE %1").arg(i), i});
      c.commitTrans();
    }
    EXPECT_GT(testing_support::endommagerPage(path, "ligne"), 0);
    cnx.open(path);
  }
};

// Each way of reading rows, over the damaged table.
struct Reader {
  const char* name;
  std::function<void(Connection&)> read;
};
void PrintTo(const Reader& c, std::ostream* os) { *os << c.name; }

void walk(Recordset& rs) {
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rs.field(1);
}

const Reader kReaders[] = {
    {"table_par_son_nom",
     [](Connection& c) {
       Recordset rs;
       rs.open("ligne", c);
       walk(rs);
     }},
    // The keys come from the index alone: the rows fail when read.
    {"ordre_par_un_index",
     [](Connection& c) {
       Recordset rs;
       rs.open("select * from ligne where num >= ? order by num", c, {QStringLiteral("0")});
       walk(rs);
     }},
    {"grille_par_position",
     [](Connection& c) {
       Recordset rs;
       rs.open("select * from ligne where num >= ? order by num", c, {QStringLiteral("0")});
       ASSERT_EQ(rs.recordCount(), 1500);
       for (int i = 0; i < rs.recordCount(); ++i) rs.valueAt(i, 1);
     }},
    {"jointure_lue_entiere",
     [](Connection& c) {
       Recordset rs;
       rs.open("select l.num, l.nom from ligne l left join autre a on a.a = l.sal", c);
       walk(rs);
     }},
    {"lecture_en_avant",
     [](Connection& c) {
       platform::ForwardRecordset rs;
       rs.open("select num, nom from ligne order by rowid", c);
       while (rs.next()) rs.value(1);
     }},
    {"valeur_unique", [](Connection& c) { c.scalar("select sum(length(nom)) from ligne"); }},
};

class DamagedRead : public ::testing::TestWithParam<Reader> {};

TEST_P(DamagedRead, IsAnErrorInFrench) {
  Damaged d;
  try {
    GetParam().read(d.cnx);
    FAIL() << "the damaged page read as the end of the rows";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), platform::err::Database);
    EXPECT_TRUE(e.description().startsWith(QStringLiteral("La base de données est endommagée")))
        << e.description().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedRead, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& i) { return std::string(i.param.name); });

// A grid whose keys read from an index but whose rows sit on the damaged
// page: the cells show empty and the clerk is told once, after the painting.
TEST(EngineFailures, AGridRowThatCannotBeReadIsToldOnce) {
  Damaged d;
  testing_support::ScopedUi s;
  Recordset rs;
  rs.open("select * from ligne where num >= ? order by num", d.cnx, {QStringLiteral("0")});
  platform::DataGrid grid;
  grid.setDataSource(&rs);
  QAbstractItemModel* model = grid.model();
  ASSERT_EQ(model->rowCount(), 1500);
  int empty = 0;
  for (int row = 0; row < 1500; ++row)
    if (model->data(model->index(row, 1), Qt::DisplayRole).toString().isEmpty()) ++empty;
  EXPECT_GT(empty, 0);
  EXPECT_TRUE(s.ui.messages.isEmpty());  // nothing opens inside a paint
  QCoreApplication::processEvents();
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_TRUE(s.ui.messages[0].text.startsWith(QStringLiteral("La base de données est endommagée")));
}

TEST(EngineFailures, TheQuickCheckFindsTheDamagedPage) {
  Damaged d;
  EXPECT_FALSE(d.cnx.quickCheck(5000));
  QTemporaryDir dir;
  Connection sound;
  sound.open(emptyFile(dir));
  sound.execute("create table t (a)");
  EXPECT_TRUE(sound.quickCheck(5000));
  EXPECT_FALSE(sound.readOnly());
}

// A file the user may not write: as root, only an immutable file refuses.
TEST(EngineFailures, AReadOnlyFileIsSaidSoAndRefusesWritesInFrench) {
  QTemporaryDir dir;
  const QString path = emptyFile(dir);
  {
    Connection c;
    c.open(path);
    c.execute("create table t (a)");
  }
  const bool root = geteuid() == 0;
  if (root) {
    if (QProcess::execute("chattr", {"+i", path}) != 0) GTEST_SKIP() << "chattr is not available";
  } else {
    QFile::setPermissions(path, QFileDevice::ReadOwner);
  }
  {
    Connection c;
    c.open(path);
    EXPECT_TRUE(c.readOnly());
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 0);
    try {
      c.execute("insert into t values (1)");
      ADD_FAILURE() << "a read-only file took a write";
    } catch (const VbError& e) {
      EXPECT_TRUE(e.description().contains(QStringLiteral("lecture seule"))) << e.description().toStdString();
    }
  }
  if (root) QProcess::execute("chattr", {"-i", path});
}

}  // namespace
