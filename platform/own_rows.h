#pragma once
// A window's own rows in a recordset that other windows share (a lines
// window and a transfer window both list lines in one recordset). The window
// opens the recordset through OwnRows; before a command it learns whether
// another window has since opened the recordset on other rows (or closed
// it), and takes its own rows back before acting.
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "platform/database.h"

namespace platform {

class OwnRows {
 public:
  // Opens rs on the source for this window and notes that opening as its own.
  void open(Recordset& rs, const QString& source, Connection& connection, const QVariantList& params = {});
  // Whether the recordset still holds the rows this window opened last (read
  // again by a requery included).
  bool ours() const;
  // When another window took the recordset, opens this window's rows again
  // (its last query, the current row on the first one) and returns true;
  // false when nothing had to be done.
  bool takeBack();

 private:
  QPointer<Recordset> rs_;
  Connection* connection_ = nullptr;
  QString source_;
  QVariantList params_;
  quint64 opening_ = 0;
};

}  // namespace platform
