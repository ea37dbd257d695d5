// A connection belongs to the thread that opened it: every door to its
// engine (the connection's own calls, its statements and their reads, its
// recordsets, forward recordsets and held rows) refuses another thread with
// one French text before anything is done; what another thread destroys is
// finalized by the owner, which is then told. The transaction's state is the
// engine's; the quick check's watcher is stopped on every path.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/database.h"
#include "platform/forward_recordset.h"
#include "platform/sql_engine.h"
#include "platform/statement.h"
#include "platform/vb_error.h"

using platform::Connection;
using platform::ForwardRecordset;
using platform::HeldRow;
using platform::Recordset;
using platform::Statement;
using platform::VbError;

namespace {

const QString kAutreFil = QStringLiteral(
    "La base de données est utilisée par un autre fil d'exécution que celui qui l'a ouverte : l'opération n'a "
    "pas été faite.");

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

// The statements the engine holds prepared on a connection (read without
// its door, which would let go of what another thread left).
int prepared(sqlite3* h) {
  int n = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) ++n;
  return n;
}

// What f threw on a thread of its own: the VbError's number and text, or
// what else happened.
struct Issue {
  int number = 0;
  QString text = QStringLiteral("(rien)");
};
Issue onAnotherThread(const std::function<void()>& f) {
  Issue issue;
  std::thread([&] {
    try {
      f();
    } catch (const VbError& e) {
      issue = {e.number(), e.description()};
    } catch (const std::exception& e) {
      issue.text = QString::fromUtf8(e.what());
    }
  }).join();
  return issue;
}

// The table's rows as a separate reader sees them.
QString contents(Connection& c) {
  return c.scalar(QStringLiteral("select group_concat(a || ':' || b, ' ') from (select a, b from t order by a)"))
      .toString();
}

class ConnectionThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    path = newDatabase(dir);
    c.open(path);
    c.execute(QStringLiteral("create table t (a integer, b text)"));
    c.execute(QStringLiteral("insert into t values (1, 'un'), (2, 'deux'), (3, 'trois')"));
    reader.open(path);
  }
  QTemporaryDir dir;
  QString path;
  Connection c;
  Connection reader;  // another copy of the program
  const QString before = QStringLiteral("1:un 2:deux 3:trois");
};

// What the owner has open when another thread tries a door: a walk on its
// first row, recordsets (one never read, one whose first row was read), a
// forward walk on its first row, a held row.
struct Opened {
  explicit Opened(Connection& c)
      : walk(c, QStringLiteral("select a, b from t order by a")),
        insert(c, QStringLiteral("insert into t values (?, ?)")) {
    walk.start();
    walk.next();
    fresh.open(QStringLiteral("t"), c);
    read.open(QStringLiteral("select * from t order by a"), c);
    read.moveFirst();
    (void)read.field(QStringLiteral("b"));
    forward.open(QStringLiteral("select a, b from t order by a"), c);
    forward.next();
    held.hold(read);
  }
  Statement walk;
  Statement insert;
  Recordset fresh;
  Recordset read;
  ForwardRecordset forward;
  HeldRow held;
};

