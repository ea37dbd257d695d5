/*
 * Converts values between a column's declared type and what the database file holds. kindOf sorts
 * an upper-case declared type into a kind by the words it contains. storedValue turns a caller's
 * value into the text or number stored for that kind, or throws a type mismatch. ColumnReading
 * turns a stored value back into a QDate, QDateTime, int, qlonglong or double. Null is written as
 * a null text and read back as an invalid QVariant.
 */
#include "platform/column_reading.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <climits>
#include <optional>

#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace platform {

namespace {

enum Kind { Other, Date, DateTime, Currency, Real, Integer, Text };

// Null as a caller may hand it: an empty variant, a null text (the driver
// writes it as Null), an invalid date.
bool isNullValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString:
      return v.toString().isNull();
    case QMetaType::QDate:
      return !v.toDate().isValid();
    case QMetaType::QDateTime:
      return !v.toDateTime().isValid();
    default:
      return false;
  }
}

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");
const QString kIsoDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

[[noreturn]] void typeMismatch() { throw VbError(err::TypeMismatch, QStringLiteral("Incompatibilité de type")); }

// Accepts a date for vb::parseDate in the first ten characters, alone or followed by a time such
// as " 14:05" or " 14:05:30"; when those ten characters are no such date, the whole text must
// match one of the ISO forms.
std::optional<QDateTime> parseDateTime(const QString& text) {
  const QString t = vb::Trim(text);
  if (auto d = vb::parseDate(t.left(10))) {
    if (t.size() == 10) return QDateTime(*d, QTime(0, 0));
    for (const char* f : {" HH:mm:ss", " HH:mm"}) {
      const QTime time = QTime::fromString(t.mid(10), QLatin1String(f));
      if (time.isValid()) return QDateTime(*d, time);
    }
    // A date followed by anything else is refused outright; it is not tried against the ISO forms.
    return std::nullopt;
  }
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return std::nullopt;
}

QVariant nullValue() { return QVariant(QMetaType(QMetaType::QString)); }

// "yyyy-MM-dd" at the start of a stored text; read by hand, as a list reads
// thousands of them and Qt's format parser is slow.
QDate isoDate(const QString& text) {
  // Example: "2024-03-07..." gives 2024, 3 and 7; a non-digit in a field gives an invalid date,
  // and so does a month of 13, through QDate.
  if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return {};
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      const char16_t c = text[i].unicode();
      if (c < u'0' || c > u'9') return {};
      parts[p] = parts[p] * 10 + (c - u'0');
    }
  return QDate(parts[0], parts[1], parts[2]);
}

}  // namespace

namespace detail {

int kindOf(const QString& type) {
  // Order matters: DATETIME contains DATE, so it is tested first; "char(12)" upper-cased is
  // CHAR(12), a Text.
  if (type.contains(QLatin1String("DATETIME")) || type.contains(QLatin1String("TIMESTAMP"))) return DateTime;
  if (type.contains(QLatin1String("DATE"))) return Date;
  if (type.contains(QLatin1String("CURRENCY"))) return Currency;
  if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("REAL")) ||
      type.contains(QLatin1String("FLOAT")))
    return Real;
  if (type.contains(QLatin1String("INT"))) return Integer;
  if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) return Text;
  return Other;
}

QVariant storedValue(int kind, const QVariant& value) {
  if (isNullValue(value)) return nullValue();
  // A date left blank is no date.
  if ((kind == Date || kind == DateTime) && value.typeId() == QMetaType::QString &&
      vb::Trim(value.toString()).isEmpty())
    return nullValue();
  switch (kind) {
    case Date: {
      if (value.typeId() == QMetaType::QDate) return value.toDate().toString(kIsoDate);
      // A date-time written to a Date column keeps only its date.
      if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date().toString(kIsoDate);
      const QString s = value.toString();
      if (auto d = vb::parseDate(s)) return d->toString(kIsoDate);
      // Text already in ISO form is stored as given.
      if (QDate::fromString(s, kIsoDate).isValid()) return s;
      typeMismatch();
    }
    case DateTime: {
      if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(kIsoDateTime);
      if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0)).toString(kIsoDateTime);
      if (auto dt = parseDateTime(value.toString())) return dt->toString(kIsoDateTime);
      typeMismatch();
    }
    case Currency:
    case Real: {
      // Text goes through vb::CDbl and other values through QVariant's own conversion; a Currency
      // value is then rounded by vb::CCur.
      double d = value.typeId() == QMetaType::QString ? vb::CDbl(value.toString()) : value.toDouble();
      return kind == Currency ? vb::CCur(d) : d;
    }
    case Integer:
      // Text and doubles go through vb::CLng; other values are taken as whole numbers by QVariant.
      if (value.typeId() == QMetaType::QString) return vb::CLng(value.toString());
      if (value.typeId() == QMetaType::Double) return vb::CLng(value.toDouble());
      return value.toLongLong();
    case Text:
      if (value.typeId() == QMetaType::Double) return vb::CStr(value.toDouble());
      if (value.typeId() == QMetaType::QDate) return vb::FormatDate(value.toDate());
      return value.toString();
    default:
      return value;
  }
}

}  // namespace detail

using detail::kindOf;

ColumnReading::ColumnReading(const QString& declaredType) : kind_(kindOf(declaredType.toUpper())) {}

QVariant ColumnReading::operator()(QVariant value) const {
  // The driver's typed null comes back as an invalid QVariant.
  if (!value.isValid() || value.isNull()) return {};
  switch (kind_) {
    case Date: {
      const QDate d = isoDate(value.toString());
      // A stored text that is not an ISO date comes back unchanged, as text.
      return d.isValid() ? QVariant(d) : value;
    }
    case DateTime: {
      auto dt = parseDateTime(value.toString());
      return dt ? QVariant(*dt) : value;
    }
    case Integer: {
      qlonglong v = value.toLongLong();
      // Example: 42 comes back as int, while 3000000000 stays a qlonglong.
      if (v >= INT_MIN && v <= INT_MAX) return int(v);
      return v;
    }
    case Currency:
    case Real:
      return value.toDouble();
    default:
      return value;
  }
}

}  // namespace platform
