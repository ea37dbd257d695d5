#pragma once
// Inside platform/ only: SQLite reached through the connection Qt's driver
// opened, and the driver's queries run with their failures thrown in French.
#include <sqlite3.h>

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class QSqlError;

namespace platform::detail {

[[noreturn]] void fail(const QSqlError& e);

// QSqlQuery::next() is false at the end of the rows and also when a step
// fails (a damaged page, a lock): the loops that read call this after.
void failIfStepFailed(const QSqlQuery& q);

// The same for a statement kept prepared: it is finished first, so that no
// statement stays open on the file.
void finishChecked(QSqlQuery& q);

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params, bool forwardOnly = true);

bool isIdentifier(const QString& s);
QString quoted(const QString& name);

sqlite3* handleOf(QSqlDatabase& db);

// A statement compiled by SQLite, only to learn about it (never stepped
// except for EXPLAIN).
class Compiled {
 public:
  Compiled(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    code_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, &tail);
    if (code_ != SQLITE_OK) {
      error_ = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (!stmt_) {
      error_ = QStringLiteral("La requête est vide.");
    } else if (tail && !QByteArray(tail).trimmed().isEmpty()) {
      error_ = QStringLiteral("Une seule instruction SQL peut être exécutée à la fois.");
    }
  }
  ~Compiled() { sqlite3_finalize(stmt_); }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
  QString error_;
};

}  // namespace platform::detail
