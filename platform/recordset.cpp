#include "platform/recordset.h"

#include <sqlite3.h>

#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/checked_write.h"
#include "platform/column_reading.h"
#include "platform/sql_engine.h"
#include "platform/sql_outline.h"
#include "platform/statement.h"
#include "platform/vb_error.h"

namespace platform {

using namespace detail;

namespace {

constexpr int kPageSize = 128;
constexpr int kCachedRows = 16 * kPageSize;

const QString kClosed = QStringLiteral("Opération non autorisée si l'objet est fermé.");

// An aggregate (count, sum, max, a window function...) anywhere in the query:
// its rows are not rows of a table.
bool aggregates(sqlite3* db, const QString& sql) {
  Compiled explain(db, QStringLiteral("explain ") + sql);
  if (!explain.ok()) return true;
  while (sqlite3_step(explain.get()) == SQLITE_ROW) {
    const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(explain.get(), 1));
    if (!op) continue;
    const QByteArray code(op);
    if (code.startsWith("Agg") || code == "Count") return true;
  }
  return false;
}

}  // namespace

// ----------------------------------------------------------------- Recordset

void Recordset::requireOwnThread() const {
  if (ownThread_) ownThread_->require();
}

QSqlQuery& Recordset::statement(const QString& sql) {
  requireOwnThread();
  auto it = plan_->statements.find(sql);
  if (it != plan_->statements.end()) return **it;
  if (plan_->statements.size() > 32) plan_->statements.clear();
  auto q = std::make_shared<QSqlQuery>(connection_->db());
  q->setForwardOnly(true);
  if (!q->prepare(sql)) fail(q->lastError());
  return *plan_->statements.insert(sql, q).value();
}

std::optional<qint64> Recordset::runNative(const QString& sql, const QVariantList& values, int* changed) {
  auto it = plan_->writes.find(sql);
  if (it == plan_->writes.end()) {
    if (plan_->writes.size() > 32) plan_->writes.clear();
    it = plan_->writes.insert(sql, std::make_shared<Statement>(*connection_, sql));
  }
  // A statement that failed runs no more: the next write prepares it again.
  const std::shared_ptr<Statement> st = *it;
  try {
    if (changed) {
      *changed = st->execute(values);
      return std::nullopt;
    }
    return st->firstInteger(values);
  } catch (...) {
    plan_->writes.remove(sql);
    throw;
  }
}

// Runs a prepared statement; the caller reads it, then finish()es it so that
// no statement stays open on the file.
QSqlQuery& Recordset::execute(const QString& sql, const QVariantList& values) {
  QSqlQuery& q = statement(sql);
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) {
    const QSqlError e = q.lastError();
    q.finish();
    fail(e);
  }
  return q;
}

Recordset::Recordset(QObject* parent) : QObject(parent) {}
Recordset::~Recordset() {
  stopListening();
  // Its statements are finalized on the connection's thread.
  if (ownThread_ && plan_) ownThread_->leave(std::shared_ptr<Plan>(std::move(plan_)));
}

void Recordset::closing() {
  if (!plan_) return;
  plan_->statements.clear();
  plan_->writes.clear();
}

void Recordset::readColumns(void* statement) {
  auto* st = static_cast<sqlite3_stmt*>(statement);
  const int n = sqlite3_column_count(st);
  fields_.clear();
  fieldTypes_.clear();
  fieldKinds_.clear();
  plan_->write.clear();
  for (int i = 0; i < n; ++i) {
    fields_ << QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
    fieldTypes_ << QString::fromUtf8(sqlite3_column_decltype(st, i)).toUpper();
    fieldKinds_ << kindOf(fieldTypes_.last());
    const QString database = QString::fromUtf8(sqlite3_column_database_name(st, i));
    const QString table = QString::fromUtf8(sqlite3_column_table_name(st, i));
    const bool own = database == QLatin1String("main") && !plan_->table.isEmpty() &&
                     table.compare(plan_->table, Qt::CaseInsensitive) == 0;
    plan_->write << (own ? QString::fromUtf8(sqlite3_column_origin_name(st, i)) : QString());
  }
}

