#pragma once
// The row a window shows to be changed, held from the moment the window reads
// it (read again then, as the file holds it: the window shows what it will
// compare against). The held row owns its identity (its table and rowid) and
// the values it was read with (the snapshot): a save or delete goes through
// it, to that rowid, while the row still holds the snapshot's values,
// whatever the recordset it came from shows now (moved, read again after a
// rollback, reopened by another window on other rows). A save refused
// because another user changed the row stays refused until the window holds
// the row again (the clerk reopens it; the list then shows the other user's
// values). Once another user deleted the row, every further save or delete is
// refused with the same French text and touches nothing. After a save the
// held row holds the written values: at once, or, inside a transaction, when
// it commits. Let go on destruction.
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

#include "platform/recordset.h"

namespace platform {

class HeldRow {
 public:
  // Column values by field name, as Recordset::setField takes them.
  using Values = QList<std::pair<QString, QVariant>>;

  HeldRow();
  ~HeldRow();
  HeldRow(const HeldRow&) = delete;
  HeldRow& operator=(const HeldRow&) = delete;

  // Holds the current row of the recordset, read again as the file holds it
  // now (the recordset shows those values too); a row held before is let go.
  // Throws, holding what it held before, as Recordset::field does when there
  // is no current row or the row cannot be read (VbError(40002) under
  // another copy's lock), VbError(3167) when the row is no longer in its
  // table (deleted by another user) and VbError(40002) for a read-only
  // recordset.
  void hold(Recordset& rs);
  void release();
  // Whether a row is held (and the recordset it came from still exists).
  bool held() const;
  // Whether another user deleted the row: every save is refused.
  bool gone() const;
  // The value of a field of the recordset as the row was held, or as this
  // window last saved it. Throws VbError(3265) for an unknown field and
  // VbError(3021) when no row is held.
  QVariant value(const QString& field) const;

  // Writes the values into the held row, by its rowid, only while the row
  // holds every value of the snapshot; otherwise throws VbError(3197) (another
  // user changed it) or VbError(3167) (another user deleted it), writing
  // nothing. The check and the write are one savepoint (nested in the
  // caller's transaction, if any). The recordset the row came from reads
  // that row again.
  void update(const Values& values);
  // Deletes the held row, under the same check; it is then let go.
  void remove();
  // Throws as the save's write would, before anything is asked or written:
  // when no row is held, and when the row in the file no longer holds the
  // values it was held with (VbError(3197): another user changed it, or put
  // another row under its rowid) or is gone (VbError(3167)). A save calls it
  // first; the write checks again.
  void requireSavable();

  // Puts the recordset back on the held row, wherever it was moved; throws
  // VbError(3021) with a French text when its rows no longer include it.
  void moveTo();

 private:
  struct State;
  std::shared_ptr<State> state_;
  QPointer<Recordset> rs_;
  void refused(qint64 key);
};

}  // namespace platform
