// A window holds the row it shows (HeldRow): its saves go to that row by its
// rowid and compare against the values it was opened with, whatever the
// recordset reads again or is reopened on meanwhile. A save refused for a
// conflict stays refused, however often it is retried, until the window holds
// the row again (the clerk reopens it); a row another copy deleted refuses
// every save and nothing else is touched.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "platform/database.h"
#include "platform/engine_error.h"
#include "platform/vb_error.h"

using platform::Connection;
using platform::HeldRow;
using platform::Recordset;
using platform::VbError;
namespace err = platform::err;

namespace {

struct Copies {
  QTemporaryDir dir;
  Connection a;  // the copy whose window holds the row
  Connection b;  // the other copy
  Recordset rs;  // copy A's shared recordset
  HeldRow held;  // copy A's window

  Copies() {
    const QString path = dir.filePath("das.db");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();
    a.open(path);
    a.execute(
        "CREATE TABLE employeur ( num_emp char(8) not null, rais_soc char(50), adresse char(100), "
        "PRIMARY KEY (num_emp))");
    a.execute("insert into employeur values ('11111111', 'SARL UN', 'ORAN')");
    a.execute("insert into employeur values ('33333333', 'SARL TROIS', 'ALGER')");
    b.open(path);
    rs.open("employeur", a);
    rs.moveLast();
    held.hold(rs);
  }

  // One save of the window: in a transaction undone on failure (as the
  // employee and header windows save), or alone; the error number, 0 when written.
  int save(const QString& name, bool inTransaction) {
    try {
      if (inTransaction) a.beginTrans();
      held.update({{"rais_soc", name}});
      if (inTransaction) a.commitTrans();
      return 0;
    } catch (const VbError& e) {
      if (inTransaction) a.rollbackTrans();
      return e.number();
    }
  }

