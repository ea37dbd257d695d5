#include "platform/connection.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>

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

// Nothing else can be using a connection that is destroyed: it closes from
// whichever thread destroys it.
Connection::~Connection() { closeEngine(); }

QSqlDatabase& Connection::engine(bool report) {
  if (ownThread_) ownThread_->require(report);
  return db_;
}

void Connection::open(const QString& path) {
  close();
  if (!QFileInfo(path).isFile())
    throw VbError(err::Database, QStringLiteral("Fichier de base de données introuvable : %1").arg(path));
  // The opening thread owns the connection.
  ownThread_ = std::make_shared<OwnThread>();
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
    ownThread_.reset();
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
  engine(false);
  closeEngine();
}

void Connection::closeEngine() {
  if (!db_.isValid()) return;
  // The statements left by another thread, then those the open recordsets
  // keep, go before the file closes.
  if (ownThread_) ownThread_->close();
  for (ConnectionListener* listener : std::as_const(*listeners_)) listener->closing();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  ownThread_.reset();
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

bool Connection::readOnly() {
  if (sqlite3_db_readonly(handleOf(db()), "main") == 1) return true;
  // The journal is written beside the file: a folder that refuses it makes
  // every write fail too.
  const QFileInfo file(path_);
  return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

bool Connection::quickCheck(int milliseconds) {
  sqlite3* h = handleOf(db());
  bool sound = true;
  QString busy;
  {
    // The check runs as one step of the engine: a watcher interrupts it
    // when the time is up (only while it runs: it is stopped, whatever
    // happens, before the check is left).
    const InterruptAfter watcher(h, std::chrono::milliseconds(milliseconds));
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
  }
  if (!busy.isEmpty()) throw VbError(err::Database, busy);
  return sound;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db(), sql, params);
  return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db(), sql, params);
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
  QSqlDatabase& d = db();
  if (!d.transaction()) fail(d.lastError());
}

void Connection::beginWriteTrans() { run(db(), QStringLiteral("begin immediate"), {}); }

void Connection::commitTrans() {
  QSqlDatabase& d = db();
  if (!d.commit()) fail(d.lastError());
  tellTransactionEnded(true);
}

void Connection::rollbackTrans() {
  // The way out after a failure: what another thread left goes, but is
  // reported by the next use, not here.
  const bool undone = engine(false).rollback();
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

bool Connection::inTransaction() {
  if (!isOpen()) return false;
  return sqlite3_get_autocommit(handleOf(db())) == 0;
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
  QSqlQuery q = run(db(), QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next()) out << q.value(1).toString();
  failIfStepFailed(q);
  return out;
}

QString Connection::columnType(const QString& table, const QString& column) {
  if (!isIdentifier(table)) return {};
  QSqlQuery q = run(db(), QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next())
    if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return q.value(2).toString().toUpper();
  failIfStepFailed(q);
  return {};
}

}  // namespace platform
