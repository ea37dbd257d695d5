#pragma once
// Readings of values taken from a declaration file, shared by the validators.
//
// Promises: none of these throws, and only nombreLocal() depends on the
// locale. The leading value
// is the number the text begins with (blanks, tabs and line feeds skipped
// wherever they stand, a sign, digits, one "." and an exponent), 0 when it
// begins with none. lireNombre() accepts only a whole text in that form
// (blanks around it allowed); the empty text is not a number. The lenient date
// reads day/month/year (separators "/", "-" or "."; a two-digit year is taken
// as 1930-2029), then month/day/year when that fails, and year/month/day when
// the first group has four digits.
#include <QDate>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <limits>
#include <optional>

namespace validation {

// An exact comparison of texts, cheap for the one-letter codes of a line.
inline bool est(const QString& texte, QStringView valeur) {
  return texte.size() == valeur.size() && std::equal(valeur.begin(), valeur.end(), texte.cbegin());
}

double valeurEnTete(QStringView texte);
// The same; *horsLimites tells a number beyond a double (read as 0) from a real 0.
double valeurEnTete(QStringView texte, bool* horsLimites);
std::optional<double> lireNombre(QStringView texte);
// A plain decimal number, as an amount is written: a sign or none, digits,
// and at most one "." or "," with digits after it (no exponent, no blank).
bool decimalSimple(QStringView texte);
std::optional<QDate> lireDateSouple(QStringView texte);
inline bool estDateSouple(QStringView texte) { return lireDateSouple(texte).has_value(); }

// The amount a detail line adds to its file's line total, read without the
// locale: "," counts as "."; the whole part before the first "." gives its
// leading value, the first two characters after it the cents (missing ones
// count 0, later ones are dropped: 12.345 adds 12.34), subtracted when the
// whole part begins with "-". Nothing when one of those two characters is
// not a digit.
std::optional<double> montantLigne(QStringView texte);
// The same amount in whole cents, counted exactly: a whole part of at most 16
// digits (blanks skipped, a sign) is read digit by digit; another leading
// number (an exponent, more digits) through its double, to the cent.
// kCentimesHorsLimites for an amount beyond 10^16 units.
inline constexpr qint64 kCentimesHorsLimites = std::numeric_limits<qint64>::max();
std::optional<qint64> centimesLigne(QStringView texte);
// A declared total as its label shows it, in whole cents: the leading number
// (as valeurEnTete reads it) rounded to the cent, halves away from 0; exact
// for a plain decimal of at most 16 whole digits.
qint64 centimesEnTete(QStringView texte);

// The sum of the lines' amounts in whole cents, with integer arithmetic; out
// of bounds once it leaves 64 bits (or takes an amount out of bounds).
struct SommeCentimes {
  qint64 centimes = 0;
  bool horsLimites = false;
  void ajouter(qint64 montant);
  // As a number, for what shows it the way a double does.
  double valeur() const { return double(centimes) / 100; }
};

// An amount of whole cents in its plain text: a sign when negative, no
// grouping, no trailing zeros, the locale's decimal separator ("-0,01", "3").
QString texteCentimes(qint64 centimes);

// A number under the user's locale (its decimal separator, groups, a sign,
// an exponent), as the platform converts it; nothing when the text does not
// convert, the empty text included. Plain digits are read directly: most
// fields of a file are.
std::optional<double> nombreLocal(const QString& texte);

// True when every character of the text is one of `permis` (the empty text
// included): the header checks' test of digits and separators.
bool seulementParmi(QStringView texte, QStringView permis);
// The amount with the other decimal separator made the locale's, as the DAC
// and CI files' amounts are read.
QString avecSepDecimal(QString montant);

// A currency value (four decimals, halves to even) in ten-thousandths, from a
// text under the locale or from a number; nothing when it does not convert or
// lies beyond the currency's range: platform::vb::CCurTenThousandths, the
// count the entry windows and the exports make too (common/montant.h).
std::optional<qint64> dixMilliemes(const QString& texte);
std::optional<qint64> dixMilliemes(double valeur);
// The same from a text, exactly when it is a plain decimal (a sign, at most
// 14 whole digits, the locale's separator and at most four decimals); any
// other text as dixMilliemes reads it.
std::optional<qint64> dixMilliemesExacts(const QString& texte);

// Upper case in place, one character for one, as the rules turn a field to
// upper case: the field keeps its length ("ß" stays).
void majusculesEnPlace(QString& texte);

// The default text of a number: up to 15 significant digits, no grouping, no
// trailing zeros, the locale's decimal separator.
QString texteNombre(double valeur);

}  // namespace validation
