// A write that keeps its rules over other rows, with two copies of the
// program on one database file: the rules are read under the write lock, so
// the other copy cannot commit between the rules and the write; a rule
// broken by the other copy refuses the write with the rule's text and
// nothing is written, as the other copy reads the file afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/database.h"
#include "platform/rule_write.h"
#include "platform/vb_error.h"

using platform::Connection;
using platform::RuleRefusal;
using platform::VbError;
using platform::WriteRule;
namespace err = platform::err;

namespace {

const QString kDeuxLignes = QStringLiteral("au moins deux lignes pour ce salarié");

struct Copies {
  QTemporaryDir dir;
  Connection a;  // the copy that writes
  Connection b;  // the other copy

  Copies() {
    const QString path = dir.filePath("das.db");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();
    a.open(path);
    a.execute("create table ligne (num char(12) not null, sal double)");
    a.execute("insert into ligne values ('A', 100)");
    b.open(path);
  }

  // At most two lines of an employee: the rule as a window checks it.
  static WriteRule auPlusDeux(const QString& num) {
    return [num](Connection& c) {
      return c.scalar("select count(*) from ligne where num = ?", {num}).toInt() >= 2 ? kDeuxLignes : QString();
    };
  }
  void ajouter(const QString& num, double sal) {
    platform::writeKeepingRules(a, {auPlusDeux(num)}, [&] {
      a.execute("insert into ligne values (?, ?)", {num, sal});
    });
  }
  // The table as the other copy reads it.
  QStringList table() {
    QStringList out;
    platform::Recordset r;
    r.open("select num, sal from ligne order by rowid", b);
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << r.field(0).toString() + "/" + r.field(1).toString();
    return out;
  }
};

TEST(RuleWrite, AWriteKeepingItsRuleIsCommitted) {
  Copies c;
  c.ajouter("A", 200);
  EXPECT_EQ(c.table(), QStringList({"A/100", "A/200"}));
  // Nothing stays open: the other copy writes at once.
  c.b.execute("insert into ligne values ('B', 1)");
  EXPECT_FALSE(c.a.inTransaction());
}

// The other copy added a line after this copy's window checked the rule: the
// write is refused with the rule's text, and only the other copy's line is
// there.
TEST(RuleWrite, ARuleBrokenByTheOtherCopyRefusesTheWriteWithItsText) {
  Copies c;
  c.b.execute("insert into ligne values ('A', 300)");
  try {
    c.ajouter("A", 200);
    FAIL() << "written";
  } catch (const RuleRefusal& e) {
    EXPECT_EQ(e.description(), kDeuxLignes);
    EXPECT_EQ(e.number(), err::RuleBroken);
    EXPECT_EQ(e.icon(), platform::Icon::Warning);
  }
  EXPECT_EQ(c.table(), QStringList({"A/100", "A/300"}));
  EXPECT_FALSE(c.a.inTransaction());
  c.b.execute("insert into ligne values ('B', 1)");  // no lock left behind
}

// From the first rule's read to the commit the other copy cannot commit: its
// write waits the busy time and fails, and the rule read stays true.
TEST(RuleWrite, TheOtherCopyCannotCommitBetweenTheRuleAndTheWrite) {
  Copies c;
  bool tente = false;
  const WriteRule pendant = [&](Connection&) {
    tente = true;
    EXPECT_THROW(c.b.execute("insert into ligne values ('A', 300)"), VbError);
    return QString();
  };
  platform::writeKeepingRules(c.a, {Copies::auPlusDeux("A"), pendant},
                              [&] { c.a.execute("insert into ligne values ('A', 200)"); });
  EXPECT_TRUE(tente);
  EXPECT_EQ(c.table(), QStringList({"A/100", "A/200"}));
}

// The other copy holding the lock: the write waits, then gives the French
// lock message; nothing is written and no rule was read.
TEST(RuleWrite, AnotherCopyHoldingTheLockRefusesBeforeAnyRule) {
  Copies c;
  c.b.beginWriteTrans();
  bool lue = false;
  try {
    platform::writeKeepingRules(c.a, {[&](Connection&) {
                                  lue = true;
                                  return QString();
                                }},
                                [&] { c.a.execute("insert into ligne values ('A', 200)"); });
    FAIL() << "written";
  } catch (const RuleRefusal&) {
    FAIL() << "refused by a rule";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::Database);
    EXPECT_TRUE(e.description().contains(QStringLiteral("utilisée en ce moment"))) << e.description().toStdString();
  }
  EXPECT_FALSE(lue);
  c.b.rollbackTrans();
  EXPECT_EQ(c.table(), QStringList({"A/100"}));
}

// A write that fails after part of it was done leaves nothing of it.
TEST(RuleWrite, AFailedWriteLeavesNothing) {
  Copies c;
  EXPECT_THROW(platform::writeKeepingRules(c.a, {Copies::auPlusDeux("C")},
                                           [&] {
                                             c.a.execute("insert into ligne values ('C', 1)");
                                             throw std::runtime_error("disque plein");
                                           }),
               std::runtime_error);
  EXPECT_EQ(c.table(), QStringList({"A/100"}));
  EXPECT_FALSE(c.a.inTransaction());
}

// Inside a transaction of the caller: only once it holds the write lock (it
// has written) do the rules and the write nest in it; before, the write is
// refused and nothing is touched.
TEST(RuleWrite, NestedOnlyInATransactionHoldingTheWriteLock) {
  Copies c;
  c.a.beginTrans();
  (void)c.a.scalar("select count(*) from ligne");  // read only: no write lock yet
  try {
    c.ajouter("D", 1);
    FAIL() << "written";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::Database);
  }
  c.a.execute("insert into ligne values ('E', 1)");
  c.ajouter("D", 1);
  c.a.execute("insert into ligne values ('D', 2)");
  // A refusal undoes its own part only; the caller's transaction goes on.
  EXPECT_THROW(c.ajouter("D", 3), RuleRefusal);
  EXPECT_TRUE(c.a.inTransaction());
  c.a.commitTrans();
  EXPECT_EQ(c.table(), QStringList({"A/100", "E/1", "D/1", "D/2"}));
}

}  // namespace
