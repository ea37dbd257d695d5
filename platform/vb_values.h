#pragma once
// Conversions and display pictures with the rules of the runtime the program
// was first written on. The locale's decimal separator comes from
// decimalSeparator(), which tests may set.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace platform::vb {

// The separators of the user's locale, as the C library resolves LC_ALL,
// LC_NUMERIC and LANG (localeconv), whatever language the texts and dates
// are in: the decimal one ("," under a French locale, "." otherwise) and the
// one grouping digits (a narrow no-break space under fr_FR, "," under
// en_US, none under C: a null QChar).
QChar decimalSeparator();
QChar groupSeparator();
// Tests may pin them: setDecimalSeparator pins the decimal one with the group
// separator its usual locale has (U+202F for ",", "," for "."), setSeparators
// both; a null decimal separator goes back to the locale's.
void setDecimalSeparator(QChar separator);
void setSeparators(QChar decimal, QChar group);
// The environment's separators, read afresh (decimal: "." unless it is ",").
QChar systemDecimalSeparator();
QChar systemGroupSeparator();
// Reads the environment's separators once more (the start-up does; the
// first use does when nothing did before).
void readSystemDecimalSeparator();
// A locale whose decimal point is decimalSeparator(), for controls that read
// numbers themselves (French for ",", the C locale for ".").
QLocale numberLocale();
// The separator that the "," of a picture ("#,##0.00") writes between groups
// of three digits: the locale's group separator, or a plain blank where the
// locale groups with a blank (as the French boxes show it) or not at all;
// the readers accept blanks between groups.
QChar formatGroupSeparator();

// A number the program writes as a default text, given with "." as its
// decimal point ("00000000.00"), written as the locale writes it
// ("00000000,00" under a comma locale) so that it reads back as its value.
QString localeNumberText(const QString& text);

// Val: the leading number of a text. Blanks (and tabs, line feeds) are skipped
// anywhere, "." is the only decimal point, an optional sign, "&H"/"&O" are not
// needed; reading stops at the first other character; 0 when nothing reads.
double Val(const QString& text);

// IsNumeric under the locale: blanks around, one sign, the locale's decimal
// separator, group separators (and blanks between digit groups, as the
// formatted boxes show them).
bool IsNumeric(const QString& text);
// CDbl: the locale conversion of IsNumeric; throws VbError(13) when it fails.
double CDbl(const QString& text);
// The decimals of the number the text writes, as CDbl reads it, trailing
// zeros not counted ("1,50" has one, "9999999999999,991" three, though its
// double shows two); nothing when the text is no number.
std::optional<int> decimalPlaces(const QString& text);
double CDbl(const QVariant& value);  // Null throws VbError(94, "Utilisation incorrecte de Null")
// CInt / CLng: round half to even; throw VbError(6) on overflow, VbError(13) on a non-number.
int16_t CInt(double value);
int32_t CLng(double value);
int16_t CInt(const QString& text);
int32_t CLng(const QString& text);
// CCur: rounded to 4 decimals, half to even.
double CCur(double value);
double CCur(const QString& text);
// CCur's value counted in ten-thousandths, exactly: the same rounding, its
// count read off the rounded digits (never multiplied back through a double,
// which misses by a few units beyond 2^53 / 10000). Nothing where CCur fails:
// not finite, beyond the currency's range, or a text that is no number.
std::optional<qint64> CCurTenThousandths(double value);
std::optional<qint64> CCurTenThousandths(const QString& text);

// CStr of a number: up to 15 significant digits, the locale's decimal
// separator, no grouping, no trailing zeros ("403", "3300,6").
QString CStr(double value);
// CStr of a field value: Null throws VbError(94); dates as dd/MM/yyyy.
QString CStr(const QVariant& value);

// Format with a picture: "## ### ### ###.00", "### ### ### ###.00",
// "#,##0.00;(#,##0.00)", "### ###", "00", "0000" ... Digits fill the "#"/"0"
// places from the right, literal blanks stay as group separators only
// between digits, ".00" gives two decimals with the locale's separator.
QString Format(double value, const QString& picture);
// The same for the exact number mantissa x 10^-decimals (a sum kept in
// whole cents: Format(12345, 2, picture) shows 123.45), with no rounding
// through a double.
QString Format(qint64 mantissa, int decimals, const QString& picture);
// Format of a date: "dd/mm/yyyy" and the like.
QString FormatDate(const QDate& date, const QString& picture = QStringLiteral("dd/mm/yyyy"));

// Strict date typed day/month/four-digit year ("31/02/2010" and "__/__/____"
// are not dates).
bool IsDate(const QString& text);
std::optional<QDate> parseDate(const QString& text);
// CDate: throws VbError(13) when the text is not a date.
QDate CDate(const QString& text);

// Trim, LTrim, RTrim: remove blanks (U+0020) only.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// Left, Right, Mid with 1-based start, never failing on short texts.
QString Left(const QString& text, int length);
QString Right(const QString& text, int length);
QString Mid(const QString& text, int start, int length = -1);

// A field value that may be Null: the text, or the substitute when Null.
QString textOr(const QVariant& value, const QString& whenNull = QString());
bool isNull(const QVariant& value);

}  // namespace platform::vb
