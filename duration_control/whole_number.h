#pragma once
// Reading a box of the control as a 32-bit whole number, the way the general
// numeric conversion of the user's locale does it. The library links nothing
// of the program, so this is its own small copy of that rule.
#include <QLocale>
#include <QString>
#include <optional>

namespace spanwick {

// Blanks around the number are allowed, one leading sign, the locale's
// decimal separator, and group separators (the locale's, or a blank) between
// digits, each followed by a group of three. A fractional value is rounded to
// the nearest whole number, halves to the even neighbour. Empty text, any
// other character or a value outside the 32-bit range is a failure (nothing
// returned).
std::optional<qint32> readWholeNumber(const QString& text, const QLocale& locale = QLocale());
// The same with the separators given: `group` empty when the user's numbers
// group no digits (blanks between digits are still taken).
std::optional<qint32> readWholeNumber(const QString& text, const QString& decimalPoint, const QString& group);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

}  // namespace spanwick