TEST_F(ConnectionThreads, EveryDoorRefusesAnotherThreadAndDoesNothing) {
  const struct {
    const char* door;
    std::function<void(Opened&)> there;                   // on another thread
    std::function<void(Opened&)> first = [](Opened&) {};  // the owner, before
    std::function<void(Opened&)> then = [](Opened&) {};   // the owner, after
  } doors[] = {
      // The connection.
      {"execute", [&](Opened&) { c.execute(QStringLiteral("insert into t values (4, 'quatre')")); }},
      {"scalar", [&](Opened&) { c.scalar(QStringLiteral("select count(*) from t")); }},
      {"beginTrans", [&](Opened&) { c.beginTrans(); }},
      {"commitTrans", [&](Opened&) { c.commitTrans(); },
       [&](Opened&) {
         c.beginTrans();
         c.execute(QStringLiteral("insert into t values (4, 'quatre')"));
       },
       [&](Opened&) {
         EXPECT_TRUE(c.inTransaction());
         c.rollbackTrans();
       }},
      {"rollbackTrans", [&](Opened&) { c.rollbackTrans(); },
       [&](Opened&) {
         c.beginTrans();
         c.execute(QStringLiteral("delete from t"));
       },
       [&](Opened&) {
         EXPECT_TRUE(c.inTransaction());
         c.rollbackTrans();
       }},
      {"inTransaction", [&](Opened&) { c.inTransaction(); }},
      {"readOnly", [&](Opened&) { c.readOnly(); }},
      {"quickCheck", [&](Opened&) { c.quickCheck(1000); }},
      {"tableExists", [&](Opened&) { c.tableExists(QStringLiteral("t")); }},
      {"columnNames", [&](Opened&) { c.columnNames(QStringLiteral("t")); }},
      {"columnType", [&](Opened&) { c.columnType(QStringLiteral("t"), QStringLiteral("a")); }},
      {"close", [&](Opened&) { c.close(); }},
      {"open again", [&](Opened&) { c.open(path); }},
      {"db", [&](Opened&) { c.db(); }},
      // Statements, made there or by the owner.
      {"a statement made", [&](Opened&) { Statement(c, QStringLiteral("select 1")); }},
      {"Statement::execute",
       [](Opened& o) {
         o.insert.execute({4, QStringLiteral("quatre")});
       }},
      {"Statement::firstInteger",
       [](Opened& o) {
         o.insert.firstInteger({4, QStringLiteral("quatre")});
       }},
      {"Statement::exists",
       [](Opened& o) {
         o.insert.exists({4, QStringLiteral("quatre")});
       }},
      {"Statement::start", [](Opened& o) { o.walk.start(); }},
      {"Statement::next", [](Opened& o) { o.walk.next(); }},
      {"Statement::columnCount", [](Opened& o) { o.walk.columnCount(); }},
      {"Statement::declaredType", [](Opened& o) { o.walk.declaredType(1); }},
      {"Statement::isNull", [](Opened& o) { o.walk.isNull(1); }},
      {"Statement::value", [](Opened& o) { o.walk.value(1); }},
      {"Statement::text", [](Opened& o) { o.walk.text(1); }},
      {"Statement::isText", [](Opened& o) { o.walk.isText(1); }},
      {"Statement::textView", [](Opened& o) { o.walk.textView(1); }},
      // Recordsets.
      {"Recordset::open (a new one)", [&](Opened&) { Recordset().open(QStringLiteral("t"), c); }},
      {"Recordset::open (again)", [&](Opened& o) { o.read.open(QStringLiteral("t"), c); }},
      {"Recordset::requery", [](Opened& o) { o.read.requery(); }},
      {"Recordset::refreshFields", [](Opened& o) { o.read.refreshFields(); }},
      {"Recordset::readValuesAgain", [](Opened& o) { o.read.readValuesAgain(); }},
      {"Recordset::recordCount (never read)", [](Opened& o) { o.fresh.recordCount(); }},
      {"Recordset::recordCount (read)", [](Opened& o) { o.read.recordCount(); }},
      {"Recordset::moveNext", [](Opened& o) { o.read.moveNext(); }},
      {"Recordset::field (never read)", [](Opened& o) { o.fresh.field(QStringLiteral("b")); }},
      {"Recordset::field (read)", [](Opened& o) { o.read.field(QStringLiteral("b")); }},
      {"Recordset::valueAt", [](Opened& o) { o.read.valueAt(0, 1); }},
      {"Recordset::setField", [](Opened& o) { o.read.setField(QStringLiteral("b"), QStringLiteral("UN")); }},
      {"Recordset::update", [](Opened& o) { o.read.update(); },
       [](Opened& o) { o.read.setField(QStringLiteral("b"), QStringLiteral("UN")); },
       [](Opened& o) { o.read.cancelUpdate(); }},
      {"Recordset::addNew", [](Opened& o) { o.read.addNew(); }},
      {"Recordset::deleteCurrent", [](Opened& o) { o.read.deleteCurrent(); }},
      {"Recordset::close", [](Opened& o) { o.read.close(); }},
      // Forward recordsets.
      {"ForwardRecordset::open", [&](Opened&) { ForwardRecordset().open(QStringLiteral("select a from t"), c); }},
      {"ForwardRecordset::next", [](Opened& o) { o.forward.next(); }},
      {"ForwardRecordset::value", [](Opened& o) { o.forward.value(1); }},
      {"ForwardRecordset::close", [](Opened& o) { o.forward.close(); }},
      // Held rows.
      {"HeldRow::hold", [](Opened& o) { HeldRow().hold(o.read); }},
      {"HeldRow::update",
       [](Opened& o) {
         o.held.update({{QStringLiteral("b"), QStringLiteral("UN")}});
       }},
      {"HeldRow::remove", [](Opened& o) { o.held.remove(); }},
      {"HeldRow::moveTo", [](Opened& o) { o.held.moveTo(); }},
  };
  for (const auto& d : doors) {
    SCOPED_TRACE(d.door);
    {
      Opened o(c);
      d.first(o);
      const Issue issue = onAnotherThread([&] { d.there(o); });
      EXPECT_EQ(issue.number, platform::err::Database);
      EXPECT_EQ(issue.text, kAutreFil);
      // The owner's objects go on where they were.
      EXPECT_EQ(o.walk.value(1).toString(), QStringLiteral("un"));
      EXPECT_EQ(o.forward.value(1).toString(), QStringLiteral("un"));
      d.then(o);
      EXPECT_EQ(o.read.field(QStringLiteral("b")).toString(), QStringLiteral("un"));
      EXPECT_EQ(o.held.value(QStringLiteral("b")).toString(), QStringLiteral("un"));
    }
    ASSERT_TRUE(c.isOpen());
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(contents(c), before);
    EXPECT_EQ(contents(reader), before);
  }
  // Nothing was left behind: the owner's next write goes through.
  c.execute(QStringLiteral("insert into t values (4, 'quatre')"));
  EXPECT_EQ(contents(reader), before + QStringLiteral(" 4:quatre"));
}

