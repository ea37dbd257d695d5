#include "platform/forward_recordset.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/database.h"
#include "platform/vb_error.h"

namespace platform {

ForwardRecordset::ForwardRecordset() = default;
ForwardRecordset::~ForwardRecordset() = default;

void ForwardRecordset::open(const QString& sql, Connection& connection, const QVariantList& params) {
  close();
  auto q = std::make_unique<QSqlQuery>(connection.db());
  q->setForwardOnly(true);
  if (!q->prepare(sql)) throw VbError(err::Database, q->lastError().text());
  for (const QVariant& p : params) q->addBindValue(p);
  if (!q->exec()) throw VbError(err::Database, q->lastError().text());
  query_ = std::move(q);
}

bool ForwardRecordset::next() { return query_ && query_->next(); }

QVariant ForwardRecordset::value(int column) const { return query_ ? query_->value(column) : QVariant(); }

void ForwardRecordset::close() { query_.reset(); }

}  // namespace platform
