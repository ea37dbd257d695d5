// A seeded random walk of two recordsets over one table, checked after every
// step against a plain in-memory model of the table and of each recordset:
// moves, positions, pages and their eviction, add/edit/delete (renumbered and
// vanished rows included), requery and reopening, plain SQL beside them,
// transactions and rollbacks.
//
// What the model holds a recordset to: its rows are the rows of its query when
// it was opened, requeried or a rollback made it read them again; its own
// writes show at once; a row written by someone else may show its old or its
// new values until then (the model checks it no more, but writes to it must
// still succeed or fail as the table says).
//
// Bounded: a few seeds of a few thousand steps. RECORDSET_MODEL_SEEDS=n runs
// seeds 1..n instead, RECORDSET_MODEL_STEPS=n that many steps each.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "platform/database.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

using platform::Connection;
using platform::Recordset;
using platform::VbError;
namespace err = platform::err;

namespace {

constexpr int kLignesAuDepart = 2600;  // more than the recordset's cache holds

// Model row: an empty optional stands for an SQL Null.
struct Ligne {
  qint64 id = 0;
  std::optional<QString> a;
  std::optional<int> v;
  std::optional<QDate> d;
};
using Table = std::map<qint64, Ligne>;

// The sources the walk opens: a table by name, a condition with a bound value,
// an alias and a column number in the order, a computed column named in the
// condition and the order, a table alias.
struct Source {
  // `sql` is the query opened, `parametre` says whether it takes the single value p, and `champs`
  // lists the recordset's fields in column order, which is what field indices refer to.
  const char* sql;
  bool parametre;
  std::vector<const char*> champs;
};
// The positions 0 to 3 in this list are the source numbers used by `retenue` and `avant`.
const Source kSources[] = {
    {"t", false, {"id", "a", "v", "d"}},
    {"select * from t where v >= ? order by v desc, id", true, {"id", "a", "v", "d"}},
    {"select id, a as nom, v, d from t order by nom, 1", false, {"id", "nom", "v", "d"}},
    {"select v * 2 as dbl, id, a from t x where dbl > ? order by dbl, x.id", true, {"dbl", "id", "a"}},
};

// Filters of sources 1 (`v >= p`) and 3 (`2v > p`). A Null v is never kept, as SQL comparisons
// with Null are not true. Sources 0 and 2 keep every row.
bool retenue(int source, int p, const Ligne& l) {
  switch (source) {
    case 1:
      return l.v && *l.v >= p;
    case 3:
      return l.v && 2 * *l.v > p;
    default:
      return true;
  }
}

// The query's order (SQLite's: Null before any value, text by its bytes).
bool avant(int source, const Ligne& x, const Ligne& y) {
  // Only sources 1 and 3 dereference v, and `retenue` has already dropped their Null-v rows.
  // Source 2 orders by a, with Null first, then by id (column 1). Source 0 is assumed to read in
  // id order. Example for source 1: v 5 id 7 comes before v 5 id 9, which comes before v 3 id 2.
  switch (source) {
    case 1:
      if (*x.v != *y.v) return *x.v > *y.v;
      break;
    case 2:
      if (x.a.has_value() != y.a.has_value()) return !x.a.has_value();
      if (x.a && *x.a != *y.a) return *x.a < *y.a;
      break;
    case 3:
      if (*x.v != *y.v) return *x.v < *y.v;
      break;
    default:
      break;
  }
  return x.id < y.id;
}

// The sort is stable, but no two rows tie, because `avant` ends on the unique id.
std::vector<qint64> requete(const Table& table, int source, int p) {
  std::vector<const Ligne*> lignes;
  for (const auto& [id, l] : table)
    if (retenue(source, p, l)) lignes.push_back(&l);
  std::stable_sort(lignes.begin(), lignes.end(),
                   [source](const Ligne* x, const Ligne* y) { return avant(source, *x, *y); });
  std::vector<qint64> cles;
  for (const Ligne* l : lignes) cles.push_back(l->id);
  return cles;
}

// Values are typed as the recordset must return them: id as int, dbl as qlonglong twice v. Any
// field name not matched here is treated as dbl.
QVariant valeur(const char* champ, const Ligne& l) {
  const QByteArray c(champ);
  if (c == "id") return int(l.id);
  if (c == "a" || c == "nom") return l.a ? QVariant(*l.a) : QVariant();
  if (c == "v") return l.v ? QVariant(*l.v) : QVariant();
  if (c == "d") return l.d ? QVariant(*l.d) : QVariant();
  return l.v ? QVariant(qlonglong(2 * *l.v)) : QVariant();  // dbl
}

// An invalid expected value means Null. For QString, QDate and Int, the type must match as well as
// the value, so a date read back as text, or an int read as qlonglong, fails. Other expected types
// compare by integer value only.
bool egal(const QVariant& attendu, const QVariant& obtenu) {
  if (!attendu.isValid()) return platform::vb::isNull(obtenu);
  if (platform::vb::isNull(obtenu)) return false;
  switch (attendu.typeId()) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::Int:
      return obtenu.typeId() == attendu.typeId() && obtenu == attendu;
    default:
      return obtenu.toLongLong() == attendu.toLongLong();
  }
}

