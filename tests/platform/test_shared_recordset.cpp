// A recordset that several windows share: the window keeping its own rows in
// it has them back as soon as another opens it on other rows; and under
// another copy's lock a list reads once, fails once and says it once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QSqlDriver>
#include <QTemporaryDir>

#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/form.h"
#include "platform/own_rows.h"
#include "platform/vb_error.h"

using platform::Connection;
using platform::OwnRows;
using platform::Recordset;

namespace {

struct Base {
  QTemporaryDir dir;
  QString path;
  Connection a;  // this copy
  Connection b;  // another copy

  Base() {
    path = dir.filePath("das.db");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();
    a.open(path);
    a.execute("create table ligne (decl integer, nom text)");
    for (int d = 1; d <= 2; ++d)
      for (int i = 0; i < 3; ++i) a.execute("insert into ligne values (?, ?)", {d, QString("L%1-%2").arg(d).arg(i)});
    a.execute("create table banque (code text, nom text)");
    for (int i = 0; i < 40; ++i) a.execute("insert into banque values (?, 'BANQUE')", {QString::number(i)});
    b.open(path);
  }

  // The statements this copy's engine starts, counted from now.
  int* compter() {
    static int n;
    n = 0;
    const QVariant h = a.db().driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* c, void*, void*) {
          ++*static_cast<int*>(c);
          return 0;
        },
        &n);
    return &n;
  }
};

QStringList decls(Recordset& rs) {
  QStringList out;
  for (int i = 0; i < rs.recordCount(); ++i) out << rs.valueAt(i, 0).toString();
  return out;
}

const QString kDecl = QStringLiteral("select decl, nom from ligne where decl = ?");

TEST(SharedRecordset, AnotherOpeningGivesTheWindowItsRowsBackAtOnce) {
  Base base;
  Recordset rs;
  OwnRows mine;
  int told = 0;
  mine.setTakenBack([&] { ++told; });
  mine.open(rs, kDecl, base.a, {1});
  EXPECT_EQ(decls(rs), QStringList({"1", "1", "1"}));

  // Another window opens the recordset on the other declaration: by the
  // time its open returns, the rows are this window's again.
  rs.open(kDecl, base.a, {2});
  EXPECT_EQ(decls(rs), QStringList({"1", "1", "1"}));
  EXPECT_TRUE(mine.ours());
  EXPECT_EQ(told, 1);
  // Closed by another window: the same.
  rs.close();
  EXPECT_TRUE(rs.isOpen());
  EXPECT_EQ(decls(rs), QStringList({"1", "1", "1"}));
  EXPECT_EQ(told, 2);
  // A requery keeps the opening: nothing to take back.
  base.a.execute("insert into ligne values (1, 'NOUVELLE')");
  rs.requery();
  EXPECT_EQ(decls(rs).size(), 4);
  EXPECT_EQ(told, 2);
  // Released (the window closed): another opening stays as it is.
  mine.release();
  rs.open(kDecl, base.a, {2});
  EXPECT_EQ(decls(rs), QStringList({"2", "2", "2"}));
  EXPECT_EQ(told, 2);
}

TEST(SharedRecordset, OpeningChangedOnOpenAndCloseOnly) {
  Base base;
  Recordset rs;
  int changes = 0;
  QObject::connect(&rs, &Recordset::openingChanged, [&] { ++changes; });
  rs.open(kDecl, base.a, {1});
  EXPECT_EQ(changes, 1);
  rs.open(kDecl, base.a, {2});  // reopened in place: one change, not two
  EXPECT_EQ(changes, 2);
  rs.requery();
  rs.refreshFields();
  EXPECT_EQ(changes, 2);
  rs.close();
  EXPECT_EQ(changes, 3);
  EXPECT_THROW(rs.open("select * from absente", base.a), std::exception);
  EXPECT_EQ(changes, 3);  // already closed: nothing it held went
}

// Two windows keeping rows in one recordset take it from each other once, not
// without end: the last to open keeps it until the other's next command.
TEST(SharedRecordset, TwoOwnersDoNotTakeItFromEachOtherWithoutEnd) {
  Base base;
  Recordset rs;
  OwnRows one, two;
  one.open(rs, kDecl, base.a, {1});
  two.open(rs, kDecl, base.a, {2});
  EXPECT_TRUE(one.ours() != two.ours());
  EXPECT_TRUE(rs.isOpen());
}

// Another copy holds the file while a list is drawn: its cells are asked for
// once, the failure is told once, and the list asks the engine no more until
// it is read again.
TEST(SharedRecordset, AGridUnderALockAsksOnceAndSaysItOnce) {
  Base base;
  Recordset rs;
  rs.open("banque", base.a);
  rs.recordCount();  // counted before the lock, as at start-up
  int boxes = 0;
  platform::setFailureReport([&](const QString&) { ++boxes; });
  base.b.execute("begin exclusive");
  base.b.execute("update banque set nom = 'AUTRE'");
  int* statements = base.compter();
  platform::DataGrid grid;
  grid.setDataSource(&rs);
  auto* model = grid.model();
  for (int pass = 0; pass < 3; ++pass)
    for (int r = 0; r < model->rowCount(); ++r)
      for (int c = 0; c < model->columnCount(); ++c) model->index(r, c).data();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(boxes, 1);
  EXPECT_LE(*statements, 1);
  base.b.execute("rollback");
  // Read again (reopened): the rows show.
  rs.requery();
  EXPECT_EQ(model->index(0, 1).data().toString(), "BANQUE");
  platform::setFailureReport({});
}

// A rollback while another copy holds the file: the first list that cannot
// be read again stops the others trying (each would wait the busy time), and
// none of their grids opens a box or asks the engine: the operation that
// rolled back tells the clerk.
TEST(SharedRecordset, ARollbackUnderALockReadsOnceAndLeavesTheTellingToTheOperation) {
  Base base;
  Recordset lists[4];
  platform::DataGrid grids[4];
  for (int i = 0; i < 4; ++i) {
    lists[i].open(i % 2 ? QStringLiteral("banque") : QStringLiteral("ligne"), base.a);
    lists[i].recordCount();
    grids[i].setDataSource(&lists[i]);
  }
  int boxes = 0;
  platform::setFailureReport([&](const QString&) { ++boxes; });
  base.b.execute("begin exclusive");
  base.b.execute("update banque set nom = 'AUTRE'");
  base.a.beginTrans();
  EXPECT_THROW(base.a.execute("insert into ligne values (3, 'X')"), std::exception);
  int* statements = base.compter();
  base.a.rollbackTrans();
  EXPECT_LE(*statements, 2);  // the rollback, and the first list's read
  *statements = 0;
  for (auto& g : grids)
    for (int r = 0; r < g.model()->rowCount(); ++r) g.model()->index(r, 0).data();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(*statements, 0);
  EXPECT_EQ(boxes, 0);
  for (auto& l : lists) EXPECT_TRUE(l.readFailed());
  base.b.execute("rollback");
  // The next read of a list (a command, a requery) finds the rows as they are.
  for (auto& l : lists) {
    l.requery();
    EXPECT_FALSE(l.readFailed());
  }
  EXPECT_EQ(lists[0].recordCount(), 6);
  EXPECT_EQ(lists[1].recordCount(), 40);
  platform::setFailureReport({});
}

}  // namespace
