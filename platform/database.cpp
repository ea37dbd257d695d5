#include "platform/database.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>

#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace platform {

namespace {

constexpr int kPageSize = 128;
constexpr int kCachedPages = 16;

const QString kNoCurrent = QStringLiteral(
    "BOF ou EOF est égal à True, ou l'enregistrement actuel a été supprimé. L'opération demandée nécessite un "
    "enregistrement actuel.");
const QString kClosed = QStringLiteral("Opération non autorisée si l'objet est fermé.");
const QString kReadOnly =
    QStringLiteral("Le jeu d'enregistrements ne peut pas être mis à jour : il ne porte pas sur une seule table.");

// The engine's message, in the words a French user of the old engine saw for
// the two constraint failures the windows meet.
QString engineMessage(const QSqlError& e) {
  QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
  if (text.contains(QLatin1String("UNIQUE constraint failed")))
    return QStringLiteral(
        "Les modifications apportées à la table n'ont pas été effectuées car elles auraient créé des doublons "
        "dans l'index, la clé primaire ou la relation. Modifiez les données du ou des champs contenant les données "
        "en double, supprimez l'index ou redéfinissez-le afin de permettre les entrées en double et réessayez.");
  static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
  if (auto m = notNull.match(text); m.hasMatch())
    return QStringLiteral("Le champ '%1' ne peut pas contenir une valeur Null.").arg(m.captured(1));
  if (text.contains(QLatin1String("no such table")))
    return QStringLiteral("Table introuvable : %1").arg(text.section(QLatin1Char(':'), 1).trimmed());
  if (text.contains(QLatin1String("file is not a database")))
    return QStringLiteral("Le fichier n'est pas une base de données reconnue.");
  return text;
}

[[noreturn]] void fail(const QSqlError& e) { throw VbError(err::Database, engineMessage(e)); }

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params, bool forwardOnly = true) {
  QSqlQuery q(db);
  q.setForwardOnly(forwardOnly);
  if (!q.prepare(sql)) fail(q.lastError());
  for (const auto& p : params) q.addBindValue(p);
  if (!q.exec()) fail(q.lastError());
  return q;
}