void Recordset::buildPlan() {
  plan_ = std::make_unique<Plan>();
  materialized_ = true;
  const QString src = source_.trimmed();
  plan_->sql = isIdentifier(src) ? QStringLiteral("select * from %1").arg(quoted(src)) : withoutFinalSemicolon(source_);
  sqlite3* db = handleOf(connection_->db());
  Compiled query(db, plan_->sql);
  if (!query.ok()) throw VbError(err::Database, engineMessage(query.code(), query.error()));

  const Outline o = outlineOf(plan_->sql);
  if (o.oneTable && !whole_) {
    // Only a table of the main file has rowids to keep (a view, a virtual or
    // temporary table is read whole).
    QSqlQuery q = run(connection_->db(),
                      QStringLiteral("select name, type, sql, (select count(*) from sqlite_temp_master where name = "
                                     "? collate nocase) from sqlite_master where name = ? collate nocase"),
                      {o.table, o.table});
    const bool found = q.next();
    failIfStepFailed(q);
    if (found && q.value(1).toString() == QLatin1String("table") &&
        !q.value(2).toString().trimmed().startsWith(QLatin1String("create virtual"), Qt::CaseInsensitive) &&
        q.value(3).toInt() == 0 && !aggregates(db, plan_->sql)) {
      const QString rid = o.qualifier + QStringLiteral(".rowid");
      // The rowids are read through the query itself, so that its order and
      // its conditions may name the select list's columns (an alias, a
      // column number); SQLite keeps only the rowid of the inner query.
      QString keys =
          QStringLiteral("select \"__rid\" from (select %1, %2 as \"__rid\" from %3").arg(o.list, rid, o.from);
      if (!o.rest.isEmpty()) keys += QLatin1Char('\n') + o.rest;
      // Without an order of its own, a source gives its rows in table order
      // (rowid order; SQLite would otherwise walk whichever index covers it).
      if (!o.ordered) keys += QStringLiteral("\norder by ") + rid;
      keys += QStringLiteral(")");
      // With the rows, the count of other connections' commits they were
      // read at (the writes' check tells this program's own changes by it).
      const QString rows =
          QStringLiteral("select %1, %2, (select data_version from pragma_data_version) from %3 where %2 in (")
              .arg(o.list, rid, o.from);
      // A table without rowid fails here.
      if (Compiled(db, keys).ok() && Compiled(db, rows + QStringLiteral("?)")).ok()) {
        plan_->table = q.value(0).toString();
        plan_->keysSql = keys;
        plan_->rowsSql = rows;
        materialized_ = false;
      }
    }
  }
  readColumns(query.get());
  if (!materialized_) {
    // The columns an update or delete checks: every column of the table
    // read, once each.
    QStringList seen;
    for (int i = 0; i < plan_->write.size(); ++i) {
      const QString& column = plan_->write[i];
      if (column.isEmpty() || seen.contains(column, Qt::CaseInsensitive)) continue;
      seen << column;
      plan_->checked << i;
      plan_->checkSql += QStringLiteral(" and %1 is ?").arg(quoted(column));
    }
  }
}

void Recordset::loadRows() {
  QSqlQuery q = run(connection_->db(), plan_->sql, params_);
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) row[i] = fromStored(i, q.value(i));
    rows.append(row);
  }
  failIfStepFailed(q);
  rows_ = std::move(rows);
}

namespace {
quint64 nextOpening() {
  static std::atomic<quint64> last{0};
  return ++last;
}
}  // namespace

void Recordset::open(const QString& source, Connection& connection, const QVariantList& params) {
  openAs(false, source, connection, params);
}

void Recordset::openWhole(const QString& source, Connection& connection, const QVariantList& params) {
  openAs(true, source, connection, params);
}

void Recordset::openAs(bool whole, const QString& source, Connection& connection, const QVariantList& params) {
  // The statements of the rows held now go with them.
  requireOwnThread();
  whole_ = whole;
  const bool wasOpen = open_;
  try {
    reopen(nextOpening(), source, connection, params);
  } catch (...) {
    // Closed on the way: the rows held before are gone all the same.
    if (wasOpen && !open_) emit openingChanged();
    throw;
  }
  emit openingChanged();
}