// Builds failure text that tells an absent value, a Null and a typed value apart.
QString texte(const QVariant& v) {
  if (!v.isValid()) return QStringLiteral("<absent>");
  if (platform::vb::isNull(v)) return QStringLiteral("Null");
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString());
}

// One recordset as the model sees it.
struct Jeu {
  // `pos` is 0-based: -1 is before the first row and n is after the last. When `supprimee` is set,
  // `pos` names the entry that followed the deleted row, and `cleSupprimee` keeps that row's key.
  // `tampon` holds the edit buffer. `connu` marks the buffer values that may be checked. `sale`
  // marks the fields set since the edit began, which are the only ones written.
  enum Mode { Aucun, Ajout, Modif };
  bool ouvert = false;
  int source = 0;
  int p = 0;
  std::vector<qint64> cles;
  int pos = 0;
  bool supprimee = false;
  qint64 cleSupprimee = 0;
  Mode mode = Aucun;
  qint64 cleModif = 0;
  std::vector<QVariant> tampon;
  std::vector<bool> connu;
  std::vector<bool> sale;
  std::set<qint64> perimees;  // written by someone else since this one read its rows

  int n() const { return int(cles.size()); }
  const Source& src() const { return kSources[source]; }
  // Once the current row is deleted, nothing is current, even though `pos` still lies inside the
  // list.
  bool courante() const { return !supprimee && pos >= 0 && pos < n(); }
};

// A value handed to setField, with what the recordset must make of it.
struct Entree {
  // `donnee` goes to `setField` and `attendu` is what must read back, invalid meaning Null. A
  // nonzero `erreur` is the number `setField` must throw. `dire` is the log text.
  QVariant donnee;
  QVariant attendu;
  int erreur = 0;
  QString dire;
};

class Modele {
 public:
  // `avantTransaction` holds a copy of the table while a transaction is open. `jeux` mirror the
  // walk's two recordsets by index.
  Table table;
  std::optional<Table> avantTransaction;
  Jeu jeux[2];

  // A row's values are checked only while it still exists and nobody else has written it since
  // this recordset read it.
  bool connue(const Jeu& j, qint64 cle) const { return !j.perimees.count(cle) && table.count(cle); }

  // `sauf = -1` marks the key in every open recordset. This is used for plain SQL, which no
  // recordset made.
  void toucher(qint64 cle, int sauf) {
    for (int r = 0; r < 2; ++r)
      if (r != sauf && jeux[r].ouvert) jeux[r].perimees.insert(cle);
  }

  // SQLite normally gives a new integer primary key the largest key plus one. With keys up to 2600
  // that is 2601, and 1 on an empty table.
  qint64 prochainId() const { return table.empty() ? 1 : table.rbegin()->first + 1; }

  // Assigning a fresh `Jeu` also drops any pending edit and every stale mark.
  void ouvrir(int r, int source, int p) {
    Jeu& j = jeux[r];
    j = Jeu();
    j.ouvert = true;
    j.source = source;
    j.p = p;
    j.cles = requete(table, source, p);
  }

  int exigerCourante(const Jeu& j) const { return j.courante() ? 0 : err::NoCurrentRecord; }

  // As the recordset drops an entry whose rowid the table gave again.
  int retirerPerimee(Jeu& j, qint64 cle, int garde) {
    // Removes the first entry holding `cle` other than index `garde`. If that entry was current it
    // becomes the deleted current row; if it came before `pos`, `pos` moves down one. Returns the
    // removed index, or -1.
    for (int i = 0; i < j.n(); ++i) {
      if (i == garde || j.cles[i] != cle) continue;
      j.cles.erase(j.cles.begin() + i);
      if (i == j.pos && !j.supprimee) {
        j.supprimee = true;
        j.cleSupprimee = cle;
      } else if (i < j.pos) {
        --j.pos;
      }
      return i;
    }
    return -1;
  }

