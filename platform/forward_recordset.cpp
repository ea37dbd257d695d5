/*
 * Runs a prepared, forward-only query on a connection and steps through its rows one at a time.
 * Each call checks it is on the connection's thread, and engine failures are thrown rather than
 * read as the end of the rows.
 */
#include "platform/forward_recordset.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/database.h"
#include "platform/sql_engine.h"
#include "platform/vb_error.h"

namespace platform {

ForwardRecordset::ForwardRecordset() = default;

ForwardRecordset::~ForwardRecordset() {
  if (ownThread_ && query_) ownThread_->leave(std::shared_ptr<QSqlQuery>(std::move(query_)));
}

void ForwardRecordset::requireOwnThread() const {
  if (ownThread_) ownThread_->require();
}

void ForwardRecordset::open(const QString& sql, Connection& connection, const QVariantList& params) {
  // Drops any earlier query first, checked against the earlier connection's thread.
  close();
  auto q = std::make_unique<QSqlQuery>(connection.db());
  ownThread_ = connection.ownThread();
  q->setForwardOnly(true);
  if (!q->prepare(sql)) throwEngineError(q->lastError());
  for (const QVariant& p : params) q->addBindValue(p);
  if (!q->exec()) throwEngineError(q->lastError());
  // Kept only once exec succeeds: after a failed open, next returns false.
  query_ = std::move(q);
}

bool ForwardRecordset::next() {
  requireOwnThread();
  if (!query_) return false;
  if (query_->next()) return true;
  // A step that fails (a damaged page) is an error, not the end of the rows.
  if (query_->lastError().isValid()) {
    const QSqlError e = query_->lastError();
    // Dropped before throwing, so a later next returns false instead of stepping again.
    query_.reset();
    throwEngineError(e);
  }
  return false;
}

QVariant ForwardRecordset::value(int column) const {
  requireOwnThread();
  return query_ ? query_->value(column) : QVariant();
}

void ForwardRecordset::close() {
  requireOwnThread();
  query_.reset();
}

}  // namespace platform
