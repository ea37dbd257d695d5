#include "platform/own_rows.h"

namespace platform {

void OwnRows::open(Recordset& rs, const QString& source, Connection& connection, const QVariantList& params) {
  rs.open(source, connection, params);
  rs_ = &rs;
  connection_ = &connection;
  source_ = source;
  params_ = params;
  opening_ = rs.opening();
}

bool OwnRows::ours() const { return rs_ && rs_->isOpen() && rs_->opening() == opening_; }

bool OwnRows::takeBack() {
  if (!rs_ || !connection_ || ours()) return false;
  open(*rs_, source_, *connection_, params_);
  return true;
}

}  // namespace platform
