// Two copies of the program on one database file: a recordset writes or
// deletes a row only while it holds what the recordset read; otherwise the
// write fails with a French message and nothing changes, on either side.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "platform/database.h"
#include "platform/vb_error.h"

using platform::Connection;
using platform::Recordset;
using platform::VbError;
namespace err = platform::err;

namespace {

struct Copies {
  QTemporaryDir dir;
  Connection a;  // the copy whose window shows the row
  Connection b;  // the other copy
  Recordset rs;  // copy A's shared recordset

  Copies() {
    const QString path = dir.filePath("das.db");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();
    a.open(path);
    a.execute("CREATE TABLE employeur ( num_emp char(8) not null, rais_soc char(50), adresse char(100), "
              "PRIMARY KEY (num_emp))");
    a.execute("insert into employeur values ('11111111', 'SARL UN', 'ORAN')");
    a.execute("insert into employeur values ('33333333', 'SARL TROIS', 'ALGER')");
    b.open(path);
    rs.open("employeur", a);
    rs.moveLast();
    // Copy A's window shows employer 33333333.
    EXPECT_EQ(rs.field("num_emp").toString(), "33333333");
  }

  QStringList table() {
    QStringList out;
    Recordset r;
    r.open("select num_emp, rais_soc from employeur order by num_emp", b);
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << r.field(0).toString() + "/" + r.field(1).toString();
    return out;
  }
};

enum class Action { Update, Delete };

struct Case {
  const char* name;
  Action action;
  // What happens after copy A read its row: on copy B, or on A's own connection.
  std::function<void(Copies&)> meanwhile;
  int error;  // 0: the write goes through
  QStringList after;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const QStringList kUntouched{"11111111/SARL UN", "33333333/SARL TROIS"};

void changedByB(Copies& c) { c.b.execute("update employeur set rais_soc = 'SARL B' where num_emp = '33333333'"); }
void deletedByB(Copies& c) { c.b.execute("delete from employeur where num_emp = '33333333'"); }
void replacedByB(Copies& c) {
  c.b.execute("delete from employeur where num_emp = '33333333'");
  c.b.execute("insert into employeur values ('44444444', 'SARL QUATRE', 'BLIDA')");
  // The new employer took the deleted one's rowid.
  ASSERT_EQ(c.b.scalar("select rowid from employeur where num_emp = '44444444'").toInt(), 2);
}
void otherRowChangedByB(Copies& c) {
  c.b.execute("update employeur set rais_soc = 'SARL B' where num_emp = '11111111'");
}
void changedByA(Copies& c) { c.a.execute("update employeur set adresse = 'TIPAZA' where num_emp = '33333333'"); }

const Case kCases[] = {
    {"modifier_sans_concurrence", Action::Update, [](Copies&) {}, 0, {"11111111/SARL UN", "33333333/SARL A"}},
    {"supprimer_sans_concurrence", Action::Delete, [](Copies&) {}, 0, {"11111111/SARL UN"}},
    {"modifier_une_ligne_changee", Action::Update, changedByB, err::WriteConflict,
     {"11111111/SARL UN", "33333333/SARL B"}},
    {"supprimer_une_ligne_changee", Action::Delete, changedByB, err::WriteConflict,
     {"11111111/SARL UN", "33333333/SARL B"}},
    {"modifier_une_ligne_supprimee", Action::Update, deletedByB, err::RowDeleted, {"11111111/SARL UN"}},
    {"supprimer_une_ligne_supprimee", Action::Delete, deletedByB, err::RowDeleted, {"11111111/SARL UN"}},
    {"modifier_une_ligne_remplacee_sous_le_meme_rowid", Action::Update, replacedByB, err::WriteConflict,
     {"11111111/SARL UN", "44444444/SARL QUATRE"}},
    {"supprimer_une_ligne_remplacee_sous_le_meme_rowid", Action::Delete, replacedByB, err::WriteConflict,
     {"11111111/SARL UN", "44444444/SARL QUATRE"}},
    {"modifier_quand_une_autre_ligne_a_change", Action::Update, otherRowChangedByB, 0,
     {"11111111/SARL B", "33333333/SARL A"}},
    {"supprimer_quand_une_autre_ligne_a_change", Action::Delete, otherRowChangedByB, 0, {"11111111/SARL B"}},
    // The program's own statements behind its recordset are its own changes.
    {"modifier_apres_un_changement_du_programme_lui_meme", Action::Update, changedByA, 0,
     {"11111111/SARL UN", "33333333/SARL A"}},
    {"supprimer_apres_un_changement_du_programme_lui_meme", Action::Delete, changedByA, 0, {"11111111/SARL UN"}},
};

class TwoCopies : public ::testing::TestWithParam<Case> {};

TEST_P(TwoCopies, WritesOnlyTheRowAsRead) {
  const Case& k = GetParam();
  Copies c;
  k.meanwhile(c);
  int error = 0;
  QString text;
  try {
    if (k.action == Action::Update) {
      c.rs.setField("rais_soc", "SARL A");
      c.rs.update();
    } else {
      c.rs.deleteCurrent();
    }
  } catch (const VbError& e) {
    error = e.number();
    text = e.description();
  }
  EXPECT_EQ(error, k.error) << text.toStdString();
  EXPECT_EQ(c.table(), k.after);
  if (!k.error) return;
  // The message tells of the other user, in French; A's window stays as it
  // was: same current row, same values shown, the change still pending.
  EXPECT_TRUE(text.contains(QStringLiteral("un autre utilisateur"), Qt::CaseInsensitive)) << text.toStdString();
  EXPECT_EQ(c.rs.absolutePosition(), 2);
  EXPECT_EQ(c.rs.editing(), k.action == Action::Update);
  c.rs.cancelUpdate();
  EXPECT_EQ(c.rs.field("num_emp").toString(), "33333333");
  // The copy goes on working once it reads the table again.
  c.rs.requery();
  c.rs.moveLast();
  c.rs.setField("adresse", "MEDEA");
  c.rs.update();
  EXPECT_EQ(c.b.scalar("select count(*) from employeur where adresse = 'MEDEA'").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoCopies, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Every value read takes part in the check, dates and amounts included, and
// an unchanged row is written however its values are stored.
TEST(TwoCopiesValues, ValuesOfEveryKindCompareAsStored) {
  QTemporaryDir dir;
  const QString path = dir.filePath("das.db");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.close();
  Connection a, b;
  a.open(path);
  a.execute("CREATE TABLE ligne ( num char(12), sal double, d Date, m Currency, n Integer, t char(5) )");
  // An amount with more than four decimals, a date with a time, a number
  // kept as text: none of them would read back equal after a conversion.
  a.execute("insert into ligne values ('1', 1234.5678912, '2024-01-05 10:00:00', 10.123456, '12a', 12)");
  b.open(path);
  Recordset rs;
  rs.open("select * from ligne", a);
  rs.moveFirst();
  rs.setField("t", "X");
  EXPECT_NO_THROW(rs.update());
  rs.moveFirst();
  rs.field("sal");
  b.execute("update ligne set m = 10.1234561");
  rs.setField("t", "Y");
  EXPECT_THROW(rs.update(), VbError);
  EXPECT_EQ(b.scalar("select t from ligne").toString(), "X");
}

// A list read whole keeps the rows it read, whatever the other copy writes
// after, and tells whether its source, run again, still gives exactly them.
TEST(ReadWhole, KeepsItsRowsAndTellsWhetherTheSourceStillGivesThem) {
  const struct {
    const char* name;
    const char* byB;  // copy B's write after the list was read
    bool same;
  } cases[] = {
      {"nothing", "select 1", true},
      {"a row outside the source", "insert into employeur values ('66666666', 'SARL SIX', 'BLIDA')", true},
      {"a value", "update employeur set rais_soc = 'SARL B' where num_emp = '33333333'", false},
      {"an empty text made Null", "update employeur set adresse = null where num_emp = '11111111'", false},
      {"a row deleted", "delete from employeur where num_emp = '33333333'", false},
      {"a row added to the source", "insert into employeur values ('22222222', 'SARL DEUX', 'SETIF')", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Copies copies;
    copies.a.execute("update employeur set adresse = '' where num_emp = '11111111'");
    Recordset liste;
    liste.openWhole("select * from employeur where num_emp < '5'", copies.a);
    ASSERT_EQ(liste.recordCount(), 2);
    EXPECT_TRUE(liste.sameRowsAsSource());
    copies.b.execute(c.byB);
    EXPECT_EQ(liste.sameRowsAsSource(), c.same);
    // What it holds is what it read.
    liste.moveLast();
    EXPECT_EQ(liste.field("rais_soc").toString(), "SARL TROIS");
    EXPECT_EQ(liste.recordCount(), 2);
  }
  // A list kept as rowids reads its rows on need: it cannot say.
  Copies copies;
  EXPECT_THROW(copies.rs.sameRowsAsSource(), VbError);
}

}  // namespace
