#pragma once
// How the values of a column are read and written, by its declared type.
//
// Null stays an invalid QVariant (never 0 or ""); an invalid QDate or
// QDateTime, or a blank text for a date, is written as Null. Date columns hold
// "yyyy-MM-dd" text in the file and are read as QDate; a date may be written
// as a QDate or as "dd/MM/yyyy" text. DateTime columns hold "yyyy-MM-dd
// hh:mm:ss" and are read as QDateTime. Currency columns are rounded to 4
// decimals on write.
#include <QString>
#include <QVariant>

namespace platform {

// How a recordset reads the stored values of a column of a declared type
// ("Integer", "double", "Date", "char(12)"...): a date from its
// "yyyy-MM-dd" text, a whole number as int when it fits, a real as double,
// anything else as stored; Null stays an invalid QVariant. For a reader that
// walks rows without a recordset and must see the same values.
class ColumnReading {
 public:
  explicit ColumnReading(const QString& declaredType);
  // Taken by value: a stored value handed over is read without a copy.
  QVariant operator()(QVariant stored) const;

 private:
  friend class Recordset;
  friend class HeldRow;
  explicit ColumnReading(int kind) : kind_(kind) {}
  int kind_;
};

namespace detail {
// Inside platform/ only. The kind of values of an upper-case declared type,
// as ColumnReading and storedValue take it.
int kindOf(const QString& type);
// A value as a column of that kind stores it; throws VbError(13) for a
// value the column cannot take.
QVariant storedValue(int kind, const QVariant& value);
}  // namespace detail

}  // namespace platform
