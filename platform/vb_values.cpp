#include "platform/vb_values.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QVarLengthArray>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/vb_error.h"

namespace platform::vb {

namespace {

// The decimal separator and the group separator (null when the locale
// groups no digits).
struct Separators {
  QChar decimal;
  QChar group;
};
std::optional<Separators> pinnedSeparators;
std::optional<Separators> userSeparators;  // the environment's, as last read

const Separators& separators();

[[noreturn]] void typeMismatch() { throw VbError(err::TypeMismatch, QStringLiteral("Incompatibilité de type")); }
[[noreturn]] void overflow() { throw VbError(err::Overflow, QStringLiteral("Dépassement de capacité")); }
[[noreturn]] void invalidNull() { throw VbError(94, QStringLiteral("Utilisation incorrecte de Null")); }
[[noreturn]] void invalidArgument() { throw VbError(5, QStringLiteral("Argument ou appel de procédure incorrect")); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A decimal number as text: the digits with the decimal point after `point`
// of them (point may be <= 0 or beyond the digits). Kept as text so that
// rounding to a number of decimals is exact.
struct Decimal {
  bool negative = false;
  QString digits;
  int point = 0;
};

// Integer and fraction digits of a Decimal rounded to `decimals` places.
// The integer digits carry no leading zeros (empty for a value below 1).
struct Rounded {
  QString intDigits;
  QString fracDigits;  // exactly `decimals` long
  bool isZero() const {
    for (QChar c : intDigits + fracDigits)
      if (c != u'0') return false;
    return true;
  }
};

Rounded roundDecimal(const Decimal& d, int decimals, bool halfEven) {
  QString intPart;
  QString fracPart;
  const int len = int(d.digits.size());
  if (d.point <= 0) {
    fracPart = QString(-d.point, u'0') + d.digits;
  } else if (d.point >= len) {
    intPart = d.digits + QString(d.point - len, u'0');
  } else {
    intPart = d.digits.left(d.point);
    fracPart = d.digits.mid(d.point);
  }
  if (fracPart.size() <= decimals) {
    fracPart += QString(decimals - fracPart.size(), u'0');
  } else {
    const QString rest = fracPart.mid(decimals);
    fracPart.truncate(decimals);
    bool up = false;
    if (rest[0] > u'5') {
      up = true;
    } else if (rest[0] == u'5') {
      bool beyond = false;
      for (int i = 1; i < rest.size(); ++i)
        if (rest[i] != u'0') beyond = true;
      if (beyond || !halfEven) {
        up = true;
      } else {
        const QString kept = intPart + fracPart;
        const int last = kept.isEmpty() ? 0 : kept.back().digitValue();
        up = (last % 2) == 1;
      }
    }
    if (up) {
      QString all = intPart + fracPart;
      int i = int(all.size()) - 1;
      for (; i >= 0; --i) {
        if (all[i] == u'9') {
          all[i] = u'0';
        } else {
          all[i] = QChar(all[i].unicode() + 1);
          break;
        }
      }
      if (i < 0) all.prepend(u'1');
      intPart = all.left(all.size() - decimals);
      fracPart = all.right(decimals);
    }
  }
  while (!intPart.isEmpty() && intPart[0] == u'0') intPart.remove(0, 1);
  return {intPart, fracPart};
}

// The value of a double as 15 significant decimal digits, the precision the
// default text of a number shows.
Decimal decimalOf(double value) {
  Decimal d;
  d.negative = std::signbit(value) && value != 0;
  if (value == 0 || !std::isfinite(value)) {
    d.digits = QStringLiteral("0");
    d.point = 1;
    return d;
  }
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.ddddddddddddddde+XX
  const int ePos = int(e.indexOf(u'e'));
  d.digits = e.left(ePos).remove(u'.');
  d.point = e.mid(ePos + 1).toInt() + 1;
  while (d.digits.size() > 1 && d.digits.endsWith(u'0')) d.digits.chop(1);
  return d;
}

double toDouble(const Decimal& d, bool* ok) {
  // "-0.<digits>e<point>", written straight into a buffer: the conversions
  // run for every field of a file under validation.
  char buffer[600];
  qsizetype n = 0;
  if (d.negative) buffer[n++] = '-';
  buffer[n++] = '0';
  buffer[n++] = '.';
  if (d.digits.isEmpty()) buffer[n++] = '0';
  if (d.digits.size() > 500) {
    *ok = false;
    return 0;
  }
  for (QChar c : d.digits) buffer[n++] = char(c.unicode());
  buffer[n++] = 'e';
  const auto e = std::to_chars(buffer + n, buffer + sizeof buffer, d.point);
  n = e.ptr - buffer;
  double v = 0;
  const auto r = std::from_chars(buffer, buffer + n, v);
  *ok = r.ec == std::errc() && r.ptr == buffer + n && std::isfinite(v);
  return *ok ? v : 0;
}

bool isBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

// A number written under the locale: blanks around, one leading sign or
// parentheses for a negative value, digit groups split by the group
// separator of the locale or by blanks (every group after the first of three digits), the
// locale's decimal separator, an optional exponent.
std::optional<Decimal> parseLocaleNumber(const QString& text) {
  QStringView t = text;
  auto trimBlanks = [](QStringView& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    s = s.sliced(b, e - b);
  };
  trimBlanks(t);
  Decimal d;
  if (t.size() >= 2 && t.startsWith(u'(') && t.endsWith(u')')) {
    d.negative = true;
    t = t.sliced(1, t.size() - 2);
    trimBlanks(t);
  } else if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
    d.negative = t[0] == u'-';
    t = t.sliced(1);
    trimBlanks(t);
  }
  const QChar dec = decimalSeparator();
  const QChar group = groupSeparator();
  qsizetype i = 0;
  const qsizetype n = t.size();
  d.digits.reserve(n);
  // Integer part with its groups.
  while (i < n && isDigit(t[i])) d.digits += t[i++];
  // Only the locale's own group separator (or a blank) groups digits: under
  // a comma locale "12.500" is no number, never twelve thousand five hundred.
  while (i < n && !d.digits.isEmpty() && ((!group.isNull() && t[i] == group) || isBlank(t[i])) && t[i] != dec) {
    qsizetype j = i + 1;
    int count = 0;
    while (j < n && isDigit(t[j]) && count < 4) {
      ++j;
      ++count;
    }
    if (count != 3) return std::nullopt;
    d.digits += t.sliced(i + 1, 3);
    i = j;
  }
  const qsizetype intCount = d.digits.size();
  if (i < n && t[i] == dec) {
    ++i;
    while (i < n && isDigit(t[i])) d.digits += t[i++];
  }
  if (d.digits.isEmpty()) return std::nullopt;
  int exponent = 0;
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    bool negExp = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) negExp = t[i++] == u'-';
    int expDigits = 0;
    while (i < n && isDigit(t[i])) {
      if (++expDigits > 5) return std::nullopt;
      exponent = exponent * 10 + t[i++].digitValue();
    }
    if (expDigits == 0) return std::nullopt;
    if (negExp) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  d.point = int(intCount) + exponent;
  return d;
}

double checkedCDbl(const QString& text) {
  const auto d = parseLocaleNumber(text);
  if (!d) typeMismatch();
  bool ok = false;
  const double v = toDouble(*d, &ok);
  if (!ok) overflow();
  return v;
}

// Days since 30/12/1899, the runtime's date serial.
double dateSerial(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

// ---- Format pictures -------------------------------------------------------

struct Token {
  enum Kind { Zero, Hash, Point, Comma, Literal } kind;
  QString text;  // for literals
  bool isDigit() const { return kind == Zero || kind == Hash; }
};

QStringList splitSections(const QString& picture) {
  QStringList sections;
  QString current;
  bool quoted = false;
  for (int i = 0; i < picture.size(); ++i) {
    const QChar c = picture[i];
    if (c == u'"') quoted = !quoted;
    if (!quoted && c == u'\\' && i + 1 < picture.size()) {
      current += c;
      current += picture[++i];
      continue;
    }
    if (!quoted && c == u';') {
      sections << current;
      current.clear();
      continue;
    }
    current += c;
  }
  sections << current;
  return sections;
}

std::vector<Token> tokenize(const QString& section, bool* percent) {
  std::vector<Token> tokens;
  bool seenPoint = false;
  *percent = false;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == u'\\' && i + 1 < section.size()) {
      tokens.push_back({Token::Literal, QString(section[++i])});
    } else if (c == u'"') {
      const int end = int(section.indexOf(u'"', i + 1));
      const int stop = end < 0 ? int(section.size()) : end;
      tokens.push_back({Token::Literal, section.mid(i + 1, stop - i - 1)});
      i = stop;
    } else if (c == u'0') {
      tokens.push_back({Token::Zero, {}});
    } else if (c == u'#') {
      tokens.push_back({Token::Hash, {}});
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
      tokens.push_back({Token::Point, {}});
    } else if (c == u',') {
      tokens.push_back({Token::Comma, {}});
    } else {
      if (c == u'%') *percent = true;
      tokens.push_back({Token::Literal, QString(c)});
    }
  }
  return tokens;
}