void Recordset::reopen(quint64 opening, const QString& source, Connection& connection, const QVariantList& params) {
  (void)connection.db();  // the new connection's thread rule, before anything goes
  if (open_) closeRows();
  opening_ = opening;
  connection_ = &connection;
  ownThread_ = connection.ownThread();
  source_ = source;
  params_ = params;
  buildPlan();
  rows_.clear();
  keys_.clear();
  keysLoaded_ = false;
  readFailed_ = false;
  cache_.clear();
  if (materialized_) {
    loadRows();
    keysLoaded_ = true;
  } else {
    // The bound values are checked now, as the rows are read only on need
    // (limit 0: no row is read or sorted).
    run(connection.db(), plan_->keysSql + QStringLiteral("\nlimit 0"), params_);
  }
  listenTo(connection);
  open_ = true;
  pos_ = 0;
  deletedCurrent_ = false;
  mode_ = Mode::None;
  emit reset();
}

namespace {
// Two values alike in every way the file can tell: a Null is no empty text,
// a number no text of its digits.
bool identical(const QVariant& a, const QVariant& b) {
  if (a.metaType() != b.metaType() || a.isNull() != b.isNull()) return false;
  return a.isNull() || a == b;
}
}  // namespace

bool Recordset::sameRowsAsSource() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  requireOwnThread();
  if (!materialized_)
    throw VbError(err::Database, QStringLiteral("Cette liste n'a pas été lue en entier : elle ne peut pas être "
                                                "comparée à la base."));
  QSqlQuery q = run(connection_->db(), plan_->sql, params_);
  const int n = int(fields_.size());
  qsizetype row = 0;
  bool same = true;
  while (same && q.next()) {
    if (row >= rows_.size()) {
      same = false;
      break;
    }
    const QVector<QVariant>& held = rows_[row++];
    for (int i = 0; i < n && same; ++i) same = identical(held[i], fromStored(i, q.value(i)));
  }
  failIfStepFailed(q);
  return same && row == rows_.size();
}

void Recordset::close() {
  requireOwnThread();
  if (!open_) return;
  closeRows();
  emit openingChanged();
}

void Recordset::closeRows() {
  stopListening();
  plan_->statements.clear();
  plan_->writes.clear();
  open_ = false;
  readFailed_ = false;
  mode_ = Mode::None;
  keys_.clear();
  rows_.clear();
  cache_.clear();
  keysLoaded_ = false;
  pos_ = -1;
  opening_ = nextOpening();
  emit reset();
}

void Recordset::requery() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  commitPending();
  const QString src = source_;
  const QVariantList params = params_;
  reopen(opening_, src, *connection_, params);
}

void Recordset::refreshFields() {
  if (!open_) return;
  int keep = pos_;
  const QString src = source_;
  const QVariantList params = params_;
  reopen(opening_, src, *connection_, params);
  if (keep >= 0 && keep < recordCount()) setPos(keep);
}

bool Recordset::readAgain(bool read) {
  if (!open_) return true;
  cache_.clear();
  if (!read) {
    // Another re-read failed just before: this one would wait and fail the same.
    if (!materialized_ && keysLoaded_) {
      keysLoaded_ = false;
      readFailed_ = true;
    }
    return true;
  }
  const int before = pos_;
  try {
    if (materialized_) {
      loadRows();
    } else if (keysLoaded_) {
      // The current row stays current when it is still there (a deleted
      // one whose delete was undone included).
      const bool anchored = deletedCurrent_ || (pos_ >= 0 && pos_ < keys_.size());
      const qint64 anchor = deletedCurrent_ ? deletedKey_ : anchored ? keys_[pos_] : 0;
      keysLoaded_ = false;
      ensureKeys();
      const int at = anchored ? int(keys_.indexOf(anchor)) : -1;
      if (at >= 0) {
        pos_ = at;
        deletedCurrent_ = false;
      }
    }
  } catch (const std::exception&) {
    // Read again on the next need; the rows a materialized one held stay.
    if (!materialized_) {
      keysLoaded_ = false;
      readFailed_ = true;
    }
    return false;
  }
  const int n = materialized_ ? int(rows_.size()) : keysLoaded_ ? int(keys_.size()) : -1;
  if (n >= 0 && pos_ > n) pos_ = n;
  emit reset();
  if (pos_ != before || n >= 0) emit currentChanged(!deletedCurrent_ && pos_ >= 0 && pos_ < n ? pos_ : -1);
  return true;
}