  QString name33() { return b.scalar("select rais_soc from employeur where num_emp = '33333333'").toString(); }
};

struct Case {
  const char* name;
  bool inTransaction;
  std::function<void(Copies&)> meanwhile;  // after the window opened, before its first save
  int first;                               // error of the first save (0: written)
  int retry;                               // error of the same save pressed again
  QString after;                           // employer 33333333's name, read by copy B
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void changedByB(Copies& c) { c.b.execute("update employeur set rais_soc = 'SARL B' where num_emp = '33333333'"); }
void deletedByB(Copies& c) { c.b.execute("delete from employeur where num_emp = '33333333'"); }
void changedByBThenRequery(Copies& c) {
  changedByB(c);
  // The list is read again (another window's save): the held values stay.
  c.rs.requery();
  c.rs.moveLast();
}
void changedByBThenRollback(Copies& c) {
  changedByB(c);
  // Another window of copy A undoes a transaction: every row is read again.
  c.a.beginTrans();
  c.a.execute("update employeur set adresse = 'X' where num_emp = '11111111'");
  c.a.rollbackTrans();
}

const Case kCases[] = {
    {"sans_concurrence_transaction", true, [](Copies&) {}, 0, 0, "SARL A"},
    {"sans_concurrence_seule", false, [](Copies&) {}, 0, 0, "SARL A"},
    {"change_par_b_transaction", true, changedByB, err::WriteConflict, err::WriteConflict, "SARL B"},
    {"change_par_b_seule", false, changedByB, err::WriteConflict, err::WriteConflict, "SARL B"},
    {"change_par_b_liste_relue", false, changedByBThenRequery, err::WriteConflict, err::WriteConflict, "SARL B"},
    {"change_par_b_autre_annulation", false, changedByBThenRollback, err::WriteConflict, err::WriteConflict, "SARL B"},
    // Read again by the rollback, the recordset no longer lists the row: the
    // held row still knows it is gone.
    {"supprime_par_b_transaction", true, deletedByB, err::RowDeleted, err::RowDeleted, ""},
    {"supprime_par_b_seule", false, deletedByB, err::RowDeleted, err::RowDeleted, ""},
};

class RetryAfterConflict : public ::testing::TestWithParam<Case> {};

TEST_P(RetryAfterConflict, StaysRefusedUntilTheRowIsHeldAgain) {
  const Case& k = GetParam();
  Copies c;
  k.meanwhile(c);
  EXPECT_EQ(c.save("SARL A", k.inTransaction), k.first);
  EXPECT_EQ(c.save("SARL A", k.inTransaction), k.retry);
  EXPECT_EQ(c.save("SARL A", k.inTransaction), k.retry);
  EXPECT_EQ(c.name33(), k.after);
  if (k.first == 0 || k.after.isEmpty()) return;
  // The clerk reopens the window: it holds the row again, shows B's values,
  // and its save goes through.
  c.held.release();
  c.held.hold(c.rs);
  EXPECT_EQ(c.rs.field("rais_soc").toString(), "SARL B");
  EXPECT_EQ(c.save("SARL A2", k.inTransaction), 0);
  EXPECT_EQ(c.name33(), "SARL A2");
}

INSTANTIATE_TEST_SUITE_P(Table, RetryAfterConflict, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holding reads the row again as the file holds it now: a window opened on
// a row another copy changed shows that change (the list too) and saves
// over it without a conflict.
TEST(HeldRow, HoldingReadsTheRowAsTheFileHoldsItNow) {
  Copies c;
  c.held.release();
  changedByB(c);
  EXPECT_EQ(c.rs.field("rais_soc").toString(), "SARL TROIS");  // the list as it read it
  c.held.hold(c.rs);
  EXPECT_EQ(c.held.value("rais_soc").toString(), "SARL B");
  EXPECT_EQ(c.rs.field("rais_soc").toString(), "SARL B");
  EXPECT_EQ(c.save("SARL A", false), 0);
  EXPECT_EQ(c.name33(), "SARL A");
}

// A row another copy deleted since the list read it cannot be held: the
// window says so as it opens; what was held before stays held.
TEST(HeldRow, ARowDeletedBeforeTheWindowOpensIsNotHeld) {
  Copies c;
  c.rs.moveFirst();
  c.rs.field("rais_soc");  // read by the list
  c.b.execute("delete from employeur where num_emp = '11111111'");
  try {
    c.held.hold(c.rs);
    ADD_FAILURE() << "held";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::RowDeleted);
    EXPECT_EQ(e.description(), platform::deletedByOtherText());
  }
  EXPECT_EQ(c.held.value("num_emp").toString(), "33333333");
  EXPECT_EQ(c.save("SARL A", false), 0);
  EXPECT_EQ(c.name33(), "SARL A");
}

// Another copy holds the file: the row cannot be read again, the hold fails
// with the engine's French text, and the list and the row held before are
// as they were (the list shows what it read; nothing asks the engine again).
TEST(HeldRow, ARowThatCannotBeReadLeavesTheListAndTheHeldRowAsTheyWere) {
  Copies c;
  c.rs.moveFirst();
  EXPECT_EQ(c.rs.field("rais_soc").toString(), "SARL UN");
  c.b.execute("begin exclusive");
  try {
    c.held.hold(c.rs);
    ADD_FAILURE() << "held";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::Database);
    EXPECT_EQ(e.description(), platform::lockedText());
  }
  EXPECT_EQ(c.rs.field("rais_soc").toString(), "SARL UN");
  EXPECT_EQ(c.held.value("num_emp").toString(), "33333333");
  c.b.execute("rollback");
}

// Before anything is asked, a save learns whether its write would be
// refused: the row in the file against the values it was held with. Nothing
// is written either way.
struct Avant {
  const char* name;
  std::function<void(Copies&)> meanwhile;
  int error;      // 0: the save may go on
  QString text;   // the refusal's text
  QString after;  // employer 33333333's name, read by copy B
};
void PrintTo(const Avant& c, std::ostream* os) { *os << c.name; }

const Avant kAvant[] = {
    {"sans_changement", [](Copies&) {}, 0, {}, "SARL TROIS"},
    {"change_par_b", changedByB, err::WriteConflict, platform::changedByOtherText(), "SARL B"},
    {"supprime_par_b", deletedByB, err::RowDeleted, platform::deletedByOtherText(), ""},
    // The freed rowid holds another employer.
    {"remplace_par_b",
     [](Copies& c) {
       const QVariant rowid = c.b.scalar("select rowid from employeur where num_emp = '33333333'");
       c.b.execute("delete from employeur where num_emp = '33333333'");
       c.b.execute("insert into employeur (rowid, num_emp, rais_soc, adresse) values (?, '44444444', 'SARL Q', 'X')",
                   {rowid});
     },
     err::WriteConflict, platform::changedByOtherText(), ""},
    // Changed by this copy alone (another of its windows): the write goes by rowid.
    {"change_par_a",
     [](Copies& c) { c.a.execute("update employeur set adresse = 'ORAN' where num_emp = '33333333'"); },
     0,
     {},
     "SARL TROIS"},
};

class RequireSavable : public ::testing::TestWithParam<Avant> {};

TEST_P(RequireSavable, RefusesWhatTheWriteWouldRefuseAndWritesNothing) {
  const Avant& k = GetParam();
  Copies c;
  k.meanwhile(c);
  for (int essai = 1; essai <= 2; ++essai) {
    int error = 0;
    QString text;
    try {
      c.held.requireSavable();
    } catch (const VbError& e) {
      error = e.number();
      text = e.description();
    }
    EXPECT_EQ(error, k.error) << "try " << essai;
    EXPECT_EQ(text, k.text) << "try " << essai;
    EXPECT_EQ(c.name33(), k.after) << "try " << essai;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RequireSavable, ::testing::ValuesIn(kAvant),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeldRow, DeleteComparesAgainstTheHeldValuesToo) {
  Copies c;
  changedByBThenRollback(c);
  EXPECT_THROW(c.held.remove(), VbError);
  EXPECT_EQ(c.name33(), "SARL B");
}

TEST(HeldRow, DeleteGoesToTheHeldRowWhereverTheListIs) {
  Copies c;
  c.rs.moveFirst();
  c.held.remove();
  EXPECT_FALSE(c.held.held());
  EXPECT_EQ(c.b.scalar("select group_concat(num_emp) from employeur").toString(), "11111111");
  EXPECT_EQ(c.rs.recordCount(), 1);
}

// What copy B's connection reads of the whole table.
QString dump(Connection& b) {
  return b
      .scalar(
          "select group_concat(rowid || ':' || num_emp || ':' || rais_soc || ':' || adresse, ';') from "
          "(select * from employeur order by rowid)")
      .toString();
}

// Copy B deletes the held row and adds another employer: whatever the list
// shows at that place after A's rollback, every save of A is refused with the
// deleted text and no row changes.
TEST(HeldRow, AfterADeleteByAnotherCopyEverySaveIsRefusedAndNothingChanges) {
  for (bool inTransaction : {true, false}) {
    SCOPED_TRACE(inTransaction);
    Copies c;
    c.rs.moveFirst();
    c.held.hold(c.rs);  // 11111111, the first row
    c.b.execute("delete from employeur where num_emp = '11111111'");
    c.b.execute("insert into employeur values ('22222222', 'SARL DEUX', 'BLIDA')");
    const QString before = dump(c.b);
    for (int essai = 0; essai < 3; ++essai) {
      try {
        if (inTransaction) c.a.beginTrans();
        c.held.update({{"rais_soc", "SARL A"}, {"adresse", "TLEMCEN"}});
        if (inTransaction) c.a.commitTrans();
        ADD_FAILURE() << "save " << essai << " written";
      } catch (const VbError& e) {
        if (inTransaction) c.a.rollbackTrans();
        EXPECT_EQ(e.number(), err::RowDeleted);
        EXPECT_TRUE(e.description().startsWith("Un autre utilisateur a supprimé cet enregistrement"))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("Rien n'a été enregistré"));
      }
      EXPECT_TRUE(c.held.gone());
      EXPECT_EQ(dump(c.b), before) << "save " << essai;
      // The list is on another employer now: the held row does not follow it.
      if (c.rs.recordCount() > 0) c.rs.moveFirst();
    }
    EXPECT_THROW(c.held.remove(), VbError);
    EXPECT_EQ(dump(c.b), before);
  }
}

// B deletes the held row, the last one, and adds another, which the engine
// gives the same rowid: no save of A writes it.
TEST(HeldRow, ARowidTakenAgainByAnotherRowIsNotWritten) {
  Copies c;
  c.b.execute("delete from employeur where num_emp = '33333333'");
  c.b.execute("insert into employeur values ('22222222', 'SARL DEUX', 'BLIDA')");
  ASSERT_EQ(c.b.scalar("select rowid from employeur where num_emp = '22222222'").toInt(), 2);
  const QString before = dump(c.b);
  for (int essai = 0; essai < 3; ++essai) {
    EXPECT_NE(c.save("SARL A", essai % 2 == 0), 0);
    EXPECT_EQ(dump(c.b), before) << "save " << essai;
  }
}

// Another window reopens the shared recordset on other rows: the held row
// keeps its identity and writes its own row only.
TEST(HeldRow, KeepsItsRowWhenTheRecordsetIsReopenedElsewhere) {
  Copies c;
  c.rs.open("select * from employeur where num_emp = '11111111'", c.a);
  c.held.update({{"adresse", "CONSTANTINE"}});
  EXPECT_EQ(c.b.scalar("select adresse from employeur where num_emp = '33333333'").toString(), "CONSTANTINE");
  EXPECT_EQ(c.b.scalar("select adresse from employeur where num_emp = '11111111'").toString(), "ORAN");
  EXPECT_EQ(c.held.value("adresse").toString(), "CONSTANTINE");
  // Even on another table altogether.
  c.a.execute("create table autre (x char(10))");
  c.a.execute("insert into autre values ('X')");
  c.rs.open("autre", c.a);
  c.held.update({{"adresse", "ANNABA"}});
  EXPECT_EQ(c.b.scalar("select adresse from employeur where num_emp = '33333333'").toString(), "ANNABA");
  EXPECT_EQ(c.b.scalar("select x from autre").toString(), "X");
}

// The held values follow a save: at once, or inside a transaction at its
// commit; a rollback leaves the values it was opened with.
TEST(HeldRow, TakesTheWrittenValuesAtCommitOnly) {
  Copies c;
  c.a.beginTrans();
  c.held.update({{"rais_soc", "SARL X"}});
  EXPECT_EQ(c.held.value("rais_soc").toString(), "SARL TROIS");
  c.a.rollbackTrans();
  EXPECT_EQ(c.held.value("rais_soc").toString(), "SARL TROIS");
  EXPECT_EQ(c.save("SARL Y", true), 0);
  EXPECT_EQ(c.held.value("rais_soc").toString(), "SARL Y");
  // B changes it after A's save: refused, A's values stay.
  changedByB(c);
  EXPECT_EQ(c.save("SARL Z", true), err::WriteConflict);
  EXPECT_EQ(c.name33(), "SARL B");
}

TEST(HeldRow, AComputedOrUnknownFieldIsNotWritten) {
  Copies c;
  c.rs.open("select num_emp, upper(rais_soc) as grand from employeur", c.a);
  c.rs.moveLast();
  HeldRow h;
  h.hold(c.rs);
  EXPECT_EQ(h.value("grand").toString(), "SARL TROIS");
  try {
    h.update({{"grand", "X"}});
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::FieldNotUpdatable);
  }
  EXPECT_THROW(h.update({{"inconnu", "X"}}), VbError);
  EXPECT_EQ(c.name33(), "SARL TROIS");
}

