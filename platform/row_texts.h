#pragma once
// The texts of one row kept in one buffer: one allocation for all of them,
// each handed out as a QString that shares the buffer and holds it alive. A
// text copied away stays valid and unchanged whatever is read or freed after
// it; changing it makes it a copy of its own. A row walked by the thousand
// (an export) costs one allocation a row, not one a column.
#include <QAnyStringView>
#include <QString>

namespace platform {

class RowTexts {
 public:
  // Room for texts of `characters` characters in all, `count` texts at most.
  RowTexts(qsizetype characters, qsizetype count);
  RowTexts(const RowTexts&) = delete;
  RowTexts& operator=(const RowTexts&) = delete;
  // A copy of `text` in the buffer (null for a null text; a text beyond the
  // room asked for gets a buffer of its own).
  QString add(QAnyStringView text);

 private:
  QString buffer_;
  qsizetype used_ = 0;
};

}  // namespace platform