  // Only fields set during the edit are copied. An invalid buffer value becomes Null, and dbl is
  // never copied because `setField` refuses it.
  void ecrire(Ligne& l, const Jeu& j) {
    for (size_t i = 0; i < j.src().champs.size(); ++i) {
      if (!j.sale[i]) continue;
      const QByteArray c(j.src().champs[i]);
      const QVariant& v = j.tampon[i];
      if (c == "id") l.id = v.toLongLong();
      if (c == "a" || c == "nom") l.a = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
      if (c == "v") l.v = v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
      if (c == "d") l.d = v.isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    }
  }

  // On failure the mode is left unchanged, so the edit stays pending. An add takes the next rowid
  // unless id was set. It is appended at the end and made current whatever the query's order,
  // after dropping any stale entry for the same rowid.
  int update(int r) {
    Jeu& j = jeux[r];
    if (j.mode == Jeu::Aucun) return 0;
    if (j.mode == Jeu::Ajout) {
      Ligne l;
      l.id = prochainId();
      ecrire(l, j);
      if (table.count(l.id)) return err::Database;
      table[l.id] = l;
      j.mode = Jeu::Aucun;
      retirerPerimee(j, l.id, -1);
      j.cles.push_back(l.id);
      j.pos = j.n() - 1;
      j.supprimee = false;
      j.perimees.erase(l.id);
      toucher(l.id, r);
      return 0;
    }
    // A row that has vanished gives `RowDeleted`. Changing the key to one already in the table
    // gives `Database`, and the table is left untouched.
    if (!table.count(j.cleModif)) return err::RowDeleted;
    Ligne l = table[j.cleModif];
    ecrire(l, j);
    const qint64 avant = j.cleModif, apres = l.id;
    if (apres != avant && table.count(apres)) return err::Database;
    table.erase(avant);
    table[apres] = l;
    j.mode = Jeu::Aucun;
    j.perimees.erase(avant);
    j.perimees.erase(apres);
    toucher(avant, r);
    toucher(apres, r);
    // The current entry is preferred. Otherwise the first entry with the old key is used, and if
    // none is listed only the table changes.
    int at = j.courante() && j.cles[j.pos] == avant ? j.pos : -1;
    for (int i = 0; i < j.n() && at < 0; ++i)
      if (j.cles[i] == avant) at = i;
    if (at < 0) return 0;
    // With a new key, a stale entry for that key elsewhere in the list is dropped. If it lay
    // before the edited entry, the edited entry's index moves down one.
    if (apres != avant) {
      const int perimee = retirerPerimee(j, apres, at);
      if (perimee >= 0 && perimee < at) --at;
    }
    j.cles[at] = apres;
    return 0;
  }

  int setField(int r, int champ, const Entree& e) {
    Jeu& j = jeux[r];
    // dbl is refused before the input is judged, even when the input is itself invalid.
    if (QByteArray(j.src().champs[champ]) == "dbl") return err::FieldNotUpdatable;
    // A rejected input returns before any edit begins, so `editing` stays false.
    if (e.erreur) return e.erreur;
    if (j.mode == Jeu::Aucun) {
      // The first `setField` begins an edit of the current row and requires one.
      if (int x = exigerCourante(j)) return x;
      const qint64 cle = j.cles[j.pos];
      const size_t n = j.src().champs.size();
      j.tampon.assign(n, QVariant());
      // The buffer copies the row only while the row is known. Otherwise every field stays
      // unchecked until it is set.
      j.connu.assign(n, connue(j, cle));
      j.sale.assign(n, false);
      if (connue(j, cle))
        for (size_t i = 0; i < n; ++i) j.tampon[i] = valeur(j.src().champs[i], table.at(cle));
      j.cleModif = cle;
      j.mode = Jeu::Modif;
    }
    j.tampon[champ] = e.attendu;
    j.connu[champ] = true;
    j.sale[champ] = true;
    return 0;
  }

  int addNew(int r) {
    Jeu& j = jeux[r];
    // A pending edit is written first, and if that fails no add begins.
    if (int x = update(r)) return x;
    const size_t n = j.src().champs.size();
    j.tampon.assign(n, QVariant());
    j.connu.assign(n, true);
    j.sale.assign(n, false);
    j.mode = Jeu::Ajout;
    return 0;
  }