TEST(HeldRow, ASecondSaveOfTheSameWindowGoesThrough) {
  Copies c;
  EXPECT_EQ(c.save("SARL A", false), 0);
  // Another copy commits elsewhere: the window's own save is no conflict.
  c.b.execute("update employeur set rais_soc = 'SARL B' where num_emp = '11111111'");
  EXPECT_EQ(c.save("SARL A2", false), 0);
  EXPECT_EQ(c.name33(), "SARL A2");
}

TEST(HeldRow, MoveToFindsTheHeldRowOrSaysItIsGone) {
  Copies c;
  c.rs.moveFirst();
  c.held.moveTo();
  EXPECT_EQ(c.rs.field("num_emp").toString(), "33333333");
  c.rs.open("select * from employeur where num_emp = '11111111'", c.a);
  try {
    c.held.moveTo();
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::NoCurrentRecord);
    EXPECT_TRUE(e.description().contains("ne fait plus partie de la liste")) << e.description().toStdString();
  }
}

TEST(HeldRow, LetGoWhenTheRecordsetGoesFirst) {
  HeldRow held;
  {
    Copies c;
    held.hold(c.rs);
    EXPECT_TRUE(held.held());
  }
  EXPECT_FALSE(held.held());
  held.release();
}

}  // namespace
