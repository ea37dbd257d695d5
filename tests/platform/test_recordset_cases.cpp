// The recordset faults a stress test against a plain model found, one row per
// case: empty dates, queries judged by SQLite, writes to a vanished row, a
// renumbered row, rollbacks, views, Nulls and the types of joined columns.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "platform/database.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

using platform::Connection;
using platform::Recordset;
using platform::VbError;
namespace err = platform::err;

namespace {

// Fixture built fresh for every case: a temporary SQLite file, the connection on it, and two
// recordsets. Members are destroyed in reverse order, so both recordsets go before the connection,
// and the directory is removed last.
struct Base {
  QTemporaryDir dir;
  Connection cnx;
  Recordset rs;
  Recordset autre;

  Base() {
    // The file is created empty and closed, so `cnx.open` is given a path that already exists.
    QFile f(dir.filePath("cas.db"));
    f.open(QIODevice::WriteOnly);
    f.close();
    cnx.open(f.fileName());
    // Table t's integer primary key is its rowid. Row 2 has the largest v (3) and a Null date, and
    // several cases rely on that. Table u has no key and matches t only on ids 1 and 3. Table k's
    // column names read like SQL functions. Table vide stays empty. Table ligne has a two-column
    // key and not-null columns.
    for (const char* sql : {
             "CREATE TABLE t (id INTEGER PRIMARY KEY, a char(10), v Integer, d Date)",
             "insert into t values (1, 'A', 1, '2024-01-01'), (2, 'B', 3, null), (3, 'C', 2, '2024-03-05')",
             "CREATE TABLE u (id Integer, w char(10), e Date, h DateTime)",
             "insert into u values (1, 'X', '2023-12-31', '2024-02-29 13:45:10'), (3, 'Z', null, null)",
             "CREATE TABLE k (total Integer, min Integer, count Integer, nom char(5))",
             "insert into k values (10, 1, 4, 'K')",
             "CREATE VIEW vw AS select id, a, v from t",
             "CREATE TABLE vide (id Integer)",
             "CREATE TABLE ligne (num_salarie char(12) not null, annee Integer not null, date_es Date, "
             "PRIMARY KEY (num_salarie, annee))",
         })
      cnx.execute(sql);
  }

  // The error number an action throws; 0 when it throws nothing.
  static int erreur(const std::function<void()>& action) {
    // Only `VbError` is caught. Any other exception escapes and fails the test.
    try {
      action();
    } catch (const VbError& e) {
      return e.number();
    }
    return 0;
  }