bool isIdentifier(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------- Connection

Connection::Connection() : name_(QStringLiteral("cnx-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Connection::~Connection() { close(); }

void Connection::open(const QString& path) {
  close();
  if (!QFileInfo(path).isFile())
    throw VbError(err::Database, QStringLiteral("Fichier de base de données introuvable : %1").arg(path));
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  if (!db_.open()) {
    QSqlError e = db_.lastError();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    fail(e);
  }
  path_ = path;
  try {
    scalar(QStringLiteral("select count(*) from sqlite_master"));
  } catch (...) {
    close();
    throw;
  }
}

void Connection::close() {
  if (!db_.isValid()) return;
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  transactionDepth_ = 0;
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

int Connection::execute(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db_, sql, params);
  return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db_, sql, params);
  if (!q.next()) return {};
  return q.value(0);
}

void Connection::beginTrans() {
  if (!db_.transaction()) fail(db_.lastError());
  ++transactionDepth_;
}

void Connection::commitTrans() {
  if (!db_.commit()) fail(db_.lastError());
  transactionDepth_ = 0;
}

void Connection::rollbackTrans() {
  db_.rollback();
  transactionDepth_ = 0;
}

bool Connection::tableExists(const QString& table) {
  return scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and lower(name)=lower(?)"),
                {table})
             .toInt() > 0;
}

QStringList Connection::columnNames(const QString& table) {
  QStringList out;
  if (!isIdentifier(table)) return out;
  QSqlQuery q = run(db_, QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next()) out << q.value(1).toString();
  return out;
}

QString Connection::columnType(const QString& table, const QString& column) {
  if (!isIdentifier(table)) return {};
  QSqlQuery q = run(db_, QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next())
    if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return q.value(2).toString().toUpper();
  return {};
}

// ----------------------------------------------------------------- Recordset

// How the rows of a source are reached: a single base table whose rowids are
// kept in order, or (materialized) the whole result in memory.
struct Recordset::Plan {
  QString table;       // base table
  QString alias;       // alias after the table name, if any
  QString selectList;  // the select list as written
  QString rest;        // where / order by ... as written
  QString sql;         // the full query
};

Recordset::Recordset(QObject* parent) : QObject(parent) {}
Recordset::~Recordset() = default;

void Recordset::buildPlan() {
  plan_ = std::make_unique<Plan>();
  materialized_ = false;
  QString src = source_.trimmed();
  if (isIdentifier(src)) {
    plan_->table = src;
    plan_->selectList = QStringLiteral("*");
    plan_->sql = QStringLiteral("select * from \"%1\"").arg(src);
    return;
  }
  plan_->sql = source_;
  static const QRegularExpression select(
      QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\b(.*)$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression complex(
      QStringLiteral("\\b(distinct|count|sum|max|min|avg|total|group_concat)\\b\\s*\\(?|\\bgroup\\s+by\\b|\\bunion\\b|"
                     "\\bjoin\\b|\\blimit\\b|\\bhaving\\b|\\bselect\\b"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression aliasRe(QStringLiteral("^\\s*(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
  auto m = select.match(src);
  if (!m.hasMatch()) {
    materialized_ = true;
    return;
  }
  QString list = m.captured(1), table = m.captured(2), rest = m.captured(3);
  if (complex.match(list).hasMatch() || complex.match(rest).hasMatch() || rest.trimmed().startsWith(QLatin1Char(','))) {
    materialized_ = true;
    plan_->table = table;  // still used for the column types
    return;
  }
  plan_->table = table;
  plan_->selectList = list;
  plan_->rest = rest;
  if (auto a = aliasRe.match(rest); a.hasMatch()) {
    static const QStringList keywords{QStringLiteral("where"), QStringLiteral("order")};
    if (!keywords.contains(a.captured(1).toLower())) plan_->alias = a.captured(1);
  }
}

void Recordset::open(const QString& source, Connection& connection, const QVariantList& params) {
  if (open_) close();
  connection_ = &connection;
  source_ = source;
  params_ = params;
  buildPlan();
  // A keyset source is only checked and its fields read here (limit 0: no
  // row is read or sorted); its rows come on demand.
  QSqlQuery q = run(connection.db(), materialized_ ? plan_->sql : plan_->sql + QStringLiteral(" limit 0"), params_);
  QSqlRecord rec = q.record();
  fields_.clear();
  for (int i = 0; i < rec.count(); ++i) fields_ << rec.fieldName(i);
  fieldTypes_ = QVector<QString>(fields_.size());
  if (!plan_->table.isEmpty()) {
    QSqlQuery info = run(connection.db(), QStringLiteral("pragma table_info(\"%1\")").arg(plan_->table), {});
    QHash<QString, QString> types;
    while (info.next()) types.insert(info.value(1).toString().toLower(), info.value(2).toString().toUpper());
    for (int i = 0; i < fields_.size(); ++i) fieldTypes_[i] = types.value(fields_[i].toLower());
  }
  rows_.clear();
  keys_.clear();
  keysLoaded_ = false;
  if (materialized_) {
    while (q.next()) {
      QVector<QVariant> row(fields_.size());
      for (int i = 0; i < fields_.size(); ++i) row[i] = fromStored(i, q.value(i));
      rows_.append(row);
    }
    keysLoaded_ = true;
  }
  cache_.clear();
  open_ = true;
  pos_ = 0;
  deletedCurrent_ = false;
  mode_ = Mode::None;
  emit reset();
}

void Recordset::close() {
  if (!open_) return;
  open_ = false;
  mode_ = Mode::None;
  keys_.clear();
  rows_.clear();
  cache_.clear();
  keysLoaded_ = false;
  pos_ = -1;
  emit reset();
}

void Recordset::requery() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  commitPending();
  QString src = source_;
  QVariantList params = params_;
  open(src, *connection_, params);
}

void Recordset::refreshFields() {
  if (!open_) return;
  int keep = pos_;
  open(source_, *connection_, params_);
  if (keep >= 0 && keep < recordCount()) setPos(keep);
}

void Recordset::ensureKeys() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (keysLoaded_) return;
  // Without an order of its own, a source gives its rows in table order (rowid
  // order; SQLite would otherwise walk whichever index covers the query).
  static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString sql = QStringLiteral("select rowid from \"%1\"%2").arg(plan_->table, plan_->rest);
  if (!orderBy.match(plan_->rest).hasMatch()) sql += QStringLiteral(" order by rowid");
  QSqlQuery q = run(connection_->db(), sql, params_);
  keys_.clear();
  while (q.next()) keys_.append(q.value(0).toLongLong());
  keysLoaded_ = true;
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
  int page = row / kPageSize;
  for (auto& p : cache_)
    if (p.index == page) {
      p.used = ++tick_;
      return p.rows[row - page * kPageSize];
    }
  int first = page * kPageSize;
  int last = std::min<int>(first + kPageSize, keys_.size());
  QStringList marks;
  QVariantList ids;
  for (int i = first; i < last; ++i) {
    marks << QStringLiteral("?");
    ids << keys_[i];
  }
  QString sql = QStringLiteral("select rowid, %1 from \"%2\" %3 where rowid in (%4)")
                    .arg(plan_->selectList, plan_->table, plan_->alias, marks.join(QLatin1Char(',')));
  QSqlQuery q = run(connection_->db(), sql, ids);
  QHash<qint64, QVector<QVariant>> byId;
  while (q.next()) {
    QVector<QVariant> values(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) values[i] = fromStored(i, q.value(i + 1));
    byId.insert(q.value(0).toLongLong(), values);
  }
  Page fresh;
  fresh.index = page;
  fresh.used = ++tick_;
  for (int i = first; i < last; ++i) fresh.rows.append(byId.value(keys_[i], QVector<QVariant>(fields_.size())));
  if (cache_.size() >= kCachedPages) {
    auto oldest = std::min_element(cache_.begin(), cache_.end(), [](auto& a, auto& b) { return a.used < b.used; });
    *oldest = std::move(fresh);
    return oldest->rows[row - first];
  }
  cache_.append(std::move(fresh));
  return cache_.last().rows[row - first];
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
  if (materialized_) throw VbError(err::Database, kReadOnly);
  if (mode_ == Mode::None) {
    requireCurrent();
    buffer_ = rowValues(pos_);
    dirty_.fill(false, fields_.size());
    mode_ = Mode::Editing;
  }
  buffer_[i] = fromStored(i, toStored(i, value));
  dirty_[i] = true;
}

void Recordset::addNew() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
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
  if (mode_ == Mode::None) return;
  QStringList cols, marks;
  QVariantList values;
  for (int i = 0; i < fields_.size(); ++i) {
    if (!dirty_[i]) continue;
    cols << QStringLiteral("\"%1\"").arg(fields_[i]);
    marks << QStringLiteral("?");
    values << toStored(i, buffer_[i]);
  }
  if (mode_ == Mode::Adding) {
    // The keys are read before the insert: read after it, they would already
    // hold the new row, which would then be appended a second time.
    ensureKeys();
    QString sql = cols.isEmpty() ? QStringLiteral("insert into \"%1\" default values").arg(plan_->table)
                                 : QStringLiteral("insert into \"%1\" (%2) values (%3)")
                                       .arg(plan_->table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QSqlQuery q = run(connection_->db(), sql, values);
    qint64 rid = q.lastInsertId().toLongLong();
    mode_ = Mode::None;
    ensureKeys();
    keys_.append(rid);
    cache_.clear();
    emit reset();
    pos_ = -2;  // force the signal
    setPos(int(keys_.size()) - 1);
    return;
  }
  if (!cols.isEmpty()) {
    QStringList sets;
    for (const auto& c : cols) sets << c + QStringLiteral("=?");
    values << keys_[pos_];
    run(connection_->db(),
        QStringLiteral("update \"%1\" set %2 where rowid=?").arg(plan_->table, sets.join(QLatin1Char(','))), values);
  }
  mode_ = Mode::None;
  int page = pos_ / kPageSize;
  cache_.erase(std::remove_if(cache_.begin(), cache_.end(), [page](const Page& p) { return p.index == page; }),
               cache_.end());
  emit rowChanged(pos_);
}

void Recordset::deleteCurrent() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (materialized_) throw VbError(err::Database, kReadOnly);
  if (mode_ == Mode::Adding) {
    mode_ = Mode::None;
    return;
  }
  mode_ = Mode::None;
  requireCurrent();
  run(connection_->db(), QStringLiteral("delete from \"%1\" where rowid=?").arg(plan_->table), {keys_[pos_]});
  keys_.remove(pos_);
  cache_.clear();
  deletedCurrent_ = true;
  emit reset();
  emit currentChanged(-1);
}

QVariant Recordset::toStored(int column, const QVariant& value) const {
  if (!value.isValid() || value.isNull()) return QVariant(QMetaType(QMetaType::QString));
  const QString& type = fieldTypes_[column];
  if (type.contains(QLatin1String("DATE"))) {
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    QString s = value.toString();
    if (auto d = vb::parseDate(s)) return d->toString(QStringLiteral("yyyy-MM-dd"));
    QDate iso = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (iso.isValid()) return s;
    throw VbError(err::TypeMismatch, QStringLiteral("Incompatibilité de type"));
  }
  if (type.contains(QLatin1String("CURRENCY")) || type.contains(QLatin1String("DOUBLE")) ||
      type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOAT"))) {
    double d = value.typeId() == QMetaType::QString ? vb::CDbl(value.toString()) : value.toDouble();
    return type.contains(QLatin1String("CURRENCY")) ? vb::CCur(d) : d;
  }
  if (type.contains(QLatin1String("INT"))) {
    if (value.typeId() == QMetaType::QString) return vb::CLng(value.toString());
    if (value.typeId() == QMetaType::Double) return vb::CLng(value.toDouble());
    return value.toLongLong();
  }
  if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) {
    if (value.typeId() == QMetaType::Double) return vb::CStr(value.toDouble());
    if (value.typeId() == QMetaType::QDate) return vb::FormatDate(value.toDate());
    return value.toString();
  }
  return value;
}

QVariant Recordset::fromStored(int column, const QVariant& value) const {
  if (!value.isValid() || value.isNull()) return {};
  const QString& type = fieldTypes_[column];
  if (type.contains(QLatin1String("DATE"))) {
    QDate d = QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QVariant(d) : value;
  }
  if (type.contains(QLatin1String("INT"))) {
    qlonglong v = value.toLongLong();
    if (v >= INT_MIN && v <= INT_MAX) return int(v);
    return v;
  }
  if (type.contains(QLatin1String("CURRENCY")) || type.contains(QLatin1String("DOUBLE")) ||
      type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOAT")))
    return value.toDouble();
  return value;
}

}  // namespace platform