  int deleteCurrent(int r) {
    Jeu& j = jeux[r];
    // Deleting during an add only drops the add. It touches no row and does not move.
    if (j.mode == Jeu::Ajout) {
      j.mode = Jeu::Aucun;
      return 0;
    }
    // Any pending edit is dropped unwritten, even when the delete then fails.
    j.mode = Jeu::Aucun;
    if (int x = exigerCourante(j)) return x;
    const qint64 cle = j.cles[j.pos];
    if (!table.count(cle)) return err::RowDeleted;
    table.erase(cle);
    // `pos` keeps its index, which now names the following row. Example: deleting at index 2 of 5
    // leaves 4 entries, with `pos` 2 on the old fourth row.
    j.cles.erase(j.cles.begin() + j.pos);
    j.cleSupprimee = cle;
    j.supprimee = true;
    toucher(cle, r);
    return 0;
  }

  void placer(Jeu& j, int pos) {
    j.pos = pos;
    j.supprimee = false;
  }

  // `comment` 0 to 4 stand for first, last, next, previous and absolute, as in `unPas`. Each move
  // first flushes a pending edit, and a failed flush stops the move with that error.
  int deplacer(int r, int comment, int position) {
    Jeu& j = jeux[r];
    if (int x = update(r)) return x;
    const int n = j.n();
    switch (comment) {
      case 0:
        placer(j, n > 0 ? 0 : -1);
        return 0;
      case 1:
        placer(j, n > 0 ? n - 1 : -1);
        return 0;
      case 2:
        // After a delete, `moveNext` lands on the follower already at `pos`, or on eof at most.
        // `movePrevious` lands on the entry before it, or on bof at least.
        if (j.supprimee) {
          placer(j, std::min(j.pos, n));
          return 0;
        }
        // `moveNext` may leave bof (-1 to 0). On an empty list or from eof it fails, and the
        // position is left as it was.
        if (n == 0 || j.pos >= n) return err::NoCurrentRecord;
        placer(j, j.pos + 1);
        return 0;
      case 3:
        if (j.supprimee) {
          placer(j, std::max(j.pos - 1, -1));
          return 0;
        }
        if (n == 0 || j.pos < 0) return err::NoCurrentRecord;
        placer(j, j.pos - 1);
        return 0;
      default:
        // The absolute position is 1-based. Outside 1..n it fails without moving.
        if (position < 1 || position > n) return err::NoCurrentRecord;
        placer(j, position - 1);
        return 0;
    }
  }

  // After the flush, reopening with the same source and value resets the order, the position and
  // the stale marks.
  int requery(int r) {
    if (int x = update(r)) return x;
    ouvrir(r, jeux[r].source, jeux[r].p);
    return 0;
  }

  // With no transaction open, a rollback changes nothing. Otherwise every open recordset re-reads
  // its rows. If the current row, or the deleted current row, is found again, it becomes current
  // at its new index. If not, `pos` is kept but capped at n. A pending edit survives.
  void rollback() {
    if (!avantTransaction) return;
    table = *avantTransaction;
    avantTransaction.reset();
    for (Jeu& j : jeux) {
      if (!j.ouvert) continue;
      const bool ancre = j.supprimee || j.courante();
      const qint64 cle = j.supprimee ? j.cleSupprimee : ancre ? j.cles[j.pos] : 0;
      j.cles = requete(table, j.source, j.p);
      for (int i = 0; ancre && i < j.n(); ++i)
        if (j.cles[i] == cle) {
          j.pos = i;
          j.supprimee = false;
        }
      if (j.pos > j.n()) j.pos = j.n();
      j.perimees.clear();
    }
  }
};

// Any other exception gives -1, which no expected number equals, so it counts as a disagreement.
int essayer(const std::function<void()>& action) {
  try {
    action();
  } catch (const VbError& e) {
    return e.number();
  } catch (const std::exception&) {
    return -1;
  }
  return 0;
}