QString formatSection(Decimal value, const QString& section) {
  bool percent = false;
  std::vector<Token> tokens = tokenize(section, &percent);
  if (percent) value.point += 2;

  std::vector<Token> intTokens;
  std::vector<Token> fracTokens;
  bool hasPoint = false;
  for (const Token& t : tokens) {
    if (t.kind == Token::Point)
      hasPoint = true;
    else
      (hasPoint ? fracTokens : intTokens).push_back(t);
  }

  // Commas between digit places ask for grouping; commas right after the
  // last digit place scale the value down by a thousand each.
  bool grouping = false;
  {
    int lastDigit = -1, firstDigit = -1;
    for (int i = 0; i < int(intTokens.size()); ++i)
      if (intTokens[i].isDigit()) {
        if (firstDigit < 0) firstDigit = i;
        lastDigit = i;
      }
    for (int i = 0; i < int(intTokens.size()); ++i) {
      if (intTokens[i].kind != Token::Comma) continue;
      if (i > firstDigit && i < lastDigit && firstDigit >= 0) grouping = true;
      if (i > lastDigit && lastDigit >= 0) {
        bool onlyCommasBetween = true;
        for (int j = lastDigit + 1; j < i; ++j)
          if (intTokens[j].kind != Token::Comma) onlyCommasBetween = false;
        if (onlyCommasBetween) value.point -= 3;
      }
    }
    if (firstDigit < 0) intTokens.push_back({Token::Hash, {}});  // the integer digits still show
  }

  int decimals = 0;
  for (const Token& t : fracTokens)
    if (t.isDigit()) ++decimals;
  const Rounded r = roundDecimal(value, decimals, /*halfEven=*/false);

  std::vector<int> places;
  for (int i = 0; i < int(intTokens.size()); ++i)
    if (intTokens[i].isDigit()) places.push_back(i);
  const int p = int(places.size());
  const int firstPlace = places.front();
  const int lastPlace = places.back();

  QString out;
  if (grouping) {
    int minDigits = 0;
    for (int k = 0; k < p; ++k)
      if (intTokens[places[k]].kind == Token::Zero) {
        minDigits = p - k;
        break;
      }
    QString digits = r.intDigits;
    if (digits.size() < minDigits) digits.prepend(QString(minDigits - digits.size(), u'0'));
    QString grouped;
    const QChar sep = formatGroupSeparator();
    for (int i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += sep;
      grouped += digits[i];
    }
    for (int i = 0; i < int(intTokens.size()); ++i) {
      if (intTokens[i].kind != Token::Literal) {
        if (i == firstPlace) out += grouped;
        continue;
      }
      if (i < firstPlace || i > lastPlace) out += intTokens[i].text;
    }
  } else {
    const int n = int(r.intDigits.size());
    bool emitted = false;
    int k = 0;
    for (int i = 0; i < int(intTokens.size()); ++i) {
      const Token& t = intTokens[i];
      if (t.isDigit()) {
        QString s;
        const int fromRight = p - 1 - k;
        if (k == 0) {
          const int take = n - (p - 1);
          if (take > 0) s = r.intDigits.left(take);
        } else if (n - 1 - fromRight >= 0) {
          s = r.intDigits[n - 1 - fromRight];
        }
        if (s.isEmpty() && t.kind == Token::Zero) s = QStringLiteral("0");
        if (!s.isEmpty()) emitted = true;
        out += s;
        ++k;
      } else if (t.kind == Token::Literal) {
        // Literals among the digit places separate digits: none before the
        // first digit shown.
        if (i < firstPlace || i > lastPlace || emitted) out += t.text;
      }
    }
  }

  if (hasPoint) {
    out += decimalSeparator();
    int lastSignificant = -1;
    for (int i = 0; i < r.fracDigits.size(); ++i)
      if (r.fracDigits[i] != u'0') lastSignificant = i;
    int k = 0;
    for (const Token& t : fracTokens) {
      if (t.isDigit()) {
        if (t.kind == Token::Zero || k <= lastSignificant) out += r.fracDigits[k];
        ++k;
      } else if (t.kind == Token::Literal) {
        out += t.text;
      }
    }
  }
  return out;
}

}  // namespace

