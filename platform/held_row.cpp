#include "platform/held_row.h"

#include <QSqlQuery>
#include <optional>

#include "platform/checked_write.h"
#include "platform/column_reading.h"
#include "platform/sql_engine.h"
#include "platform/statement.h"
#include "platform/vb_error.h"

namespace platform {

using namespace detail;

struct HeldRow::State : ConnectionListener {
  Connection* cnx = nullptr;
  QString table;         // as the schema names it
  qint64 key = 0;        // the row's rowid
  QStringList fields;    // the recordset's fields
  QStringList write;     // per field: the table's column, empty when computed
  QVector<int> kinds;    // per field: how its values are stored
  QVector<int> checked;  // the fields a write compares
  QString checkSql;      // " and <column> is ?" for each of them
  QVector<QVariant> values;
  QVector<QVariant> stored;
  qint64 version = 0;  // other connections' commits when read
  bool gone = false;   // deleted by another user
  // Written inside a transaction: taken at its commit.
  struct Written {
    qint64 key = 0;
    QVector<QVariant> values;
    QVector<QVariant> stored;
    qint64 version = 0;
  };
  std::optional<Written> pending;

  int indexOf(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
      if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  void take(const Written& w) {
    key = w.key;
    values = w.values;
    stored = w.stored;
    version = w.version;
  }
  // The transaction the row was written in ended: at its commit the row
  // holds the written values.
  void transactionEnded(bool committed) override {
    if (pending) {
      if (committed) take(*pending);
      pending.reset();
    }
    stopListening();
  }
};

HeldRow::HeldRow() = default;
HeldRow::~HeldRow() { release(); }

void HeldRow::hold(Recordset& rs) {
  rs.requireCurrent();
  if (rs.materialized_) throw VbError(err::Database, kReadOnly);
  const int at = rs.pos_;
  const qint64 key = rs.keys_.value(at);
  // The row is read again as the file holds it now (another copy may have
  // changed it since the list read it): the window shows and keeps that. A
  // read that fails leaves the list as it was, and a row held before stays.
  const std::optional<Recordset::CachedRow> shown =
      rs.cache_.contains(key) ? std::optional(rs.cache_.value(key)) : std::nullopt;
  rs.cache_.remove(key);
  const Recordset::CachedRow* read = nullptr;
  try {
    read = &rs.cachedRow(at);
  } catch (...) {
    rs.cache_.remove(key);
    if (shown) rs.cache_.insert(key, *shown);
    throw;
  }
  const Recordset::CachedRow row = *read;
  if (row.missing) {
    // Gone since the list read it: deleted by another copy, unless only this
    // program wrote to the file since.
    const bool others = !shown || shown->missing || rs.dataVersion() != shown->version;
    emit rs.rowChanged(at);
    throw VbError(err::RowDeleted, others ? kDeletedByOther : kRowGone);
  }
  auto st = std::make_shared<State>();
  st->cnx = rs.connection_;
  st->table = rs.plan_->table;
  st->key = key;
  st->fields = rs.fields_;
  st->write = rs.plan_->write;
  st->kinds = rs.fieldKinds_;
  st->checked = rs.plan_->checked;
  st->checkSql = rs.plan_->checkSql;
  st->values = row.values;
  st->stored = row.stored;
  st->version = row.version;
  release();
  state_ = std::move(st);
  rs_ = &rs;
  if (!shown || shown->stored != row.stored) emit rs.rowChanged(at);
}

void HeldRow::release() {
  state_.reset();
  rs_ = nullptr;
}

bool HeldRow::held() const { return state_ && rs_; }

bool HeldRow::gone() const { return state_ && state_->gone; }

QVariant HeldRow::value(const QString& field) const {
  if (!state_) throw VbError(err::NoCurrentRecord, kNoCurrent);
  const int i = state_->indexOf(field);
  if (i < 0)
    throw VbError(err::ItemNotFound,
                  QStringLiteral("Impossible de trouver l'objet dans la collection correspondant au nom ou à la "
                                 "référence ordinale demandé : %1")
                      .arg(field));
  return state_->values[i];
}

namespace {

// Why a checked write of a held row found nothing to write: another user
// deleted the row (it is then gone for good) or changed it. Returns when
// only this program changed it (no other connection committed since the row
// was read): the write then goes by rowid alone.
void judgeHeldRow(Connection& cnx, const QString& table, qint64 key, qint64 version, bool& gone) {
  const bool there = Statement(cnx, QStringLiteral("select 1 from %1 where rowid=?").arg(quoted(table))).exists({key});
  const bool others = Statement(cnx, QStringLiteral("pragma data_version")).firstInteger().value_or(-1) != version;
  if (!there) {
    if (!others) throw VbError(err::RowDeleted, kRowGone);
    gone = true;
    throw VbError(err::RowDeleted, kDeletedByOther);
  }
  if (others) throw VbError(err::WriteConflict, kChanged);
}

}  // namespace

void HeldRow::requireSavable() {
  if (!held()) throw VbError(err::NoCurrentRecord, kNoCurrent);
  const std::shared_ptr<State> st = state_;
  // A row another user deleted stays deleted: nothing is tried again.
  if (st->gone) throw VbError(err::RowDeleted, kDeletedByOther);
  // The row as the file holds it now, against the values the window was
  // opened with (or last saved): another copy's change or delete, or a new
  // row under the freed rowid, refuses the save before anything is asked.
  QVariantList check{st->key};
  for (int c : std::as_const(st->checked)) check << st->stored[c];
  try {
    if (Statement(*st->cnx, QStringLiteral("select 1 from %1 where rowid=?").arg(quoted(st->table)) + st->checkSql)
            .exists(check))
      return;
    judgeHeldRow(*st->cnx, st->table, st->key, st->version, st->gone);
  } catch (const VbError& e) {
    if (e.number() == err::WriteConflict || e.number() == err::RowDeleted) refused(st->key);
    throw;
  }
}

void HeldRow::update(const Values& values) {
  requireSavable();
  const std::shared_ptr<State> st = state_;
  QStringList sets;
  QVariantList written;
  for (const auto& [name, value] : values) {
    const int i = st->indexOf(name);
    if (i < 0) (void)this->value(name);  // throws the unknown field's error
    if (st->write[i].isEmpty())
      throw VbError(err::FieldNotUpdatable,
                    QStringLiteral("Le champ '%1' ne peut pas être mis à jour : il est calculé par la requête.")
                        .arg(st->fields[i]));
    sets << quoted(st->write[i]) + QStringLiteral("=?");
    written << storedValue(st->kinds[i], value);
  }
  if (sets.isEmpty()) return;
  Connection& cnx = *st->cnx;
  const QString sql =
      QStringLiteral("update %1 set %2 where rowid=?").arg(quoted(st->table), sets.join(QLatin1Char(',')));
  auto attempt = [&](bool checked) {
    QVariantList all = written;
    all << st->key;
    if (checked)
      for (int c : std::as_const(st->checked)) all << st->stored[c];
    return Statement(cnx, sql + (checked ? st->checkSql : QString()) + QStringLiteral(" returning rowid"))
        .firstInteger(all);
  };
  // The row as the table now holds it, read in the same savepoint: what the
  // next save compares against.
  QStringList columns;
  QVector<int> read;
  for (int i = 0; i < st->write.size(); ++i)
    if (!st->write[i].isEmpty()) {
      columns << quoted(st->write[i]);
      read << i;
    }
  State::Written fresh{0, st->values, st->stored, st->version};
  const qint64 before = st->key;
  try {
    fresh.key = asOneTransaction(cnx, [&] {
      std::optional<qint64> now = attempt(true);
      if (!now) {
        judgeHeldRow(cnx, st->table, st->key, st->version, st->gone);
        now = attempt(false);
        if (!now) throw VbError(err::RowDeleted, kRowGone);
      }
      QSqlQuery q = run(cnx.db(),
                        QStringLiteral("select %1, (select data_version from pragma_data_version) from %2 where "
                                       "rowid=?")
                            .arg(columns.join(QLatin1Char(',')), quoted(st->table)),
                        {*now});
      if (!q.next()) {
        failIfStepFailed(q);
        throw VbError(err::RowDeleted, kRowGone);
      }
      for (int k = 0; k < read.size(); ++k) {
        fresh.stored[read[k]] = q.value(k);
        fresh.values[read[k]] = ColumnReading(st->kinds[read[k]])(q.value(k));
      }
      fresh.version = q.value(int(read.size())).toLongLong();
      return *now;
    });
  } catch (const VbError& e) {
    if (e.number() == err::WriteConflict || e.number() == err::RowDeleted) refused(before);
    throw;
  }
  // Inside a transaction (which may still be undone) the held row takes the
  // written values at its commit.
  if (cnx.inTransaction()) {
    st->pending = fresh;
    st->listenTo(cnx);
  } else {
    st->take(fresh);
  }
  if (rs_) rs_->heldRowChanged(st->table, before, fresh.key);
}

void HeldRow::remove() {
  requireSavable();
  const std::shared_ptr<State> st = state_;
  Connection& cnx = *st->cnx;
  const QString del = QStringLiteral("delete from %1 where rowid=?").arg(quoted(st->table));
  auto attempt = [&](bool checked) {
    QVariantList all{st->key};
    if (checked)
      for (int c : std::as_const(st->checked)) all << st->stored[c];
    return Statement(cnx, del + (checked ? st->checkSql : QString())).execute(all);
  };
  try {
    asOneTransaction(cnx, [&] {
      if (attempt(true) < 1) {
        judgeHeldRow(cnx, st->table, st->key, st->version, st->gone);
        if (attempt(false) < 1) throw VbError(err::RowDeleted, kRowGone);
      }
      return true;
    });
  } catch (const VbError& e) {
    if (e.number() == err::WriteConflict || e.number() == err::RowDeleted) refused(st->key);
    throw;
  }
  if (rs_) rs_->heldRowDeleted(st->table, st->key);
  release();
}

void HeldRow::refused(qint64 key) {
  // The list shows the row as the file holds it now (changed, or gone); the
  // window keeps comparing against what it holds.
  if (rs_ && state_) rs_->heldRowChanged(state_->table, key, key);
}

void HeldRow::moveTo() {
  Recordset* rs = rs_;
  int at = -1;
  if (rs && state_ && rs->open_ && !rs->materialized_ &&
      rs->plan_->table.compare(state_->table, Qt::CaseInsensitive) == 0) {
    rs->ensureKeys();
    at = int(rs->keys_.indexOf(state_->key));
  }
  if (at < 0)
    throw VbError(err::NoCurrentRecord,
                  QStringLiteral("La ligne ouverte dans cette fenêtre ne fait plus partie de la liste : aucune "
                                 "modification. Veuillez rouvrir la fenêtre SVP."));
  rs->commitPending();
  rs->setPos(at);
}

}  // namespace platform
