#include "platform/own_rows.h"

#include "platform/qt_callback.h"

namespace platform {

namespace {
// Set while a window opens its own rows: no other window takes the
// recordset back from it then (two windows keeping rows in one recordset
// would take it from each other without end); the other takes its rows back
// at its next command.
bool& takingBack() {
  static bool taking = false;
  return taking;
}
}  // namespace

OwnRows::~OwnRows() { release(); }

void OwnRows::release() {
  QObject::disconnect(watch_);
  watch_ = {};
}

void OwnRows::follow(Recordset& rs) {
  if (rs_ == &rs && watch_) return;
  release();
  watch_ = QObject::connect(&rs, &Recordset::openingChanged, &rs, callback([this] { otherOpening(); }));
}

void OwnRows::open(Recordset& rs, const QString& source, Connection& connection, const QVariantList& params) {
  follow(rs);
  rs_ = &rs;
  connection_ = &connection;
  source_ = source;
  params_ = params;
  const bool before = takingBack();
  takingBack() = true;
  try {
    rs.open(source, connection, params);
  } catch (...) {
    takingBack() = before;
    throw;
  }
  takingBack() = before;
  opening_ = rs.opening();
}

bool OwnRows::ours() const { return rs_ && rs_->isOpen() && rs_->opening() == opening_; }

bool OwnRows::takeBack() {
  if (!rs_ || !connection_ || ours()) return false;
  open(*rs_, source_, *connection_, params_);
  return true;
}

void OwnRows::otherOpening() {
  if (takingBack() || !connection_ || !connection_->isOpen()) return;
  bool taken = false;
  try {
    taken = takeBack();
  } catch (const std::exception&) {
    // Left to the window's next command, which says what failed.
  }
  if (taken && taken_) taken_();
}

}  // namespace platform
