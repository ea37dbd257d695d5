#pragma once
// A forward-only, read-only recordset: the rows of a query read once, in
// order, keeping nothing but the current row. It stands for the client's
// forward-only cursor that a command opens to write a large file from a
// query; values come as the database holds them (dates as their
// "yyyy-MM-dd" text). Windows keep using Recordset.
//
// Used by the thread that opened its connection, as the connection is
// (connection.h); destroyed on another, its query is finalized by the
// connection's thread (see Statement).
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlQuery;

namespace platform {

class Connection;
namespace detail {
class OwnThread;
}

class ForwardRecordset {
 public:
  ForwardRecordset();
  ~ForwardRecordset();
  ForwardRecordset(const ForwardRecordset&) = delete;
  ForwardRecordset& operator=(const ForwardRecordset&) = delete;

  // Runs the query with its bound values. Throws VbError(40002, the
  // engine's message) on failure.
  void open(const QString& sql, Connection& connection, const QVariantList& params = {});
  // Moves to the next row: false once past the last one. A row that cannot
  // be read throws VbError(40002).
  bool next();
  // A value of the current row; Null is a null value (vb::isNull).
  QVariant value(int column) const;
  void close();

 private:
  std::unique_ptr<QSqlQuery> query_;
  std::shared_ptr<detail::OwnThread> ownThread_;  // its connection's
  void requireOwnThread() const;
};

}  // namespace platform
