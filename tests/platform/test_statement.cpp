// The platform's statement: a failed run is never run again; and the check
// and the write of an optimistic update are one transaction, so that no other
// copy commits between them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <functional>
#include <thread>

#include "platform/database.h"
#include "platform/statement.h"
#include "platform/vb_error.h"

using platform::Connection;
using platform::Recordset;
using platform::Statement;
using platform::VbError;

namespace {

QString newDatabase(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("das.db"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  return path;
}

sqlite3* handleOf(Connection& c) {
  const QVariant h = c.db().driver()->handle();
  return *static_cast<sqlite3* const*>(h.constData());
}

// The connection belongs to the thread that opened it: a statement made or
// run from another thread throws before it reaches the engine, whatever the
// connection's own thread does meanwhile; the owner's statements still run.
TEST(StatementTest, AnotherThreadCannotUseTheConnection) {
  QTemporaryDir dir;
  Connection c;
  c.open(newDatabase(dir));
  c.execute(QStringLiteral("create table t (a integer)"));
  c.execute(QStringLiteral("insert into t values (1), (2), (3)"));
  Statement walk(c, QStringLiteral("select a from t order by a"));
  Statement insert(c, QStringLiteral("insert into t values (?)"));
  walk.start();
  ASSERT_TRUE(walk.next());
  const auto ailleurs = [](const std::function<void()>& f) {
    QString texte;
    std::thread([&] {
      try {
        f();
      } catch (const VbError& e) {
        texte = e.description();
      }
    }).join();
    return texte;
  };
  const struct {
    const char* quoi;
    std::function<void()> f;
  } cas[] = {
      {"the next row of a walk", [&] { walk.next(); }},
      {"a walk started again", [&] { walk.start(); }},
      {"a write", [&] { insert.execute({4}); }},
      {"a count", [&] { insert.exists({4}); }},
      {"a statement made there", [&] { Statement(c, QStringLiteral("select 1")); }},
  };
  for (const auto& k : cas) EXPECT_TRUE(ailleurs(k.f).contains(QStringLiteral("autre fil d'exécution"))) << k.quoi;
  // Nothing was written or moved: the walk goes on where it was.
  EXPECT_EQ(walk.value(0).toInt(), 1);
  ASSERT_TRUE(walk.next());
  EXPECT_EQ(walk.value(0).toInt(), 2);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 3);
  insert.execute({4});
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 4);
}

// A full disc in the middle of a transaction: the failed insert is never
// stepped again, not even once there is room, so nothing is written outside
// the transaction the engine may have rolled back.
TEST(StatementTest, AFailedRunIsNeverRunAgain) {
  QTemporaryDir dir;
  Connection c;
  c.open(newDatabase(dir));
  c.execute(QStringLiteral("create table t (a text)"));
  const int pages = c.scalar(QStringLiteral("pragma page_count")).toInt();
  c.execute(QStringLiteral("pragma max_page_count = %1").arg(pages + 2));
  Statement insert(c, QStringLiteral("insert into t values (?)"));
  const QString grand(2000, QLatin1Char('x'));
  c.beginTrans();
  QString texte;
  int inseres = 0;
  try {
    for (; inseres < 1000; ++inseres) insert.execute({grand});
  } catch (const VbError& e) {
    texte = e.description();
  }
  EXPECT_TRUE(texte.contains(QStringLiteral("est plein"))) << texte.toStdString();
  EXPECT_TRUE(insert.failed());
  c.rollbackTrans();
  c.execute(QStringLiteral("pragma max_page_count = 1073741823"));
  EXPECT_THROW(insert.execute({grand}), VbError);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
  // A statement prepared again runs.
  Statement(c, QStringLiteral("insert into t values (?)")).execute({grand});
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
}