void Recordset::ensureKeys() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  requireOwnThread();
  if (keysLoaded_) return;
  QSqlQuery q = run(connection_->db(), plan_->keysSql, params_);
  keys_.clear();
  maxKey_ = 0;
  while (q.next()) {
    keys_.append(q.value(0).toLongLong());
    maxKey_ = std::max(maxKey_, keys_.last());
  }
  if (q.lastError().isValid()) {
    keys_.clear();
    failIfStepFailed(q);
  }
  keysLoaded_ = true;
  readFailed_ = false;
}

int Recordset::recordCount() {
  ensureKeys();
  return materialized_ ? int(rows_.size()) : int(keys_.size());
}

bool Recordset::bof() {
  int n = recordCount();
  return n == 0 || pos_ < 0;
}

bool Recordset::eof() {
  int n = recordCount();
  return n == 0 || pos_ >= n;
}

void Recordset::setPos(int pos) {
  bool moved = pos != pos_ || deletedCurrent_;
  pos_ = pos;
  deletedCurrent_ = false;
  int n = recordCount();
  if (moved) emit currentChanged(pos_ >= 0 && pos_ < n ? pos_ : -1);
}

void Recordset::moveFirst() {
  commitPending();
  setPos(recordCount() > 0 ? 0 : -1);
}

void Recordset::moveLast() {
  commitPending();
  int n = recordCount();
  setPos(n > 0 ? n - 1 : -1);
}

void Recordset::moveNext() {
  commitPending();
  int n = recordCount();
  if (deletedCurrent_) {
    setPos(std::min(pos_, n));
    return;
  }
  if (eof()) throw VbError(err::NoCurrentRecord, kNoCurrent);
  setPos(pos_ + 1);
}

void Recordset::movePrevious() {
  commitPending();
  // After a delete, the row before the deleted one (or BOF), as moveNext
  // goes to the row after it, even when no row is left.
  if (deletedCurrent_) {
    setPos(std::max(pos_ - 1, -1));
    return;
  }
  if (bof()) throw VbError(err::NoCurrentRecord, kNoCurrent);
  setPos(pos_ - 1);
}

int Recordset::absolutePosition() {
  int n = recordCount();
  if (deletedCurrent_ || pos_ < 0 || pos_ >= n) return -1;
  return pos_ + 1;
}

void Recordset::setAbsolutePosition(int position) {
  commitPending();
  int n = recordCount();
  if (position < 1 || position > n) throw VbError(err::NoCurrentRecord, kNoCurrent);
  setPos(position - 1);
}

int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

const QVector<QVariant>& Recordset::rowValues(int row) {
  if (materialized_) return rows_[row];
  return cachedRow(row).values;
}

Recordset::CachedRow& Recordset::cachedRow(int row) {
  const qint64 key = keys_[row];
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    fetchAround(row);
    it = cache_.find(key);
  }
  it->used = ++tick_;
  return *it;
}

// How many times other connections have committed to the file: a row read
// at one count and found changed at the same count was changed by this
// program itself.
qint64 Recordset::dataVersion() { return runNative(QStringLiteral("pragma data_version"), {}, nullptr).value_or(-1); }

