#pragma once
// A window's own rows in a recordset that other windows share (a lines
// window and the windows it opens all list lines in one recordset). The
// window opens the recordset through OwnRows; when another window opens the
// recordset on other rows (or closes it), OwnRows opens the window's own rows
// again at once, before anything is drawn, and tells the window. A command
// still asks takeBack() first: the taking back may have failed (another copy
// held the file).
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>

#include "platform/database.h"

namespace platform {

class OwnRows {
 public:
  OwnRows() = default;
  ~OwnRows();
  OwnRows(const OwnRows&) = delete;
  OwnRows& operator=(const OwnRows&) = delete;

  // Opens rs on the source for this window and notes that opening as its own.
  void open(Recordset& rs, const QString& source, Connection& connection, const QVariantList& params = {});
  // Whether the recordset still holds the rows this window opened last (read
  // again by a requery included).
  bool ours() const;
  // When another window took the recordset, opens this window's rows again
  // (its last query, the current row on the first one) and returns true;
  // false when nothing had to be done.
  bool takeBack();
  // Called after the rows were taken back on another window's opening (the
  // window shows its first row again, its commands as they now apply).
  void setTakenBack(std::function<void()> taken) { taken_ = std::move(taken); }
  // Stops following the recordset (the window closes).
  void release();

 private:
  void follow(Recordset& rs);
  void otherOpening();
  QPointer<Recordset> rs_;
  Connection* connection_ = nullptr;
  QString source_;
  QVariantList params_;
  quint64 opening_ = 0;
  QMetaObject::Connection watch_;
  std::function<void()> taken_;
};

}  // namespace platform