TEST(StatementTest, BindsAsTheDriverDoesAndRefusesBadSqlInFrench) {
  QTemporaryDir dir;
  Connection c;
  c.open(newDatabase(dir));
  c.execute(QStringLiteral("create table t (a, b, c, d)"));
  Statement insert(c, QStringLiteral("insert into t values (?, ?, ?, ?)"));
  EXPECT_EQ(insert.execute({QString(), 12, 2.5, QStringLiteral("été")}), 1);
  EXPECT_EQ(c.scalar(QStringLiteral("select typeof(a) || typeof(b) || typeof(c) || d from t")),
            QStringLiteral("nullintegerrealété"));
  EXPECT_TRUE(Statement(c, QStringLiteral("select 1 from t where b = ?")).exists({12}));
  EXPECT_FALSE(Statement(c, QStringLiteral("select 1 from t where b = ?")).exists({13}));
  EXPECT_EQ(Statement(c, QStringLiteral("select count(*) from t")).firstInteger(), 1);
  try {
    Statement(c, QStringLiteral("select * from absente"));
    ADD_FAILURE();
  } catch (const VbError& e) {
    EXPECT_TRUE(e.description().startsWith(QStringLiteral("Table introuvable"))) << e.description().toStdString();
  }
}

// The row was changed by this program behind the recordset, so the checked
// update finds nothing and the row is written by its rowid: the moment before
// that write, another copy tries to commit a change of the row. It must not
// get in between (it is refused for the lock and may try again), or its
// change would be overwritten without a word.
struct Espion {
  Connection* autre = nullptr;
  bool essaye = false;
  QString refus;
};

int surInstruction(unsigned, void* ctx, void*, void* x) {
  auto* e = static_cast<Espion*>(ctx);
  const QString sql = QString::fromUtf8(static_cast<const char*>(x));
  if (!e->essaye && sql.startsWith(QLatin1String("update")) && !sql.contains(QLatin1String(" is ?"))) {
    e->essaye = true;
    try {
      e->autre->execute(QStringLiteral("update t set nom = 'AUTRE COPIE' where rowid = 1"));
    } catch (const VbError& err) {
      e->refus = err.description();
    }
  }
  return 0;
}

TEST(StatementTest, TheCheckAndTheWriteOfAnUpdateAreOneTransaction) {
  QTemporaryDir dir;
  const QString path = newDatabase(dir);
  Connection a, b;
  a.open(path);
  a.execute(QStringLiteral("create table t (nom text, ville text)"));
  a.execute(QStringLiteral("insert into t values ('BENALI', 'ALGER')"));
  b.open(path);
  Recordset rs;
  rs.open(QStringLiteral("t"), a);
  rs.moveFirst();
  ASSERT_EQ(rs.field(QStringLiteral("nom")).toString(), QStringLiteral("BENALI"));
  // This program's own change, behind the recordset.
  a.execute(QStringLiteral("update t set ville = 'ORAN' where rowid = 1"));
  Espion espion;
  espion.autre = &b;
  sqlite3_trace_v2(handleOf(a), SQLITE_TRACE_STMT, surInstruction, &espion);
  rs.setField(QStringLiteral("nom"), QStringLiteral("BENALI AHMED"));
  QString refusA;
  try {
    rs.update();
  } catch (const VbError& e) {
    refusA = e.description();
  }
  sqlite3_trace_v2(handleOf(a), 0, nullptr, nullptr);
  ASSERT_TRUE(espion.essaye);
  // The other copy was kept out while the write ran, and told so; this
  // copy's save went in whole.
  EXPECT_TRUE(espion.refus.contains(QStringLiteral("utilisée en ce moment"))) << espion.refus.toStdString();
  EXPECT_TRUE(refusA.isEmpty()) << refusA.toStdString();
  EXPECT_EQ(a.scalar(QStringLiteral("select nom from t")).toString(), QStringLiteral("BENALI AHMED"));
  EXPECT_EQ(a.scalar(QStringLiteral("select ville from t")).toString(), QStringLiteral("ORAN"));
}

}  // namespace