namespace {

// The first character of a separator the C library gives in the locale's
// own multibyte form (the locales are UTF-8 ones, the others single-byte):
// null when it gives none.
QChar firstCharacter(const char* text) {
  if (!text || !*text) return QChar();
  const QString s = QString::fromUtf8(text);
  if (s.isEmpty() || s.at(0) == QChar::ReplacementCharacter) return QChar::fromLatin1(text[0]);
  return s.at(0);
}

Separators readSeparators() {
  // Qt's own default locale is French for every user (names of days and
  // months, its dialogs): only the C library knows the user's numbers.
  // A locale the machine does not have leaves the program in the C one.
  if (!std::setlocale(LC_NUMERIC, "")) std::setlocale(LC_NUMERIC, "C");
  const std::lconv* conv = std::localeconv();
  Separators s;
  s.decimal = firstCharacter(conv->decimal_point) == u',' ? QChar(u',') : QChar(u'.');
  s.group = firstCharacter(conv->thousands_sep);
  if (s.group == s.decimal || isDigit(s.group)) s.group = QChar();
  return s;
}

const Separators& separators() {
  if (pinnedSeparators) return *pinnedSeparators;
  if (!userSeparators) readSystemDecimalSeparator();
  return *userSeparators;
}

}  // namespace

QChar systemDecimalSeparator() { return readSeparators().decimal; }

