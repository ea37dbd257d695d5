#include "platform/connection.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sql_engine.h"
#include "platform/vb_error.h"

namespace platform {

using namespace detail;

namespace {
constexpr int kBusyMilliseconds = 1000;
}  // namespace

// -------------------------------------------------------- ConnectionListener

ConnectionListener::~ConnectionListener() { stopListening(); }

void ConnectionListener::listenTo(Connection& connection) {
  if (list_ == connection.listeners_) return;
  stopListening();
  list_ = connection.listeners_;
  list_->append(this);
}

void ConnectionListener::stopListening() {
  if (!list_) return;
  list_->removeAll(this);
  list_.reset();
}

void ConnectionListener::transactionEnded(bool) {}

bool ConnectionListener::readAgain(bool) { return true; }

void ConnectionListener::closing() {}

// ---------------------------------------------------------------- Connection

Connection::Connection() : name_(QStringLiteral("cnx-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Connection::~Connection() { close(); }

void Connection::open(const QString& path) {
  close();
  if (!QFileInfo(path).isFile())
    throw VbError(err::Database, QStringLiteral("Fichier de base de données introuvable : %1").arg(path));
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  // Another copy of the program writing: the engine retries for one second,
  // then the clerk gets the French message and may try again (the driver's
  // five seconds froze the window).
  db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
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
  // The statements the open recordsets keep go before the file closes.
  for (ConnectionListener* listener : std::as_const(*listeners_)) listener->closing();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  transactionDepth_ = 0;
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

bool Connection::readOnly() {
  if (sqlite3_db_readonly(handleOf(db_), "main") == 1) return true;
  // The journal is written beside the file: a folder that refuses it makes
  // every write fail too.
  const QFileInfo file(path_);
  return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

bool Connection::quickCheck(int milliseconds) {
  sqlite3* h = handleOf(db_);
  // The check runs as one step of the engine: a watcher interrupts it when
  // the time is up (only while it runs; an interrupt that comes after its
  // end is cleared by the engine before the next statement).
  std::mutex m;
  std::condition_variable over;
  bool done = false;
  std::thread watcher([&] {
    std::unique_lock lock(m);
    if (!over.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return done; })) sqlite3_interrupt(h);
  });
  bool sound = true;
  QString busy;
  {
    Compiled check(h, QStringLiteral("pragma quick_check(1)"));
    if (!check.ok()) {
      if ((check.code() & 0xff) == SQLITE_BUSY || (check.code() & 0xff) == SQLITE_LOCKED)
        busy = engineMessage(check.code(), check.error());
      else
        sound = false;
    } else {
      const int rc = sqlite3_step(check.get());
      if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        sound = text && qstrcmp(text, "ok") == 0;
      } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        // Another copy holds the file: nothing was checked, nothing is damaged.
        busy = engineMessage(rc, QString::fromUtf8(sqlite3_errmsg(h)));
      } else {
        // Interrupted: as far as it went, the file is sound.
        sound = rc == SQLITE_INTERRUPT || rc == SQLITE_DONE;
      }
    }
    std::lock_guard lock(m);
    done = true;
  }
  over.notify_all();
  watcher.join();
  if (!busy.isEmpty()) throw VbError(err::Database, busy);
  return sound;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db_, sql, params);
  return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db_, sql, params);
  if (!q.next()) {
    failIfStepFailed(q);
    return {};
  }
  const QVariant v = q.value(0);
  // The driver gives a Null as a null value of the column's type.
  if (v.isNull()) return {};
  return v;
}

void Connection::beginTrans() {
  if (!db_.transaction()) fail(db_.lastError());
  ++transactionDepth_;
}

void Connection::beginWriteTrans() {
  run(db_, QStringLiteral("begin immediate"), {});
  ++transactionDepth_;
}

void Connection::commitTrans() {
  if (!db_.commit()) fail(db_.lastError());
  transactionDepth_ = 0;
  tellTransactionEnded(true);
}

void Connection::rollbackTrans() {
  const bool undone = db_.rollback();
  transactionDepth_ = 0;
  tellTransactionEnded(false);
  if (!undone) return;
  // The rows a recordset holds may be rows the rollback took away (or brought
  // back): each reads them again. A copy, as a recordset may close another.
  // After one fails (another copy holds the file), the others are only
  // marked to be read again: each would wait the busy time for nothing.
  const QList<ConnectionListener*> open = *listeners_;
  bool read = true;
  for (ConnectionListener* listener : open)
    if (listeners_->contains(listener) && !listener->readAgain(read)) read = false;
}

// Held rows written inside the transaction take the written values at its
// commit, and keep the former ones at its rollback. A copy, as a listener
// may stop listening when told.
void Connection::tellTransactionEnded(bool committed) {
  const QList<ConnectionListener*> told = *listeners_;
  for (ConnectionListener* listener : told)
    if (listeners_->contains(listener)) listener->transactionEnded(committed);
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
  failIfStepFailed(q);
  return out;
}

QString Connection::columnType(const QString& table, const QString& column) {
  if (!isIdentifier(table)) return {};
  QSqlQuery q = run(db_, QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next())
    if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return q.value(2).toString().toUpper();
  failIfStepFailed(q);
  return {};
}

}  // namespace platform
