#pragma once
// The error that a handler's trap catches: a number and a description, as the
// data layer and the conversions raise them. Handlers catch std::exception and
// show what() in the common error box.
#include <QString>
#include <stdexcept>

namespace platform {

class VbError : public std::runtime_error {
 public:
  VbError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

 private:
  int number_;
  QString description_;
};

// Well-known numbers, after the runtime the program was first written on.
namespace err {
constexpr int TypeMismatch = 13;       // a conversion of a text that is not a number
constexpr int Overflow = 6;            // a whole number out of range
constexpr int NoCurrentRecord = 3021;  // BOF or EOF, or the current row was deleted
constexpr int ItemNotFound = 3265;     // a field name the recordset does not have
constexpr int ObjectClosed = 3704;     // the recordset is closed
constexpr int Database = 40002;        // an error reported by the database engine
constexpr int FileNotFound = 53;
constexpr int Cancel = 32755;          // a common dialog cancelled

constexpr int FieldNotUpdatable = 3164;  // a field computed by the query, not a column of its table
constexpr int RowDeleted = 3167;         // the row to write or delete is no longer in its table
constexpr int WriteConflict = 3197;      // the row was changed by another user since it was read
constexpr int RuleBroken = 3022;         // the write would break a rule over other rows (a key taken twice)
}  // namespace err

// Description text of a thrown value, for the common error box.
inline QString describe(const std::exception& e) {
  if (auto* v = dynamic_cast<const VbError*>(&e)) return v->description();
  return QString::fromStdString(e.what());
}

}  // namespace platform
