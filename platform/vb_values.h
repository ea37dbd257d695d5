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

// The decimal separator of the user's locale ("," under a French locale),
// as the C library resolves LC_ALL, LC_NUMERIC and LANG, whatever language
// the texts and dates are in; setDecimalSeparator lets a test pin it (a null
// QChar goes back to the locale's).
QChar decimalSeparator();
void setDecimalSeparator(QChar separator);
// The environment's separator, read afresh ("." unless it is ",").
QChar systemDecimalSeparator();
// Reads the environment's separator once more for decimalSeparator() (the
// start-up does; the first use does when nothing did before).
void readSystemDecimalSeparator();
// A locale whose decimal point is decimalSeparator(), for controls that read
// numbers themselves (French for ",", the C locale for ".").
QLocale numberLocale();
QChar groupSeparator();  // the other one of "." and ","
// The separator that the "," of a picture ("#,##0.00") writes between groups
// of three digits: a blank under a "," locale (as the French one shows it,
// and as the readers accept), "," under a "." locale.
QChar formatGroupSeparator();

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
double CDbl(const QVariant& value);  // Null throws VbError(94, "Utilisation incorrecte de Null")
// CInt / CLng: round half to even; throw VbError(6) on overflow, VbError(13) on a non-number.
int16_t CInt(double value);
int32_t CLng(double value);
int16_t CInt(const QString& text);
int32_t CLng(const QString& text);
// CCur: rounded to 4 decimals, half to even.
double CCur(double value);
double CCur(const QString& text);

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
