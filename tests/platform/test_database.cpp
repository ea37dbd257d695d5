// The recordset as the windows use it: a client-side cursor over SQLite.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/database.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

using platform::Connection;
using platform::Recordset;
using platform::VbError;

namespace {

// Each test gets a fresh directory and connection. Members are destroyed in reverse order, so
// `cnx` closes before `dir` deletes the file under it.
class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath("t.db");
    // An empty SQLite file is a database.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file is created first because opening an absent path throws and creates nothing, as
    // `ConnectionTest` checks.
    cnx.open(path);
    // Nationalite has no key: rows are reached through their rowid.
    cnx.execute("CREATE TABLE Nationalite ( ID char(3) , Libelle char(40) )");
    // `ligne` has a text primary key and typed Date, Currency and Integer columns, used by the
    // conversion and duplicate-key tests.
    cnx.execute("CREATE TABLE ligne ( num char(12) not null, sal double, d Date, m Currency, n Integer, "
                "PRIMARY KEY (num))");
    // The tests below expect these three rows, in this order, when the table is opened by name.
    for (auto [id, lib] : {std::pair{"001", "ALGERIENNE"}, {"002", "FRANCAISE"}, {"003", "TUNISIENNE"}})
      cnx.execute("insert into Nationalite values (?, ?)", {id, lib});
  }
  QTemporaryDir dir;
  QString path;
  Connection cnx;
};

TEST_F(RecordsetTest, WalksAKeylessTableAndWritesThroughRowid) {
  Recordset rs;
  rs.open("Nationalite", cnx);
  // Opening lands on the first row, and `absolutePosition` counts from 1.
  ASSERT_EQ(rs.recordCount(), 3);
  EXPECT_EQ(rs.fieldNames(), QStringList({"ID", "Libelle"}));
  EXPECT_FALSE(rs.bof());
  EXPECT_EQ(rs.absolutePosition(), 1);
  EXPECT_EQ(rs.field("libelle").toString(), "ALGERIENNE");  // names without regard to case

  rs.moveLast();
  EXPECT_EQ(rs.field("ID").toString(), "003");
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  // Past the last row the cursor does not wrap: moving again or reading a field throws.
  EXPECT_THROW(rs.moveNext(), VbError);
  EXPECT_THROW(rs.field("ID"), VbError);

  // Change a row, then add one: the new one is current and at the end.
  rs.setAbsolutePosition(2);
  // The edit to row 002 is held until `update` writes it; the scalar query checks it reached the
  // file.
  rs.setField("Libelle", "FRANÇAISE");
  rs.update();
  // Only `ID` is set on the new row, so `Libelle` is written as null rather than an empty string.
  rs.addNew();
  rs.setField("ID", "004");
  rs.update();
  // Three rows plus the one added gives position 4, and the new row is current.
  EXPECT_EQ(rs.absolutePosition(), 4);
  EXPECT_EQ(rs.field("ID").toString(), "004");
  EXPECT_TRUE(platform::vb::isNull(rs.field("Libelle")));
  EXPECT_EQ(cnx.scalar("select Libelle from Nationalite where ID='002'").toString(), "FRANÇAISE");

  // Delete the first row: it stays current until the next move.
  rs.moveFirst();
  // After deleting row 001 its data can no longer be read; `moveNext` reaches 002, and the table
  // holds 4 - 1 = 3 rows.
  rs.deleteCurrent();
  EXPECT_THROW(rs.field("ID"), VbError);
  rs.moveNext();
  EXPECT_EQ(rs.field("ID").toString(), "002");
  EXPECT_EQ(cnx.scalar("select count(*) from Nationalite").toInt(), 3);
}

TEST_F(RecordsetTest, EmptyRecordsetIsAtBofAndEof) {
  Recordset rs;
  // No row has `ID` 999, so the cursor has no current row.
  rs.open("select * from Nationalite where ID = ?", cnx, {"999"});
  EXPECT_TRUE(rs.empty());
  EXPECT_TRUE(rs.bof());
  EXPECT_TRUE(rs.eof());
  // Position -1 means no current row, and no position can be set on an empty recordset.
  EXPECT_EQ(rs.absolutePosition(), -1);
  EXPECT_THROW(rs.setAbsolutePosition(1), VbError);
}

TEST_F(RecordsetTest, ReopensInPlaceAndSeesOthersRowsAfterRequery) {
  Recordset rs, other;
  rs.open("select * from Nationalite order by Libelle desc", cnx);
  EXPECT_EQ(rs.field("ID").toString(), "003");
  // The spy is attached after the first open, so it counts the requery and the reopen, giving at
  // least 2 resets.
  QSignalSpy reset(&rs, &Recordset::reset);
  other.open("Nationalite", cnx);
  other.addNew();
  other.setField("ID", "005");
  other.setField("Libelle", "ZAMBIENNE");
  other.update();
  // `rs` keeps the rows it read; the row added through `other` shows only after `requery`.
  EXPECT_EQ(rs.recordCount(), 3);  // not until a requery
  rs.requery();
  EXPECT_EQ(rs.recordCount(), 4);
  // Sorted by `Libelle` descending, ZAMBIENNE comes first, so row 005 is current after the
  // requery.
  EXPECT_EQ(rs.field("ID").toString(), "005");
  // The same object is reopened on new SQL: ALGERIENNE, TUNISIENNE and ZAMBIENNE match, FRANCAISE
  // does not, giving 3 rows with one column.
  rs.open("select ID from Nationalite where Libelle like ?", cnx, {"%IENNE"});
  EXPECT_EQ(rs.fieldNames(), QStringList({"ID"}));
  EXPECT_EQ(rs.recordCount(), 3);
  EXPECT_GE(reset.count(), 2);
  rs.close();
  EXPECT_FALSE(rs.isOpen());
  // Once closed, even counting rows throws.
  EXPECT_THROW(rs.recordCount(), VbError);
}

