#pragma once
// The one database connection: an SQLite file opened through Qt's driver,
// its statements run with bound values, its transaction.
//
// A connection is used by the thread that opened it, and by no other: every
// use of it from another thread (its statements, recordsets and held rows
// included) throws VbError(err::Database) with one French text before the
// engine is reached (detail::OwnThread, sql_engine.h).
//
// The objects that follow the connection (its recordsets, the held rows
// written inside its transaction) listen to it (ConnectionListener): the
// connection tells them of its transaction's end and of its closing without
// knowing what they are.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/engine_error.h"

namespace platform {

class Connection;
namespace detail {
class OwnThread;
}

// What follows a connection. A listener listens to one connection at a time;
// it leaves the connection's list when it goes, whichever of the two goes
// first.
class ConnectionListener {
 public:
  ConnectionListener() = default;
  ConnectionListener(const ConnectionListener&) = delete;
  ConnectionListener& operator=(const ConnectionListener&) = delete;
  virtual ~ConnectionListener();

  // Listens to the connection (and no longer to the one heard before).
  void listenTo(Connection& connection);
  void stopListening();

 protected:
  // The transaction committed, or was rolled back (undone by the engine or
  // not). Every listener is told this before any reads again.
  virtual void transactionEnded(bool committed);
  // After a rollback that undid the transaction: reads again what it holds,
  // as the rollback may have taken rows away or brought them back; false
  // when that failed. With read false (another listener's reading failed
  // just before: another copy holds the file), only marks it to be read on
  // the next need.
  virtual bool readAgain(bool read);
  // The file is about to close: the statements kept prepared go first.
  virtual void closing();

 private:
  friend class Connection;
  std::shared_ptr<QList<ConnectionListener*>> list_;  // the connection's list this listener is in
};

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an SQLite file (which must exist and be a database). Throws VbError.
  void open(const QString& path);
  void close();
  bool isOpen() const;
  // Whether the file (or its folder, where the journal goes) refuses writes.
  bool readOnly();
  // SQLite's quick check of the file's structure, for at most about the
  // given time (a large file is checked as far as it gets): false when it
  // finds damage. Throws VbError(40002) when another copy holds the file.
  bool quickCheck(int milliseconds);
  QString path() const { return path_; }

  // Runs a statement with bound values; returns the number of rows changed.
  // Open recordsets do not see its changes before their requery.
  // Throws VbError(40002, the engine's message) on failure.
  int execute(const QString& sql, const QVariantList& params = {});
  // First column of the first row, or an invalid QVariant when there is none.
  QVariant scalar(const QString& sql, const QVariantList& params = {});

  void beginTrans();
  // Begins a transaction that holds the database's write lock from its start
  // ("begin immediate"): no other copy commits until it ends. Waits the busy
  // time while another copy writes, then throws VbError(40002) with the
  // French lock message.
  void beginWriteTrans();
  void commitTrans();
  // Undoes the transaction; the open recordsets read their rows again.
  void rollbackTrans();
  // Whether a transaction is open, as the engine says: one begun here or by
  // a statement ("begin", "savepoint"), and none once the engine has rolled
  // it back on its own. False when closed.
  bool inTransaction();

  // Schema facts.
  bool tableExists(const QString& table);
  QStringList columnNames(const QString& table);                    // table order
  QString columnType(const QString& table, const QString& column);  // declared type, upper-case

  // The driver's connection, for the platform's own objects: the door to the
  // engine, which checks the calling thread.
  QSqlDatabase& db() { return engine(true); }
  // The thread rule, shared with what keeps something of the engine; null
  // when closed.
  const std::shared_ptr<detail::OwnThread>& ownThread() const { return ownThread_; }

 private:
  friend class ConnectionListener;
  // Reached only through engine(), which checks the thread first.
  QSqlDatabase db_;
  std::shared_ptr<detail::OwnThread> ownThread_;
  QString name_;
  QString path_;
  QSqlDatabase& engine(bool report);
  void closeEngine();
  // What follows the connection. Shared so that a listener can leave the
  // list whichever of the two goes first.
  std::shared_ptr<QList<ConnectionListener*>> listeners_ = std::make_shared<QList<ConnectionListener*>>();
  void tellTransactionEnded(bool committed);
};

}  // namespace platform