// Every choice comes from `hasard_`, and the model decides how many are drawn, so a seed replays
// the same steps while the recordsets agree.
class Marche {
 public:
  explicit Marche(quint32 graine) : hasard_(graine) {
    QFile f(dir_.filePath("modele.db"));
    f.open(QIODevice::WriteOnly);
    f.close();
    // `hasard_` is declared after the other members but is already built when this body draws from
    // it.
    cnx_.open(f.fileName());
    // The walk checks the recordset, not the disk.
    cnx_.execute("pragma synchronous = off");
    cnx_.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, a char(10), v Integer, d Date)");
    // All the seed rows go in one transaction. A Null is bound as a typed null QVariant, and a
    // date is bound as ISO text.
    cnx_.beginTrans();
    QSqlQuery q(cnx_.db());
    q.prepare("insert into t (id, a, v, d) values (?, ?, ?, ?)");
    for (int id = 1; id <= kLignesAuDepart; ++id) {
      Ligne l;
      l.id = id;
      // A draw of 0 out of 10, or out of 5 for d, leaves that column Null.
      if (tirer(10)) l.a = lettres();
      if (tirer(10)) l.v = tirer(61);
      if (tirer(5)) l.d = date();
      modele_.table[id] = l;
      q.addBindValue(id);
      q.addBindValue(l.a ? QVariant(*l.a) : QVariant(QMetaType(QMetaType::QString)));
      q.addBindValue(l.v ? QVariant(*l.v) : QVariant(QMetaType(QMetaType::Int)));
      q.addBindValue(l.d ? QVariant(l.d->toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString)));
      q.exec();
    }
    cnx_.commitTrans();
  }

  // The first disagreement, with the steps that led to it; empty when none.
  QString marcher(int pas) {
    // Both recordsets are opened before the first step. Each step is followed by a check of both,
    // every row is checked at steps 250, 750 and so on, and the table is compared at steps 0, 500
    // and so on, and once more at the end. The walk stops at the first fault.
    for (int r = 0; r < 2; ++r) ouvrir(r);
    for (pas_ = 0; pas_ < pas && faute_.isEmpty(); ++pas_) {
      unPas();
      for (int r = 0; r < 2 && faute_.isEmpty(); ++r) verifier(r, pas_ % 500 == 250);
      if (pas_ % 500 == 0) verifierTable();
    }
    if (faute_.isEmpty()) verifierTable();
    if (faute_.isEmpty()) return {};
    return QStringLiteral("pas %1 : %2\nderniers pas :\n%3").arg(pas_).arg(faute_, journal_.join(QLatin1Char('\n')));
  }

 private:
  // Gives 0 to n-1 and needs n > 0.
  int tirer(int n) { return int(hasard_() % quint32(n)); }
  QString lettres() {
    QString s;
    // Draws 1 to 3 letters from A to E.
    for (int i = 0, n = 1 + tirer(3); i < n; ++i) s += QChar(u'A' + tirer(5));
    return s;
  }
  // Draws one of 2000 days starting 2020-01-01.
  QDate date() { return QDate(2020, 1, 1).addDays(tirer(2000)); }

  void noter(const QString& quoi) {
    journal_ << QStringLiteral("%1 %2").arg(pas_).arg(quoi);
    // Keeps only the last 30 steps for the failure report.
    if (journal_.size() > 30) journal_.removeFirst();
  }
  void constater(bool ok, const QString& quoi) {
    // Only the first fault is kept, since later ones may just follow from it.
    if (!ok && faute_.isEmpty()) faute_ = quoi;
  }
  void comparer(int obtenue, int attendue, const QString& quoi) {
    if (obtenue != attendue)
      constater(false, QStringLiteral("%1 : erreur %2, attendue %3").arg(quoi).arg(obtenue).arg(attendue));
  }

  void ouvrir(int r) {
    const int source = tirer(int(std::size(kSources)));
    // Source 1 compares v (0 to 60) with p, and source 3 compares 2v (up to 120). p is drawn even
    // for sources that bind nothing, and there it only affects the log.
    const int p = source == 1 ? tirer(61) : tirer(121);
    QVariantList params;
    if (kSources[source].parametre) params << p;
    noter(QStringLiteral("jeu %1 ouvert sur %2 (%3)").arg(r).arg(kSources[source].sql).arg(p));
    const int e = essayer([&] {
      rs_[r].open(kSources[source].sql, cnx_, params);
      rs_[r].recordCount();  // its rows are those of now
    });
    comparer(e, 0, QStringLiteral("ouverture"));
    // All four sources are meant to be updatable, so a refusal is itself a fault.
    constater(rs_[r].updatable(), QStringLiteral("la source %1 doit être modifiable").arg(source));
    modele_.ouvrir(r, source, p);
  }

  // Values are drawn per field. An id is usually a new key (next plus 0 to 2); 25% of the time it
  // is an existing key, which the model expects to fail as `Database`. One draw in five passes it
  // as text. For a, both an invalid QVariant and a null QString must read as Null, while an empty
  // non-null string is kept. v may come as digit text and must read as an int. For d, an empty
  // date, empty datetime or empty string means Null, day-first text means that date, and an
  // impossible date means `TypeMismatch`.
  Entree entree(const char* champ) {
    const QByteArray c(champ);
    Entree e;
    const int t = tirer(100);
    if (c == "id") {
      qint64 id = modele_.prochainId() + tirer(3);
      if (t < 25 && !modele_.table.empty())
        id = std::next(modele_.table.begin(), tirer(int(modele_.table.size())))->first;
      e.donnee = t % 5 == 0 ? QVariant(QString::number(id)) : QVariant(int(id));
      e.attendu = int(id);
    } else if (c == "a" || c == "nom") {
      if (t < 70) {
        e.donnee = e.attendu = lettres();
      } else if (t < 80) {
        e.donnee = QVariant();
      } else if (t < 90) {
        e.donnee = QString();
      } else {
        e.donnee = e.attendu = QStringLiteral("");
      }
    } else if (c == "v") {
      const int v = tirer(61);
      if (t < 70) {
        e.donnee = e.attendu = v;
      } else if (t < 85) {
        e.donnee = QVariant();
      } else {
        e.donnee = QString::number(v);
        e.attendu = v;
      }
    } else if (c == "d") {
      const QDate d = date();
      if (t < 70) {
        e.donnee = e.attendu = d;
      } else if (t < 78) {
        e.donnee = QDate();
      } else if (t < 82) {
        e.donnee = QDateTime();
      } else if (t < 86) {
        e.donnee = QStringLiteral("");
      } else if (t < 96) {
        e.donnee = d.toString(QStringLiteral("dd/MM/yyyy"));
        e.attendu = d;
      } else {
        e.donnee = QStringLiteral("31/02/2024");
        e.erreur = err::TypeMismatch;
      }
    } else {
      e.donnee = tirer(100);
    }
    e.dire = texte(e.donnee);
    return e;
  }

  void unPas() {
    // Out of a thousand draws: 400 moves, 220 `setField`, 140 `update`, 30 `cancelUpdate`, 60
    // `addNew`, 50 deletes, 20 requeries, 10 reopenings, 30 plain SQL statements and 40
    // transaction steps.
    const int r = tirer(2);
    Recordset& rs = rs_[r];
    Jeu& j = modele_.jeux[r];
    const int t = tirer(1000);
    if (t < 400) {
      // Moves split 40 first, 30 last, 160 next, 70 previous and 100 absolute. The absolute
      // position is drawn from 0 to n+1, so both out-of-range ends are tried.
      const int comment = t < 40 ? 0 : t < 70 ? 1 : t < 230 ? 2 : t < 300 ? 3 : 4;
      const int position = tirer(j.n() + 2);
      static const char* const noms[] = {"moveFirst", "moveLast", "moveNext", "movePrevious", "setAbsolutePosition"};
      noter(QStringLiteral("jeu %1 %2 %3").arg(r).arg(noms[comment]).arg(position));
      const int e = essayer([&] {
        switch (comment) {
          case 0:
            rs.moveFirst();
            break;
          case 1:
            rs.moveLast();
            break;
          case 2:
            rs.moveNext();
            break;
          case 3:
            rs.movePrevious();
            break;
          default:
            rs.setAbsolutePosition(position);
        }
      });
      comparer(e, modele_.deplacer(r, comment, position), QLatin1String(noms[comment]));
    } else if (t < 620) {
      const int champ = tirer(int(j.src().champs.size()));
      const Entree e = entree(j.src().champs[champ]);
      noter(QStringLiteral("jeu %1 setField %2 = %3").arg(r).arg(j.src().champs[champ], e.dire));
      const int obtenue = essayer([&] { rs.setField(j.src().champs[champ], e.donnee); });
      comparer(obtenue, modele_.setField(r, champ, e), QStringLiteral("setField"));
    } else if (t < 760) {
      noter(QStringLiteral("jeu %1 update").arg(r));
      comparer(essayer([&] { rs.update(); }), modele_.update(r), QStringLiteral("update"));
    } else if (t < 790) {
      noter(QStringLiteral("jeu %1 cancelUpdate").arg(r));
      rs.cancelUpdate();
      // Cancelling drops the pending edit or add and leaves the position as it was.
      j.mode = Jeu::Aucun;
    } else if (t < 850) {
      noter(QStringLiteral("jeu %1 addNew").arg(r));
      comparer(essayer([&] { rs.addNew(); }), modele_.addNew(r), QStringLiteral("addNew"));
    } else if (t < 900) {
      noter(QStringLiteral("jeu %1 deleteCurrent").arg(r));
      comparer(essayer([&] { rs.deleteCurrent(); }), modele_.deleteCurrent(r), QStringLiteral("deleteCurrent"));
    } else if (t < 920) {
      noter(QStringLiteral("jeu %1 requery").arg(r));
      const int e = essayer([&] {
        rs.requery();
        rs.recordCount();
      });
      comparer(e, modele_.requery(r), QStringLiteral("requery"));
    } else if (t < 930) {
      ouvrir(r);
    } else if (t < 960) {
      sqlDirect();
    } else {
      transaction();
    }
  }

  // Plain SQL on the connection, as the windows' own steps do.
  void sqlDirect() {
    // The id lies within 40 below the next key and may not exist. The model changes only when the
    // row exists. An update adds 1 to v, with Null counting as 0. An insert receives the next key,
    // as SQLite gives it.
    const int t = tirer(3);
    const qint64 id = modele_.table.empty() ? 1 : modele_.prochainId() - 1 - tirer(40);
    if (t == 0) {
      noter(QStringLiteral("sql update v de %1").arg(id));
      cnx_.execute("update t set v = coalesce(v, 0) + 1 where id = ?", {id});
      if (modele_.table.count(id)) {
        auto& l = modele_.table[id];
        l.v = l.v.value_or(0) + 1;
        modele_.toucher(id, -1);
      }
    } else if (t == 1) {
      noter(QStringLiteral("sql delete %1").arg(id));
      cnx_.execute("delete from t where id = ?", {id});
      if (modele_.table.erase(id)) modele_.toucher(id, -1);
    } else {
      const qint64 nouveau = modele_.prochainId();
      noter(QStringLiteral("sql insert %1").arg(nouveau));
      cnx_.execute("insert into t (a, v) values ('Q', 5)");
      Ligne l;
      l.id = nouveau;
      l.a = QStringLiteral("Q");
      l.v = 5;
      modele_.table[nouveau] = l;
      modele_.toucher(nouveau, -1);
    }
  }

  void transaction() {
    // Begins when no transaction is open. Otherwise it commits or rolls back with equal odds, and
    // the snapshot is taken at the begin.
    if (!modele_.avantTransaction) {
      noter(QStringLiteral("beginTrans"));
      comparer(essayer([&] { cnx_.beginTrans(); }), 0, QStringLiteral("beginTrans"));
      modele_.avantTransaction = modele_.table;
    } else if (tirer(2)) {
      noter(QStringLiteral("commitTrans"));
      comparer(essayer([&] { cnx_.commitTrans(); }), 0, QStringLiteral("commitTrans"));
      modele_.avantTransaction.reset();
    } else {
      noter(QStringLiteral("rollbackTrans"));
      cnx_.rollbackTrans();
      modele_.rollback();
    }
  }

  // During an edit, each checkable buffer value is compared. Otherwise the model row is compared,
  // and nothing is checked once the row is unknown. `ou` chooses `field` on the current row or
  // `valueAt` on `ligne`.
  void verifierValeurs(Recordset& rs, const Jeu& j, int ligne, const QString& ou, bool enEdition) {
    const auto& champs = j.src().champs;
    for (size_t i = 0; i < champs.size() && faute_.isEmpty(); ++i) {
      QVariant attendu;
      if (enEdition) {
        if (!j.connu[i]) continue;
        attendu = j.tampon[i];
      } else {
        const qint64 cle = j.cles[ligne];
        if (!modele_.connue(j, cle)) return;
        attendu = valeur(champs[i], modele_.table.at(cle));
      }
      const QVariant obtenu = ou == QLatin1String("field") ? rs.field(int(i)) : rs.valueAt(ligne, int(i));
      if (!egal(attendu, obtenu))
        constater(false, QStringLiteral("%1 ligne %2 champ %3 : %4, attendu %5")
                             .arg(ou)
                             .arg(ligne)
                             .arg(champs[i], texte(obtenu), texte(attendu)));
    }
  }

  void verifier(int r, bool toutesLesLignes) {
    Recordset& rs = rs_[r];
    const Jeu& j = modele_.jeux[r];
    const QString jeu = QStringLiteral("jeu %1 : ").arg(r);
    const int n = j.n();
    const int nombre = rs.recordCount();
    constater(nombre == n, jeu + QStringLiteral("recordCount %1, attendu %2").arg(nombre).arg(n));
    const int position = rs.absolutePosition();
    // A deleted current row has no position, so -1 is expected even though `pos` is inside the
    // list.
    const int attendue = j.courante() ? j.pos + 1 : -1;
    constater(position == attendue,
              jeu + QStringLiteral("absolutePosition %1, attendue %2").arg(position).arg(attendue));
    constater(rs.bof() == (n == 0 || j.pos < 0), jeu + QStringLiteral("bof"));
    constater(rs.eof() == (n == 0 || j.pos >= n), jeu + QStringLiteral("eof"));
    constater(rs.editing() == (j.mode != Jeu::Aucun), jeu + QStringLiteral("editing"));
    if (!faute_.isEmpty()) return;
    if (j.mode != Jeu::Aucun) {
      verifierValeurs(rs, j, j.pos, QStringLiteral("field"), true);
    } else if (j.courante()) {
      verifierValeurs(rs, j, j.pos, QStringLiteral("field"), false);
    } else {
      // With no current row, reading a field must throw `NoCurrentRecord`.
      comparer(essayer([&] { rs.field(0); }), err::NoCurrentRecord, jeu + QStringLiteral("field sans ligne courante"));
    }
    if (n == 0) return;
    // Normally one row drawn at random is read. The row being edited is compared with the buffer,
    // whereas an added row is not listed in `cles` and so is not checked.
    const int premiere = toutesLesLignes ? 0 : tirer(n);
    const int derniere = toutesLesLignes ? n : premiere + 1;
    for (int ligne = premiere; ligne < derniere && faute_.isEmpty(); ++ligne)
      verifierValeurs(rs, j, ligne, QStringLiteral("valueAt"), j.mode == Jeu::Modif && ligne == j.pos);
  }

  void verifierTable() {
    QSqlQuery q(cnx_.db());
    // Table rows and model rows are walked together in id order, comparing Null-ness as well as
    // value. Dates are compared as ISO text. The final count catches rows that the model has but
    // the table lacks.
    q.exec("select id, a, v, d from t order by id");
    auto it = modele_.table.begin();
    int lues = 0;
    while (q.next() && faute_.isEmpty()) {
      ++lues;
      if (it == modele_.table.end()) {
        constater(false, QStringLiteral("table : ligne %1 en trop").arg(q.value(0).toLongLong()));
        return;
      }
      const Ligne& l = it->second;
      const bool ok = q.value(0).toLongLong() == l.id && q.value(1).isNull() == !l.a &&
                      (!l.a || q.value(1).toString() == *l.a) && q.value(2).isNull() == !l.v &&
                      (!l.v || q.value(2).toInt() == *l.v) && q.value(3).isNull() == !l.d &&
                      (!l.d || q.value(3).toString() == l.d->toString(Qt::ISODate));
      constater(ok, QStringLiteral("table : ligne %1 (%2, %3, %4), attendue %5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                        .arg(l.id));
      ++it;
    }
    constater(lues == int(modele_.table.size()),
              QStringLiteral("table : %1 lignes, attendues %2").arg(lues).arg(modele_.table.size()));
  }

  // Members are destroyed in reverse order, so the recordsets close before the connection, and the
  // directory goes last.
  QTemporaryDir dir_;
  Connection cnx_;
  Recordset rs_[2];
  Modele modele_;
  std::mt19937 hasard_;
  int pas_ = 0;
  QStringList journal_;
  QString faute_;
};

int depuisEnvironnement(const char* nom, int sinon) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(nom, &ok);
  // An unset, non-numeric, zero or negative value falls back to the default.
  return ok && v > 0 ? v : sinon;
}

TEST(RecordsetModele, SuitLeModeleSurUneMarcheAleatoireGraineeEtBornee) {
  const int graines = depuisEnvironnement("RECORDSET_MODEL_SEEDS", 4);
  const int pas = depuisEnvironnement("RECORDSET_MODEL_STEPS", 2500);
  // Each seed builds its own `Marche` and database file. The failure message names the seed, so
  // RECORDSET_MODEL_SEEDS can replay it.
  for (int graine = 1; graine <= graines; ++graine) {
    Marche marche{quint32(graine)};
    const QString faute = marche.marcher(pas);
    EXPECT_TRUE(faute.isEmpty()) << "graine " << graine << ", " << faute.toStdString();
  }
}

}  // namespace