  // Reads the field of every row by index through `valueAt`. It looks the field index up again on
  // each row, and it never moves the current row.
  QStringList colonne(Recordset& r, const char* champ) {
    QStringList out;
    for (int i = 0; i < r.recordCount(); ++i) out << r.valueAt(i, r.fieldIndex(champ)).toString();
    return out;
  }
};

// An empty date is stored as Null, and the recordset goes on moving.
void dateVide(Base& b, const QVariant& vide) {
  // `ligne` has a composite text and integer key, so the added row needs both key fields before
  // `update`. The later `setField` calls, with no `addNew`, edit the row just added, because it
  // stays current.
  b.rs.open("ligne", b.cnx);
  b.rs.addNew();
  b.rs.setField("num_salarie", "000000000001");
  b.rs.setField("annee", 2024);
  b.rs.setField("date_es", vide);
  EXPECT_EQ(Base::erreur([&] { b.rs.update(); }), 0);
  EXPECT_TRUE(b.cnx.scalar("select date_es is null from ligne").toBool());
  EXPECT_TRUE(platform::vb::isNull(b.rs.field("date_es")));
  // Again on a row that held a date.
  b.rs.setField("date_es", QDate(2024, 6, 30));
  b.rs.update();
  EXPECT_EQ(b.cnx.scalar("select date_es from ligne").toString(), "2024-06-30");
  b.rs.setField("date_es", vide);
  b.rs.update();
  EXPECT_TRUE(b.cnx.scalar("select date_es is null from ligne").toBool());
  // Table `ligne` holds one row, so `moveFirst` then `moveNext` must land on eof without an error.
  EXPECT_EQ(Base::erreur([&] { b.rs.moveFirst(); }), 0);
  EXPECT_EQ(Base::erreur([&] { b.rs.moveNext(); }), 0);
  EXPECT_TRUE(b.rs.eof());
}

// A query judged updatable reads its rows in its own order.
void lisible(Base& b, const char* sql, const QStringList& attendus, const char* champ) {
  // The query must be judged updatable. Its rows are then compared, in read order, with the
  // expected column text.
  b.rs.open(sql, b.cnx);
  EXPECT_TRUE(b.rs.updatable()) << sql;
  EXPECT_EQ(b.colonne(b.rs, champ), attendus) << sql;
}

// `nom` names the generated test and is printed by `PrintTo`. `jouer` runs against a newly built
// `Base`.
struct Cas {
  const char* nom;
  std::function<void(Base&)> jouer;
};

// Each entry becomes one instance of the parameterised test. Names must be unique and use only
// letters, digits and underscores, as gtest requires.
const Cas kCas[] = {
    {"date_vide_QDate", [](Base& b) { dateVide(b, QDate()); }},
    {"date_vide_QDateTime", [](Base& b) { dateVide(b, QDateTime()); }},
    {"date_vide_texte_blanc", [](Base& b) { dateVide(b, QStringLiteral("  ")); }},
    {"date_vide_variant_nul", [](Base& b) { dateVide(b, QVariant()); }},
    {"date_impossible_refusee_sans_rien_bloquer",
     [](Base& b) {
       // February has no 31st, so `setField` must throw `TypeMismatch`. It must also leave no edit
       // pending, because a pending edit would be flushed by `moveNext`.
       b.rs.open("t", b.cnx);
       EXPECT_EQ(Base::erreur([&] { b.rs.setField("d", "31/02/2024"); }), err::TypeMismatch);
       EXPECT_FALSE(b.rs.editing());
       EXPECT_EQ(Base::erreur([&] { b.rs.moveNext(); }), 0);
     }},
    {"tri_par_alias_du_select",
     [](Base& b) {
       // v is 1, 3 and 2 for ids 1, 2 and 3, so descending by w gives 3, 2, 1. The first row is id
       // 2, and writing the alias w must update its column v.
       lisible(b, "select v as w from t order by w desc", {"3", "2", "1"}, "w");
       b.rs.moveFirst();
       b.rs.setField("w", 30);
       b.rs.update();
       EXPECT_EQ(b.cnx.scalar("select v from t where id = 2").toInt(), 30);
       EXPECT_EQ(b.rs.field("w").toInt(), 30);
     }},
    {"tri_par_numero_de_colonne",
     [](Base& b) {
       // Column 2 is v, so ascending order gives A(1), C(2), B(3).
       lisible(b, "select a, v from t order by 2", {"A", "C", "B"}, "a");
     }},
    {"condition_sur_alias_et_colonne_calculee",
     [](Base& b) {
       // dbl is 2, 6 and 4 for A, B and C. `dbl > 2` keeps C(4) and B(6) in that order. The
       // current row is C (id 3): its computed column is refused, but its plain column a still
       // writes through.
       lisible(b, "select v*2 as dbl, a from t x where dbl > 2 order by dbl", {"C", "B"}, "a");
       EXPECT_EQ(Base::erreur([&] { b.rs.setField("dbl", 8); }), err::FieldNotUpdatable);
       b.rs.setField("a", "CC");
       b.rs.update();
       EXPECT_EQ(b.cnx.scalar("select a from t where id = 3").toString(), "CC");
     }},
    {"jointure_par_virgule_lue_entiere",
     [](Base& b) {
       // The two tables are joined by a comma and a WHERE condition, not by JOIN. Only ids 1 and 3
       // match, giving v 1, 2 and w X, Z. Adding and writing must both throw, though the number is
       // not fixed here.
       b.rs.open("select a.v, b.w from t a, u b where a.id = b.id order by a.id", b.cnx);
       EXPECT_FALSE(b.rs.updatable());
       EXPECT_EQ(b.colonne(b.rs, "w"), QStringList({"X", "Z"}));
       EXPECT_EQ(b.colonne(b.rs, "v"), QStringList({"1", "2"}));
       EXPECT_NE(Base::erreur([&] { b.rs.addNew(); }), 0);
       EXPECT_NE(Base::erreur([&] { b.rs.setField("v", 5); }), 0);
     }},
    {"colonnes_nommees_total_min_count",
     [](Base& b) {
       // Columns named like aggregate functions must still count as plain columns. The single row
       // stays updatable and `count` is written back.
       lisible(b, "select total, min, count from k", {"10"}, "total");
       b.rs.setField("count", 5);
       b.rs.update();
       EXPECT_EQ(b.cnx.scalar("select count from k").toInt(), 5);
     }},
    {"table_entre_guillemets",
     [](Base& b) {
       // The name in double quotes and the name in brackets both name table t. Descending v gives
       // B(3), C(2), A(1).
       lisible(b, "select * from \"t\"", {"A", "B", "C"}, "a");
       lisible(b, "select * from [t] order by v desc", {"B", "C", "A"}, "a");
     }},
    {"mot_select_dans_une_chaine_ou_un_commentaire",
     [](Base& b) {
       // Keywords inside a string literal or a comment must not make the query look grouped,
       // joined or compound. In the second query `v > 1` keeps B and C, ordered by a.
       lisible(b, "select * from t where a <> 'select x from y group by z' order by id", {"A", "B", "C"}, "a");
       lisible(b, "select a from t -- join u\n where v > 1 /* union */ order by a", {"B", "C"}, "a");
     }},
    {"agregats_et_ensembles_lus_entiers",
     [](Base& b) {
       // Aggregate, window, DISTINCT, GROUP BY, LIMIT, UNION, subquery, JOIN and CTE queries are
       // each read-only. Each must still return its rows.
       for (const char* sql :
            {"select count(*) from t", "select max(v) from t", "select a, sum(v) over () from t",
             "select distinct a from t", "select a from t group by a", "select a from t limit 2",
             "select a from t union select w from u", "select * from (select a from t)",
             "select t.a from t join u on u.id = t.id", "with c as (select a from t) select a from c"}) {
         b.rs.open(sql, b.cnx);
         EXPECT_FALSE(b.rs.updatable()) << sql;
         EXPECT_GT(b.rs.recordCount(), 0) << sql;
       }
     }},
    {"ligne_supprimee_par_un_autre_jeu",
     [](Base& b) {
       // Both recordsets stand on row 2 (B). The other one deletes it from the table. Writes
       // through rs must then report `RowDeleted`, and the table count of 2 shows rs deleted
       // nothing more. rs's current entry is gone, so `moveNext` reaches C.
       b.rs.open("t", b.cnx);
       b.autre.open("t", b.cnx);
       b.rs.setAbsolutePosition(2);
       b.autre.setAbsolutePosition(2);
       b.autre.deleteCurrent();
       b.rs.setField("v", 9);
       EXPECT_EQ(Base::erreur([&] { b.rs.update(); }), err::RowDeleted);
       EXPECT_TRUE(b.rs.editing());  // the change stays pending until cancelled
       b.rs.cancelUpdate();
       EXPECT_EQ(Base::erreur([&] { b.rs.deleteCurrent(); }), err::RowDeleted);
       EXPECT_EQ(b.cnx.scalar("select count(*) from t").toInt(), 2);
       EXPECT_EQ(Base::erreur([&] { b.rs.moveNext(); }), 0);
       EXPECT_EQ(b.rs.field("a").toString(), "C");
     }},
    {"cle_entiere_changee_suit_la_ligne",
     [](Base& b) {
       // Ordered by a, position 2 is B (id 2). After its key becomes 20 the recordset must still
       // point at that row: the next write finds it under key 20, and no copy is inserted, so the
       // count stays 3.
       b.rs.open("select * from t order by a", b.cnx);
       b.rs.setAbsolutePosition(2);
       b.rs.setField("id", 20);
       b.rs.update();
       EXPECT_EQ(b.rs.field("id").toInt(), 20);
       EXPECT_EQ(b.rs.field("a").toString(), "B");
       b.rs.setField("v", 7);
       b.rs.update();
       EXPECT_EQ(b.cnx.scalar("select v from t where id = 20").toInt(), 7);
       EXPECT_EQ(b.cnx.scalar("select count(*) from t").toInt(), 3);
       b.rs.deleteCurrent();
       EXPECT_EQ(b.cnx.scalar("select count(*) from t where a = 'B'").toInt(), 0);
     }},
    {"annulation_d_un_ajout",
     [](Base& b) {
       // The rollback undoes the add, so the count returns to 3. A later add must be appended
       // after C and become the current row.
       b.rs.open("t", b.cnx);
       b.rs.moveLast();
       QSignalSpy reset(&b.rs, &Recordset::reset);
       b.cnx.beginTrans();
       b.rs.addNew();
       b.rs.setField("a", "N");
       b.rs.update();
       b.cnx.rollbackTrans();
       EXPECT_GE(reset.count(), 2);  // the add, then the rollback
       EXPECT_EQ(b.rs.recordCount(), 3);
       b.rs.addNew();
       b.rs.setField("a", "M");
       b.rs.update();
       EXPECT_EQ(b.colonne(b.rs, "a"), QStringList({"A", "B", "C", "M"}));
       EXPECT_EQ(b.rs.field("a").toString(), "M");
     }},
    {"annulation_d_une_suppression",
     [](Base& b) {
       // After the rollback, the deleted row B must be back at position 2 and current again.
       b.rs.open("t", b.cnx);
       b.rs.setAbsolutePosition(2);
       b.cnx.beginTrans();
       b.rs.deleteCurrent();
       b.cnx.rollbackTrans();
       EXPECT_EQ(b.rs.recordCount(), 3);
       EXPECT_EQ(b.rs.absolutePosition(), 2);
       EXPECT_EQ(b.rs.field("a").toString(), "B");
     }},
    {"annulation_d_une_modification",
     [](Base& b) {
       // The second recordset reads in descending order, so C is first. After the rollback, rs
       // must show its first row as A again, and the other recordset must list C, B, A.
       b.rs.open("t", b.cnx);
       b.autre.open("select a from t order by a desc", b.cnx);
       EXPECT_EQ(b.autre.field("a").toString(), "C");
       b.cnx.beginTrans();
       b.rs.setField("a", "Z");
       b.rs.update();
       EXPECT_EQ(b.rs.field("a").toString(), "Z");
       b.cnx.rollbackTrans();
       EXPECT_EQ(b.rs.field("a").toString(), "A");
       EXPECT_EQ(b.colonne(b.autre, "a"), QStringList({"C", "B", "A"}));
     }},
    {"vue_ouverte_par_son_nom",
     [](Base& b) {
       // A view opened by name reads like a table but is not updatable.
       b.rs.open("vw", b.cnx);
       EXPECT_FALSE(b.rs.updatable());
       EXPECT_EQ(b.colonne(b.rs, "a"), QStringList({"A", "B", "C"}));
       EXPECT_NE(Base::erreur([&] { b.rs.addNew(); }), 0);
     }},
    {"scalaire_nul_absent",
     [](Base& b) {
       // `scalar` gives an invalid QVariant both for a NULL result (max over no rows, a Null date)
       // and for a query returning no row.
       EXPECT_FALSE(b.cnx.scalar("select max(id) from vide").isValid());
       EXPECT_FALSE(b.cnx.scalar("select d from t where id = 2").isValid());
       EXPECT_FALSE(b.cnx.scalar("select id from vide").isValid());
       EXPECT_EQ(b.cnx.scalar("select max(id) from t").toInt(), 3);
     }},
    {"suppression_de_la_seule_ligne",
     [](Base& b) {
       // Each pass first reduces t to row 1. `insert or ignore` restores that row after the
       // previous pass deleted it. Deleting the only row and then moving either way must succeed
       // and leave the recordset both bof and eof, with no position.
       for (bool precedente : {true, false}) {
         b.cnx.execute("delete from t where id <> 1");
         b.cnx.execute("insert or ignore into t (id, a) values (1, 'A')");
         b.rs.open("t", b.cnx);
         b.rs.deleteCurrent();
         EXPECT_EQ(Base::erreur([&] { precedente ? b.rs.movePrevious() : b.rs.moveNext(); }), 0) << precedente;
         EXPECT_TRUE(b.rs.bof() && b.rs.eof());
         EXPECT_EQ(b.rs.absolutePosition(), -1);
       }
     }},
    {"types_des_colonnes_d_une_table_jointe",
     [](Base& b) {
       // Column types come from the joined table's declarations, even under an alias. e, declared
       // Date, reads as a QDate; h, declared DateTime, keeps its time. Row id 3 has both Null.
       b.rs.open("select t.a, u.e as sortie, u.h from t join u on u.id = t.id order by t.id", b.cnx);
       EXPECT_FALSE(b.rs.updatable());
       EXPECT_EQ(b.rs.field("sortie"), QVariant(QDate(2023, 12, 31)));
       EXPECT_EQ(b.rs.field("h"), QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))));
       b.rs.moveNext();
       EXPECT_TRUE(platform::vb::isNull(b.rs.field("sortie")));
     }},
    {"valeurs_liees_en_nombre_faux_refusees_a_l_ouverture",
     [](Base& b) {
       // A placeholder with no value, two values for one placeholder, and an unfinished WHERE must
       // each fail as `Database` when the recordset is opened.
       EXPECT_EQ(Base::erreur([&] { b.rs.open("select * from t where v > ? order by a", b.cnx); }), err::Database);
       EXPECT_FALSE(b.rs.isOpen());
       EXPECT_EQ(Base::erreur([&] { b.rs.open("select * from t where v > ?", b.cnx, {1, 2}); }), err::Database);
       EXPECT_EQ(Base::erreur([&] { b.rs.open("select * from t where", b.cnx); }), err::Database);
     }},
    {"date_et_heure_gardent_l_heure",
     [](Base& b) {
       // Row id 1 is first. A QDateTime is stored as `yyyy-MM-dd HH:mm:ss` text, day-first text is
       // read as 6 May with its time, and an empty QDateTime stores NULL.
       b.rs.open("select * from u order by id", b.cnx);
       EXPECT_EQ(b.rs.field("h").toDateTime().time(), QTime(13, 45, 10));
       b.rs.setField("h", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
       b.rs.update();
       EXPECT_EQ(b.cnx.scalar("select h from u where id = 1").toString(), "2024-05-06 07:08:09");
       b.rs.setField("h", "06/05/2024 18:30");
       b.rs.update();
       EXPECT_EQ(b.rs.field("h").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(18, 30)));
       b.rs.setField("h", QDateTime());
       b.rs.update();
       EXPECT_TRUE(b.cnx.scalar("select h is null from u where id = 1").toBool());
     }},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class RecordsetCas : public ::testing::TestWithParam<Cas> {};

// Every case gets its own `Base`, so no database or recordset state passes from one case to the
// next.
TEST_P(RecordsetCas, SeComporteCommeAttendu) {
  Base b;
  GetParam().jouer(b);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordsetCas, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