// Reads the rows of the page around a row that are not in the cache yet:
// after a write, only the written row is read again.
void Recordset::fetchAround(int row) {
  const int first = row / kPageSize * kPageSize;
  const int last = std::min<int>(first + kPageSize, int(keys_.size()));
  QVariantList ids;
  for (int i = first; i < last; ++i)
    if (!cache_.contains(keys_[i])) ids << keys_[i];
  if (cache_.size() + ids.size() > kCachedRows) {
    // Keep the half read most lately.
    QVector<quint64> used;
    used.reserve(cache_.size());
    for (const auto& r : std::as_const(cache_)) used << r.used;
    auto middle = used.begin() + used.size() / 2;
    std::nth_element(used.begin(), middle, used.end());
    const quint64 keepFrom = *middle;
    for (auto it = cache_.begin(); it != cache_.end();) it = it->used < keepFrom ? cache_.erase(it) : std::next(it);
  }
  // One statement for a page, one for a row: the marks left over take Null,
  // which matches no rowid.
  const int marks = ids.size() == 1 ? 1 : kPageSize;
  QVariantList values = ids;
  while (values.size() < marks) values << QVariant(QMetaType(QMetaType::LongLong));
  QSqlQuery& q = execute(
      plan_->rowsSql + QStringList(marks, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'), values);
  const quint64 tick = ++tick_;
  const int n = int(fields_.size());
  while (q.next()) {
    CachedRow r;
    r.values.resize(n);
    r.stored.resize(n);
    for (int i = 0; i < n; ++i) {
      r.stored[i] = q.value(i);
      r.values[i] = fromStored(i, r.stored[i]);
    }
    r.used = tick;
    r.version = q.value(n + 1).toLongLong();
    cache_.insert(q.value(n).toLongLong(), std::move(r));
  }
  // A failed step is no end of the rows: the rows read so far go too.
  if (q.lastError().isValid()) {
    for (const QVariant& id : std::as_const(ids)) cache_.remove(id.toLongLong());
    finishChecked(q);
  }
  q.finish();
  // A row deleted by someone else since the keys were read reads as Null.
  for (const QVariant& id : std::as_const(ids)) {
    if (cache_.contains(id.toLongLong())) continue;
    CachedRow gone;
    gone.values.resize(n);
    gone.stored.resize(n);
    gone.used = tick;
    gone.missing = true;
    cache_.insert(id.toLongLong(), std::move(gone));
  }
}

void Recordset::requireCurrent() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (deletedCurrent_ || bof() || eof()) throw VbError(err::NoCurrentRecord, kNoCurrent);
}

int Recordset::requireField(const QString& name) const {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  const int i = fieldIndex(name);
  if (i < 0)
    throw VbError(err::ItemNotFound,
                  QStringLiteral("Impossible de trouver l'objet dans la collection correspondant au nom ou à la "
                                 "référence ordinale demandé : %1")
                      .arg(name));
  return i;
}

QVariant Recordset::field(const QString& name) { return field(requireField(name)); }

QVariant Recordset::field(int index) {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  requireOwnThread();
  if (index < 0 || index >= fields_.size())
    throw VbError(err::ItemNotFound, QStringLiteral("Numéro de champ hors limites : %1").arg(index));
  if (mode_ != Mode::None) return buffer_[index];
  requireCurrent();
  return rowValues(pos_)[index];
}

QVariant Recordset::valueAt(int row, int column) {
  if (!open_ || row < 0 || row >= recordCount() || column < 0 || column >= fields_.size()) return {};
  if (mode_ == Mode::Editing && row == pos_) return buffer_[column];
  return rowValues(row)[column];
}

void Recordset::setField(const QString& name, const QVariant& value) {
  const int i = requireField(name);
  requireOwnThread();
  if (materialized_) throw VbError(err::Database, kReadOnly);
  if (plan_->write[i].isEmpty())
    throw VbError(err::FieldNotUpdatable, QStringLiteral("Le champ '%1' ne peut pas être mis à jour : il est calculé "
                                                         "par la requête.")
                                              .arg(fields_[i]));
  const QVariant stored = toStored(i, value);
  if (mode_ == Mode::None) {
    requireCurrent();
    const CachedRow& row = cachedRow(pos_);
    buffer_ = row.values;
    editKey_ = keys_[pos_];
    // What the row held when it was read: the write checks it still does.
    original_ = row;
    dirty_.fill(false, fields_.size());
    mode_ = Mode::Editing;
  }
  buffer_[i] = fromStored(i, stored);
  dirty_[i] = true;
}

void Recordset::addNew() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  requireOwnThread();
  if (materialized_) throw VbError(err::Database, kReadOnly);
  commitPending();
  buffer_ = QVector<QVariant>(fields_.size());
  dirty_.fill(false, fields_.size());
  mode_ = Mode::Adding;
}

