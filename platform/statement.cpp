#include "platform/statement.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QVarLengthArray>

#include "platform/connection.h"
#include "platform/sql_engine.h"
#include "platform/vb_error.h"

namespace platform {

struct Statement::Impl {
  // Finalizing is a use of the engine: ~Statement leaves this to the
  // connection's thread (OwnThread::leave).
  ~Impl() { sqlite3_finalize(st); }

  std::shared_ptr<detail::OwnThread> own;  // the connection's thread rule
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  QString sql;
  QString failure;                        // the French text of the failed run, once there was one
  QVarLengthArray<QByteArray, 32> texts;  // the bound texts, alive until the next run
  bool walking = false;                   // start was called and the last step gave a row

  enum class Until { End, FirstRow };

  void bind(int i, const QVariant& v) {
    int rc;
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull())) {
      rc = sqlite3_bind_null(st, i);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
          rc = sqlite3_bind_int64(st, i, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(st, i, v.toDouble());
          break;
        case QMetaType::QByteArray:
          texts[i - 1] = v.toByteArray();
          rc = sqlite3_bind_blob(st, i, texts[i - 1].constData(), int(texts[i - 1].size()), SQLITE_STATIC);
          break;
        default: {
          // UTF-8, the file's own encoding: no conversion inside the engine.
          if (v.typeId() == QMetaType::QDateTime)
            texts[i - 1] = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
          else if (v.typeId() == QMetaType::QTime)
            texts[i - 1] = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
          else
            texts[i - 1] = v.toString().toUtf8();
          rc = sqlite3_bind_text(st, i, texts[i - 1].constData(), int(texts[i - 1].size()), SQLITE_STATIC);
        }
      }
    }
    if (rc != SQLITE_OK) fail(rc);
  }

  [[noreturn]] void fail(int rc) {
    const int code = rc == SQLITE_RANGE || rc == SQLITE_MISUSE ? rc : sqlite3_extended_errcode(db);
    failure = engineMessage(code, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(st);
    throw VbError(err::Database, failure);
  }

  void bindAll(const QVariantList& values) {
    own->require();
    if (!failure.isEmpty()) throw VbError(err::Database, failure);
    walking = false;
    sqlite3_reset(st);
    const int marks = sqlite3_bind_parameter_count(st);
    if (values.size() != marks) {
      failure = QStringLiteral("La requête attend %1 valeurs, %2 ont été données.").arg(marks).arg(values.size());
      throw VbError(err::Database, failure);
    }
    texts.resize(marks);
    for (int i = 0; i < marks; ++i) bind(i + 1, values[i]);
  }

  // Binds and steps; the first column of the first row when there is one.
  std::optional<qint64> run(const QVariantList& values, Until until, int* changed) {
    bindAll(values);
    std::optional<qint64> first;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      first = sqlite3_column_int64(st, 0);
      if (until == Until::End)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
      else
        rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE) fail(rc);
    if (changed) *changed = sqlite3_changes(db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return first;
  }
};

Statement::Statement(Connection& connection, const QString& sql) : d_(std::make_unique<Impl>()) {
  d_->db = detail::handleOf(connection.db());
  d_->own = connection.ownThread();
  d_->sql = sql;
  const QByteArray text = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(d_->db, text.constData(), int(text.size()), &d_->st, nullptr);
  if (rc != SQLITE_OK || !d_->st) {
    const QString why = rc == SQLITE_OK ? QStringLiteral("La requête est vide.")
                                        : engineMessage(rc, QString::fromUtf8(sqlite3_errmsg(d_->db)));
    sqlite3_finalize(d_->st);
    d_->st = nullptr;
    throw VbError(err::Database, why);
  }
}

// On another thread than the connection's, the statement is not finalized
// here: the connection's thread does it at its next use, which throws.
Statement::~Statement() {
  if (!d_) return;
  const std::shared_ptr<detail::OwnThread> own = d_->own;
  own->leave(std::shared_ptr<Impl>(std::move(d_)));
}

int Statement::execute(const QVariantList& values) {
  int changed = 0;
  d_->run(values, Impl::Until::End, &changed);
  return changed;
}

std::optional<qint64> Statement::firstInteger(const QVariantList& values) {
  return d_->run(values, Impl::Until::End, nullptr);
}

bool Statement::exists(const QVariantList& values) {
  return d_->run(values, Impl::Until::FirstRow, nullptr).has_value();
}

void Statement::start(const QVariantList& values) {
  d_->bindAll(values);
  d_->walking = true;
}

bool Statement::next() {
  d_->own->require();
  if (!d_->failure.isEmpty()) throw VbError(err::Database, d_->failure);
  if (!d_->walking) return false;
  const int rc = sqlite3_step(d_->st);
  if (rc == SQLITE_ROW) return true;
  d_->walking = false;
  if (rc != SQLITE_DONE) d_->fail(rc);
  sqlite3_reset(d_->st);
  sqlite3_clear_bindings(d_->st);
  return false;
}

int Statement::columnCount() const {
  d_->own->require();
  return sqlite3_column_count(d_->st);
}

QString Statement::declaredType(int column) const {
  d_->own->require();
  return QString::fromUtf8(sqlite3_column_decltype(d_->st, column));
}

bool Statement::isNull(int column) const {
  d_->own->require();
  return sqlite3_column_type(d_->st, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const {
  d_->own->require();
  switch (sqlite3_column_type(d_->st, column)) {
    case SQLITE_INTEGER:
      return qlonglong(sqlite3_column_int64(d_->st, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(d_->st, column);
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_column_blob(d_->st, column);
      return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(d_->st, column));
    }
    case SQLITE_NULL:
      return {};
    default:
      return text(column);
  }
}

QString Statement::text(int column) const { return textView(column).toString(); }

bool Statement::isText(int column) const {
  d_->own->require();
  return sqlite3_column_type(d_->st, column) == SQLITE_TEXT;
}

QAnyStringView Statement::textView(int column) const {
  d_->own->require();
  // As the driver gives a recordset its texts: the engine's own UTF-16, so
  // that a leading U+FEFF, a noncharacter or bytes that are no UTF-8 read
  // alike everywhere. Plain ASCII, most texts, is the same characters byte
  // for byte: read as stored, without the engine's conversion.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(d_->st, column));
  if (!bytes) return {};
  const qsizetype size = sqlite3_column_bytes(d_->st, column);
  bool ascii = true;
  for (qsizetype i = 0; i < size; ++i) ascii &= static_cast<unsigned char>(bytes[i]) < 0x80;
  if (ascii) return QLatin1StringView(bytes, size);
  const void* text = sqlite3_column_text16(d_->st, column);
  if (!text) return {};
  return QStringView(static_cast<const char16_t*>(text), sqlite3_column_bytes16(d_->st, column) / 2);
}

bool Statement::failed() const { return !d_->failure.isEmpty(); }

QString Statement::sql() const { return d_->sql; }

}  // namespace platform