TEST_F(RecordsetTest, KeepsNullsAndConvertsDatesAndCurrency) {
  Recordset rs;
  rs.open("ligne", cnx);
  rs.addNew();
  rs.setField("num", "123456789012");
  // The day/month/year text is stored as ISO text, 2024-03-05, and read back as a `QDate`.
  rs.setField("d", "05/03/2024");
  // Currency keeps four decimals: 12.345678 becomes 12.3457.
  rs.setField("m", 12.345678);
  rs.update();
  EXPECT_EQ(cnx.scalar("select d from ligne").toString(), "2024-03-05");
  EXPECT_EQ(rs.field("d").toDate(), QDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(rs.field("m").toDouble(), 12.3457);
  // Columns never set stay null, not 0.
  EXPECT_TRUE(platform::vb::isNull(rs.field("sal")));
  EXPECT_TRUE(platform::vb::isNull(rs.field("n")));
  // An invalid `QVariant` writes SQL NULL.
  rs.setField("d", QVariant());
  rs.update();
  EXPECT_TRUE(cnx.scalar("select d is null from ligne").toBool());
  // A date that is not one is refused before anything is written.
  EXPECT_THROW(rs.setField("d", "31/02/2024"), VbError);
}

TEST_F(RecordsetTest, UnknownFieldAndMissingTableAreErrors) {
  Recordset rs;
  // A name that is neither a table nor a query makes `open` throw.
  EXPECT_THROW(rs.open("table_absente", cnx), VbError);
  rs.open("Nationalite", cnx);
  try {
    rs.field("nope");
    FAIL();
  } catch (const VbError& e) {
    // A field name not in the recordset gives `ItemNotFound`.
    EXPECT_EQ(e.number(), platform::err::ItemNotFound);
  }
}

TEST_F(RecordsetTest, DuplicateKeyIsAnEngineErrorAndWritesNothing) {
  Recordset rs;
  rs.open("ligne", cnx);
  // The second pass adds the same key "A". The unique refusal comes back as `err::Database` with
  // French text mentioning doublons.
  for (int i = 0; i < 2; ++i) {
    rs.addNew();
    rs.setField("num", "A");
    if (i == 0) {
      rs.update();
    } else {
      try {
        rs.update();
        FAIL();
      } catch (const VbError& e) {
        EXPECT_EQ(e.number(), platform::err::Database);
        EXPECT_TRUE(e.description().contains("doublons"));
      }
    }
  }
  // `cancelUpdate` drops the refused pending row, so only the first insert remains: count 1.
  rs.cancelUpdate();
  EXPECT_EQ(cnx.scalar("select count(*) from ligne").toInt(), 1);
}

TEST_F(RecordsetTest, TransactionRollsBack) {
  Recordset rs;
  rs.open("Nationalite", cnx);
  // A recordset `update` made inside the connection's transaction is undone by the rollback,
  // leaving 3 rows.
  cnx.beginTrans();
  rs.addNew();
  rs.setField("ID", "010");
  rs.update();
  cnx.rollbackTrans();
  EXPECT_EQ(cnx.scalar("select count(*) from Nationalite").toInt(), 3);
}

TEST_F(RecordsetTest, JoinsAreReadWholeAndReadOnly) {
  Recordset rs;
  rs.open("select n.ID, count(*) as c from Nationalite n group by n.ID", cnx);
  EXPECT_EQ(rs.recordCount(), 3);
  // A grouped query is read whole and refuses edits: `addNew` throws.
  EXPECT_FALSE(rs.updatable());
  EXPECT_THROW(rs.addNew(), VbError);
}

TEST_F(RecordsetTest, LargeTableOpensWithoutReadingRowsAndPagesOnDemand) {
  // One transaction around the 5000 inserts; `sal` equals i.
  cnx.beginTrans();
  for (int i = 0; i < 5000; ++i) cnx.execute("insert into ligne (num, sal) values (?, ?)", {QString::number(i), i});
  cnx.commitTrans();
  Recordset rs;
  rs.open("select * from ligne order by sal desc", cnx);
  // Sorted by `sal` descending, position p holds 5000 - p, so position 4000 holds 1000.
  EXPECT_EQ(rs.recordCount(), 5000);
  rs.setAbsolutePosition(4000);
  EXPECT_EQ(rs.field("sal").toInt(), 1000);
  // `valueAt` takes 0-based row and column: row 0, column `sal`, is 4999; row 4999, column `num`,
  // is "0".
  EXPECT_EQ(rs.valueAt(0, 1).toInt(), 4999);
  EXPECT_EQ(rs.valueAt(4999, 0).toString(), "0");
}

TEST(ConnectionTest, RefusesAFileThatIsNotADatabase) {
  QTemporaryDir dir;
  QString p = dir.filePath("das.db");
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A file whose start is not an SQLite header is refused.
  f.write("ceci n'est pas une base de données, mais un texte assez long pour l'en-tête SQLite");
  f.close();
  Connection c;
  EXPECT_THROW(c.open(p), VbError);
  // A missing path throws and is not created.
  EXPECT_THROW(c.open(dir.filePath("absent.db")), VbError);
  EXPECT_FALSE(QFile::exists(dir.filePath("absent.db")));
}

}  // namespace