void Recordset::cancelUpdate() { mode_ = Mode::None; }

void Recordset::commitPending() {
  if (mode_ != Mode::None) update();
}

void Recordset::update() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  requireOwnThread();
  if (mode_ == Mode::None) return;
  QStringList cols;
  QVariantList values;
  for (int i = 0; i < fields_.size(); ++i) {
    if (!dirty_[i]) continue;
    cols << quoted(plan_->write[i]);
    values << toStored(i, buffer_[i]);
  }
  const QString table = quoted(plan_->table);
  if (mode_ == Mode::Adding) {
    // The keys are read before the insert: read after it, they would already
    // hold the new row, which would then be appended a second time.
    ensureKeys();
    QString sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values returning rowid").arg(table)
                                 : QStringLiteral("insert into %1 (%2) values (%3) returning rowid")
                                       .arg(table, cols.join(QLatin1Char(',')),
                                            QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QSqlQuery& q = execute(sql, values);
    const bool added = q.next();  // a trigger may have dropped the row
    const qint64 rid = added ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!added) throw VbError(err::Database, QStringLiteral("L'enregistrement n'a pas été ajouté à la table."));
    mode_ = Mode::None;
    dropStaleKey(rid);
    keys_.append(rid);
    maxKey_ = std::max(maxKey_, rid);
    cache_.remove(rid);
    emit reset();
    pos_ = -2;  // force the signal
    setPos(int(keys_.size()) - 1);
    return;
  }
  QStringList sets;
  for (const auto& c : cols) sets << c + QStringLiteral("=?");
  const QString update = QStringLiteral("update %1 set %2 where rowid=?").arg(table, sets.join(QLatin1Char(',')));
  // Optimistic locking: the row is written only while it holds what was
  // read; otherwise someone else changed it, or this program did (then the
  // row is written by its rowid alone, as the change is the program's own).
  auto attempt = [&](bool checked) {
    QVariantList all = values;
    all << editKey_;
    if (checked)
      for (int c : std::as_const(plan_->checked)) all << original_.stored[c];
    return runNative(update + (checked ? plan_->checkSql : QString()) + QStringLiteral(" returning rowid"), all,
                     nullptr);
  };
  if (original_.missing) throw VbError(err::RowDeleted, kRowGone);
  const qint64 now = asOneTransaction(*connection_, [&] {
    std::optional<qint64> written = attempt(true);
    if (!written) {
      whoChanged(editKey_, original_.version);
      written = attempt(false);
      if (!written) throw VbError(err::RowDeleted, kRowGone);
    }
    return *written;
  });
  mode_ = Mode::None;
  // Only the written row is read again, when next needed (with its computed
  // columns and what the table made of the values); a new rowid follows it.
  cache_.remove(editKey_);
  cache_.remove(now);
  const int at = pos_ >= 0 && pos_ < keys_.size() && keys_[pos_] == editKey_ ? pos_ : int(keys_.indexOf(editKey_));
  if (at < 0) return;
  followRow(at, editKey_, now);
}

// The row at `at` was written and now has the rowid `now` (its own, or a new
// one when the key changed): a stale entry of that rowid goes, and the views
// are told.
void Recordset::followRow(int at, qint64 key, qint64 now) {
  const int stale = now != key ? dropStaleKey(now) : -1;
  if (stale >= 0 && stale < at) --at;
  keys_[at] = now;
  maxKey_ = std::max(maxKey_, now);
  if (stale >= 0)
    emit reset();
  else
    emit rowChanged(at);
}