// Destroyed on another thread, what holds the engine's statements touches
// nothing there: the owner finalizes them at its next use, which says why it
// was not done; the use after runs, and another copy can write again (the
// walk's read lock is gone). A close finalizes them too, saying nothing.
TEST_F(ConnectionThreads, WhatAnotherThreadDestroysIsFinalizedByTheOwner) {
  const int none = prepared(handleOf(c));
  const struct {
    const char* what;
    std::function<std::shared_ptr<void>()> make;  // by the owner, on a walk
  } kinds[] = {
      {"a statement",
       [&] {
         auto st = std::make_shared<Statement>(c, QStringLiteral("select a from t"));
         st->start();
         st->next();
         return st;
       }},
      {"a forward recordset",
       [&] {
         auto f = std::make_shared<ForwardRecordset>();
         f->open(QStringLiteral("select a from t"), c);
         f->next();
         return f;
       }},
      {"a recordset",
       [&] {
         auto rs = std::make_shared<Recordset>();
         rs->open(QStringLiteral("t"), c);
         rs->moveFirst();
         rs->setField(QStringLiteral("b"), QStringLiteral("UN"));
         rs->update();
         return rs;
       }},
  };
  for (bool closed : {false, true}) {
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + (closed ? ", then a close" : ", then a use"));
      sqlite3* h = handleOf(c);
      std::shared_ptr<void> object = k.make();
      const int held = prepared(h);
      ASSERT_GT(held, none);
      const Issue issue = onAnotherThread([&] { object.reset(); });
      EXPECT_EQ(issue.text, QStringLiteral("(rien)"));
      EXPECT_EQ(prepared(h), held);
      if (closed) {
        c.close();
        c.open(path);
      } else {
        try {
          c.scalar(QStringLiteral("select 1"));
          ADD_FAILURE() << "the owner's next use was not told";
        } catch (const VbError& e) {
          EXPECT_EQ(e.description(), kAutreFil);
        }
        EXPECT_EQ(prepared(h), none);
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 3);
      }
      reader.execute(QStringLiteral("update t set b = 'un' where a = 1"));
    }
  }
}

// The quick check's watcher is stopped and waited for on every way out: an
// exception in its scope neither ends the program nor waits for the time,
// and no interrupt reaches a statement run after it.
TEST_F(ConnectionThreads, TheWatcherStopsOnEveryWayOut) {
  using namespace std::chrono_literals;
  sqlite3* h = handleOf(c);
  EXPECT_THROW(
      {
        const platform::detail::InterruptAfter watcher(h, 10min);
        throw std::runtime_error("en cours de route");
      },
      std::runtime_error);
  EXPECT_THROW(
      {
        const platform::detail::InterruptAfter watcher(h, 20ms);
        throw std::runtime_error("en cours de route");
      },
      std::runtime_error);
  // Long enough for a watcher left behind to interrupt it.
  const QString longue = QStringLiteral(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000000) select sum(i) from n");
  EXPECT_EQ(c.scalar(longue).toLongLong(), 4500001500000LL);
  // Within its scope, it interrupts what runs at the time.
  {
    const platform::detail::InterruptAfter watcher(h, 20ms);
    Statement st(c, longue);
    try {
      st.firstInteger();
      ADD_FAILURE() << "not interrupted";
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), platform::err::Database);
    }
  }
  EXPECT_TRUE(c.quickCheck(5000));
}

// "Is a transaction open?" has one answer, the engine's, however the
// transaction was begun or ended.
TEST_F(ConnectionThreads, TheTransactionIsTheEngines) {
  const struct {
    const char* how;
    QString begin, end;
  } ways[] = {
      {"begin, commit", QStringLiteral("begin"), QStringLiteral("commit")},
      {"begin immediate, rollback", QStringLiteral("begin immediate"), QStringLiteral("rollback")},
      {"savepoint, release", QStringLiteral("savepoint x"), QStringLiteral("release x")},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    EXPECT_FALSE(c.inTransaction());
    Statement(c, w.begin).execute();
    EXPECT_TRUE(c.inTransaction());
    Statement(c, w.end).execute();
    EXPECT_FALSE(c.inTransaction());
  }
  // Begun here, ended by a statement.
  c.beginTrans();
  EXPECT_TRUE(c.inTransaction());
  Statement(c, QStringLiteral("rollback")).execute();
  EXPECT_FALSE(c.inTransaction());
  c.close();
  EXPECT_FALSE(c.inTransaction());
}

}  // namespace
