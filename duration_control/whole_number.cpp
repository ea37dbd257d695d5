#include "whole_number.h"

#include <cmath>
#include <limits>

namespace spanwick {

double roundHalfEven(double value) {
  const double down = std::floor(value);
  const double diff = value - down;
  if (diff < 0.5) return down;
  if (diff > 0.5) return down + 1.0;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

namespace {

bool isGroupSeparator(QChar c, const QString& localeGroup) {
  // French boxes show the groups with a plain blank; the locale itself uses a
  // (narrow) no-break space.
  return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) ||
         (localeGroup.size() == 1 && c == localeGroup.at(0));
}

}  // namespace

std::optional<qint32> readWholeNumber(const QString& text, const QLocale& locale) {
  return readWholeNumber(text, locale.decimalPoint(), locale.groupSeparator());
}

std::optional<qint32> readWholeNumber(const QString& text, const QString& decimalPoint, const QString& group) {
  int begin = 0;
  int end = text.size();
  while (begin < end && text.at(begin).isSpace()) ++begin;
  while (end > begin && text.at(end - 1).isSpace()) --end;
  if (begin == end) return std::nullopt;

  // Rebuilt in the C form ("-1234.5") for the conversion proper.
  QString plain;
  int i = begin;
  if (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')) {
    if (text.at(i) == QLatin1Char('-')) plain += QLatin1Char('-');
    ++i;
  }
  int digits = 0;
  bool inFraction = false;
  // Digits since the last group separator (-1 before the first one): every
  // group after a separator has three digits, so "12,5" is not 125.
  int groupDigits = -1;
  for (; i < end; ++i) {
    const QChar c = text.at(i);
    if (c.isDigit() && c.unicode() < 128) {
      plain += c;
      ++digits;
      if (!inFraction && groupDigits >= 0 && ++groupDigits > 3) return std::nullopt;
    } else if (!inFraction && !decimalPoint.isEmpty() && text.mid(i, decimalPoint.size()) == decimalPoint) {
      if (groupDigits >= 0 && groupDigits != 3) return std::nullopt;
      inFraction = true;
      plain += QLatin1Char('.');
      i += decimalPoint.size() - 1;
    } else if (!inFraction && digits > 0 && isGroupSeparator(c, group) && i + 1 < end && text.at(i + 1).isDigit() &&
               text.at(i - 1).isDigit() && (groupDigits < 0 || groupDigits == 3)) {
      // a separator between two digits of the whole part
      groupDigits = 0;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || (!inFraction && groupDigits >= 0 && groupDigits != 3)) return std::nullopt;

  bool ok = false;
  const double value = plain.toDouble(&ok);  // QString::toDouble reads the C form
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const double rounded = roundHalfEven(value);
  if (rounded < static_cast<double>(std::numeric_limits<qint32>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<qint32>::max()))
    return std::nullopt;
  return static_cast<qint32>(rounded);
}

}  // namespace spanwick