QChar systemGroupSeparator() { return readSeparators().group; }

void readSystemDecimalSeparator() { userSeparators = readSeparators(); }

QChar decimalSeparator() { return separators().decimal; }

QLocale numberLocale() { return decimalSeparator() == u',' ? QLocale(QLocale::French, QLocale::France) : QLocale::c(); }

void setDecimalSeparator(QChar separator) {
  if (separator.isNull())
    pinnedSeparators.reset();
  else
    // As the usual locales of that separator group digits: fr_FR with a
    // narrow no-break space, en_US with a comma.
    pinnedSeparators = Separators{separator, separator == u',' ? QChar(0x202F) : QChar(u',')};
}

void setSeparators(QChar decimal, QChar group) {
  if (decimal.isNull())
    pinnedSeparators.reset();
  else
    pinnedSeparators = Separators{decimal, group == decimal ? QChar() : group};
}

QChar groupSeparator() { return separators().group; }

QChar formatGroupSeparator() {
  // A blank where the locale groups with a blank of its own (the boxes show
  // a plain one) or does not group at all: every reader takes blanks between
  // groups of digits.
  const QChar group = groupSeparator();
  return group.isNull() || isBlank(group) ? QChar(u' ') : group;
}

QString localeNumberText(const QString& text) {
  QString s = text;
  s.replace(u'.', decimalSeparator());
  return s;
}