void Recordset::heldRowChanged(const QString& table, qint64 key, qint64 now) {
  // Reopened on another table since: its rows are not that row.
  if (!open_ || materialized_ || plan_->table.compare(table, Qt::CaseInsensitive) != 0) return;
  cache_.remove(key);
  cache_.remove(now);
  if (!keysLoaded_) return;
  const int at = int(keys_.indexOf(key));
  if (at < 0) return;
  followRow(at, key, now);
}

void Recordset::heldRowDeleted(const QString& table, qint64 key) {
  if (!open_ || materialized_ || plan_->table.compare(table, Qt::CaseInsensitive) != 0) return;
  cache_.remove(key);
  if (!keysLoaded_) return;
  const int at = int(keys_.indexOf(key));
  if (at < 0) return;
  keys_.remove(at);
  if (at == pos_ && !deletedCurrent_) {
    deletedCurrent_ = true;
    deletedKey_ = key;
  } else if (at < pos_) {
    --pos_;
  }
  emit reset();
  if (deletedCurrent_) emit currentChanged(-1);
}

void Recordset::readValuesAgain() {
  if (!open_) return;
  requireOwnThread();
  if (materialized_) {
    loadRows();
    emit reset();
    return;
  }
  if (!keysLoaded_) {
    cache_.clear();
    return;
  }
  QList<int> shown;
  for (int i = 0; i < keys_.size(); ++i)
    if (cache_.contains(keys_[i])) shown << i;
  cache_.clear();
  for (int i : std::as_const(shown)) emit rowChanged(i);
}

// After a write that found the row changed: throws unless this program
// itself changed it (no other connection committed since the row was read).
void Recordset::whoChanged(qint64 key, qint64 version) {
  QSqlQuery& q = execute(QStringLiteral("select 1 from %1 where rowid=?").arg(quoted(plan_->table)), {key});
  const bool there = q.next();
  finishChecked(q);
  const bool others = dataVersion() != version;
  if (!there) throw VbError(err::RowDeleted, others ? kDeletedByOther : kRowGone);
  if (others) throw VbError(err::WriteConflict, kChanged);
}

// A rowid the table gives to a new or renumbered row may be that of a row
// deleted by someone else that this recordset still lists: that entry goes,
// or two positions would show the same row. Returns the entry's index, or -1.
int Recordset::dropStaleKey(qint64 key) {
  if (key > maxKey_) return -1;
  const int stale = int(keys_.indexOf(key));
  if (stale < 0) return -1;
  keys_.remove(stale);
  if (stale == pos_ && !deletedCurrent_) {
    deletedCurrent_ = true;
    deletedKey_ = key;
  } else if (stale < pos_) {
    --pos_;
  }
  return stale;
}

void Recordset::deleteCurrent() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  requireOwnThread();
  if (materialized_) throw VbError(err::Database, kReadOnly);
  if (mode_ == Mode::Adding) {
    mode_ = Mode::None;
    return;
  }
  mode_ = Mode::None;
  requireCurrent();
  const qint64 key = keys_[pos_];
  // As update(): only the row as it was read.
  const CachedRow& row = cachedRow(pos_);
  if (row.missing) throw VbError(err::RowDeleted, kRowGone);
  const QString del = QStringLiteral("delete from %1 where rowid=?").arg(quoted(plan_->table));
  auto remove = [&](bool checked) {
    QVariantList all{key};
    if (checked)
      for (int c : std::as_const(plan_->checked)) all << row.stored[c];
    int n = 0;
    runNative(del + (checked ? plan_->checkSql : QString()), all, &n);
    return n;
  };
  asOneTransaction(*connection_, [&] {
    if (remove(true) < 1) {
      whoChanged(key, row.version);
      if (remove(false) < 1) throw VbError(err::RowDeleted, kRowGone);
    }
    return true;
  });
  keys_.remove(pos_);
  cache_.remove(key);
  deletedKey_ = key;
  deletedCurrent_ = true;
  emit reset();
  emit currentChanged(-1);
}

QVariant Recordset::toStored(int column, const QVariant& value) const {
  return storedValue(fieldKinds_[column], value);
}

QVariant Recordset::fromStored(int column, const QVariant& value) const {
  return ColumnReading(fieldKinds_[column])(value);
}

}  // namespace platform
