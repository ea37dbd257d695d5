#pragma once
// Inside platform/ only: SQLite reached through the connection Qt's driver
// opened, and the driver's queries run with their failures thrown in French.
#include <sqlite3.h>

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

sqlite3* handleOf(const QSqlDatabase& db);

// The driver opens its connections without the engine's own lock: a
// connection, and whatever keeps something of its engine (a prepared
// statement, a walk in progress, a recordset's statements), is used by the
// thread that opened it and by no other. The connection and those objects
// share this, whichever of them goes first.
class OwnThread {
 public:
  OwnThread();  // the calling thread's
  OwnThread(const OwnThread&) = delete;
  OwnThread& operator=(const OwnThread&) = delete;

  // Throws VbError(err::Database) with the one French text on any other
  // thread, before the engine is reached. On its own thread, first lets go of
  // what another thread left (leave), then reports that misuse with the same
  // text, once: at the first use with report true (a rollback or a close
  // only lets go).
  void require(bool report = true) {
    if (std::this_thread::get_id() != owner_) refuse();
    if (strayed_.load(std::memory_order_acquire)) letGo(report);
  }

  // For a destructor, which cannot throw. Destroying what holds the engine's
  // statements finalizes them, a use of the engine: on the own thread `left`
  // goes at once; on another it is kept, untouched, for the own thread's next
  // use, which destroys it and throws (above). Once the connection is closed
  // nothing uses its engine any more: `left` goes at once, wherever.
  void leave(std::shared_ptr<void> left) noexcept;

  // The connection closes: what was left goes first.
  void close() noexcept;

 private:
  [[noreturn]] static void refuse();
  void letGo(bool report);
  const std::thread::id owner_;
  std::atomic<bool> strayed_{false};  // something was left from another thread
  std::mutex mutex_;
  std::vector<std::shared_ptr<void>> left_;
  bool closed_ = false;
};

// Interrupts the statement the engine runs on the handle when the time is
// up, unless this goes first: a watcher thread, stopped and waited for on
// every path out of the scope (an exception included). An interrupt that
// comes when the engine runs nothing is ignored by it.
class InterruptAfter {
 public:
  InterruptAfter(sqlite3* handle, std::chrono::milliseconds time);
  ~InterruptAfter();
  InterruptAfter(const InterruptAfter&) = delete;
  InterruptAfter& operator=(const InterruptAfter&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable over_;
  // Set and read under the mutex; atomic as well, as ThreadSanitizer does
  // not always see the order the mutex gives between the two threads.
  std::atomic<bool> stopped_{false};
  std::thread watcher_;  // last: it starts once the rest is there
};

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