double Val(const QString& text) {
  // The number's characters go to a small ASCII buffer (no allocation: the
  // account checks call this for every line of a file).
  QVarLengthArray<char, 64> number;
  bool started = false;  // a sign, digit or point was read
  bool seenPoint = false;
  bool seenDigit = false;
  for (QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    if (!started && (c == u'-' || c == u'+')) {
      started = true;
      if (c == u'-') number.append('-');
    } else if (isDigit(c)) {
      started = true;
      seenDigit = true;
      number.append(char(c.unicode()));
    } else if (c == u'.' && !seenPoint) {
      started = true;
      seenPoint = true;
      number.append('.');
    } else {
      break;
    }
  }
  if (!seenDigit) return 0;
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  if (r.ec == std::errc::result_out_of_range) return 0;
  return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

bool IsNumeric(const QString& text) {
  const auto d = parseLocaleNumber(text);
  if (!d) return false;
  bool ok = false;
  toDouble(*d, &ok);
  return ok;
}

double CDbl(const QString& text) { return checkedCDbl(text); }

std::optional<int> decimalPlaces(const QString& text) {
  const auto d = parseLocaleNumber(text);
  if (!d) return std::nullopt;
  qsizetype last = d->digits.size();
  while (last > 0 && d->digits[last - 1] == u'0') --last;
  return std::max(0, int(last) - d->point);
}

double CDbl(const QVariant& value) {
  if (isNull(value)) invalidNull();
  switch (value.typeId()) {
    case QMetaType::QString:
      return checkedCDbl(value.toString());
    case QMetaType::Bool:
      return value.toBool() ? -1 : 0;
    case QMetaType::QDate:
      return dateSerial(value.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return dateSerial(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    default:
      break;
  }
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (!ok) typeMismatch();
  return v;
}

namespace {
template <typename T>
T roundToWhole(double value) {
  if (!std::isfinite(value)) overflow();
  // The default rounding mode rounds halves to the even neighbour.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(saved);
  if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) overflow();
  return static_cast<T>(r);
}
}  // namespace

int16_t CInt(double value) { return roundToWhole<int16_t>(value); }
int32_t CLng(double value) { return roundToWhole<int32_t>(value); }
int16_t CInt(const QString& text) { return CInt(CDbl(text)); }
int32_t CLng(const QString& text) { return CLng(CDbl(text)); }

namespace {
constexpr double kCurrencyLimit = 922337203685477.5807;

double currencyOf(const Decimal& d) {
  const Rounded r = roundDecimal(d, 4, /*halfEven=*/true);
  Decimal rounded;
  rounded.negative = d.negative;
  rounded.digits = r.intDigits + r.fracDigits;
  rounded.point = int(r.intDigits.size());
  bool ok = false;
  const double v = toDouble(rounded, &ok);
  if (!ok || std::fabs(v) > kCurrencyLimit) overflow();
  return v;
}

// A value rounded as CCur rounds it, counted in ten-thousandths; nothing
// beyond the currency's range (its largest value is the largest count).
std::optional<qint64> tenThousandthsOf(const Decimal& d) {
  const Rounded r = roundDecimal(d, 4, /*halfEven=*/true);
  qint64 count = 0;
  for (const QString* part : {&r.intDigits, &r.fracDigits})
    for (QChar c : *part)
      if (__builtin_mul_overflow(count, 10, &count) || __builtin_add_overflow(count, c.digitValue(), &count))
        return std::nullopt;
  return d.negative ? -count : count;
}
}  // namespace

std::optional<qint64> CCurTenThousandths(double value) {
  if (!std::isfinite(value) || std::fabs(value) > kCurrencyLimit) return std::nullopt;
  // The double nearest to a decimal of at most 15 significant digits shows
  // that decimal: one of whole cents (most amounts), or of at most four
  // decimals, is counted without writing its digits (the export sums every
  // line's amount).
  if (std::fabs(value) < 1e13) {
    const double cents = std::nearbyint(value * 100);
    if (cents / 100 == value) return qint64(cents) * 100;
  }
  if (std::fabs(value) < 1e11) {
    const double units = std::nearbyint(value * 10000);
    if (units / 10000 == value) return qint64(units);
  }
  return tenThousandthsOf(decimalOf(value));
}

std::optional<qint64> CCurTenThousandths(const QString& text) {
  const auto d = parseLocaleNumber(text);
  if (!d) return std::nullopt;
  return tenThousandthsOf(*d);
}

double CCur(double value) {
  if (!std::isfinite(value) || std::fabs(value) > kCurrencyLimit) overflow();
  // Rounded on the value's 15 significant digits, the digits it shows, so
  // that 0.00015 is the tie it reads as.
  return currencyOf(decimalOf(value));
}

double CCur(const QString& text) {
  // Rounded on the written digits, so that "1,00005" is exactly a tie.
  const auto d = parseLocaleNumber(text);
  if (!d) typeMismatch();
  return currencyOf(*d);
}

QString CStr(double value) {
  if (value == 0) return QStringLiteral("0");
  QString s = QString::number(value, 'g', 15);
  s.replace(u'e', u'E');
  s.replace(u'.', decimalSeparator());
  return s;
}

QString CStr(const QVariant& value) {
  if (isNull(value)) invalidNull();
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
      return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return value.toString();
    default:
      break;
  }
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (ok) return CStr(v);
  return value.toString();
}

namespace {
// A number shown through a picture of up to three sections (positive;
// negative; zero): the zero section only for a value that is zero, and no
// minus sign in front of a value that shows as zero.
QString formatDecimal(Decimal d, bool zero, const QString& picture) {
  const QStringList sections = splitSections(picture);
  const bool negative = d.negative;
  d.negative = false;
  if (zero && sections.size() >= 3 && !sections[2].isEmpty()) return formatSection(d, sections[2]);
  if (negative && sections.size() >= 2 && !sections[1].isEmpty()) return formatSection(d, sections[1]);
  const QString text = formatSection(d, sections[0]);
  if (!negative) return text;
  for (QChar c : text)
    if (c >= u'1' && c <= u'9') return u'-' + text;
  return text;
}
}  // namespace

QString Format(double value, const QString& picture) {
  if (picture.isEmpty()) return CStr(value);
  return formatDecimal(decimalOf(value), value == 0, picture);
}

QString Format(qint64 mantissa, int decimals, const QString& picture) {
  if (mantissa == 0) return Format(0.0, picture);
  Decimal d;
  d.negative = mantissa < 0;
  const quint64 a = d.negative ? quint64(0) - quint64(mantissa) : quint64(mantissa);
  d.digits = QString::number(a);
  d.point = int(d.digits.size()) - decimals;
  while (d.digits.size() > 1 && d.digits.endsWith(u'0')) d.digits.chop(1);
  if (picture.isEmpty()) return Format(double(mantissa) / std::pow(10.0, decimals), picture);
  return formatDecimal(d, false, picture);
}

QString FormatDate(const QDate& date, const QString& picture) {
  if (!date.isValid()) return QString();
  static const QLocale french(QLocale::French, QLocale::France);
  QString out;
  for (int i = 0; i < picture.size();) {
    const QChar c = picture[i].toLower();
    int run = 1;
    while (i + run < picture.size() && picture[i + run].toLower() == c) ++run;
    if (c == u'd' && run <= 4) {
      if (run == 1) out += QString::number(date.day());
      if (run == 2) out += QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
      if (run == 3) out += french.dayName(date.dayOfWeek(), QLocale::ShortFormat);
      if (run == 4) out += french.dayName(date.dayOfWeek(), QLocale::LongFormat);
    } else if (c == u'm' && run <= 4) {
      if (run == 1) out += QString::number(date.month());
      if (run == 2) out += QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0'));
      if (run == 3) out += french.monthName(date.month(), QLocale::ShortFormat);
      if (run == 4) out += french.monthName(date.month(), QLocale::LongFormat);
    } else if (c == u'y' && (run == 2 || run == 4)) {
      if (run == 2) out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0'));
      if (run == 4) out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
    } else {
      out += picture.mid(i, run);
    }
    i += run;
  }
  return out;
}

std::optional<QDate> parseDate(const QString& text) {
  const QString t = Trim(text);
  if (t.size() != 10 || t[2] != u'/' || t[5] != u'/') return std::nullopt;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!isDigit(t[i])) return std::nullopt;
  const int day = t.mid(0, 2).toInt();
  const int month = t.mid(3, 2).toInt();
  const int year = t.mid(6, 4).toInt();
  if (year < 100) return std::nullopt;  // the runtime's dates start in year 100
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

bool IsDate(const QString& text) { return parseDate(text).has_value(); }

QDate CDate(const QString& text) {
  const auto date = parseDate(text);
  if (!date) typeMismatch();
  return *date;
}

QString LTrim(const QString& text) {
  int b = 0;
  while (b < text.size() && text[b] == u' ') ++b;
  return text.mid(b);
}

QString RTrim(const QString& text) {
  int e = int(text.size());
  while (e > 0 && text[e - 1] == u' ') --e;
  return text.left(e);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

QString Left(const QString& text, int length) {
  if (length < 0) invalidArgument();
  return text.left(length);
}

QString Right(const QString& text, int length) {
  if (length < 0) invalidArgument();
  return text.right(length);
}

QString Mid(const QString& text, int start, int length) {
  if (start < 1) invalidArgument();
  if (start > text.size()) return QString();
  if (length < 0) return text.mid(start - 1);
  return text.mid(start - 1, length);
}

QString textOr(const QVariant& value, const QString& whenNull) {
  if (isNull(value)) return whenNull;
  return CStr(value);
}

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

}  // namespace platform::vb
