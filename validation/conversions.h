#pragma once
// Readings of values taken from a declaration file, shared by the validators.
//
// Promises: none of these throws or depends on the locale. The leading value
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
std::optional<QDate> lireDateSouple(QStringView texte);
inline bool estDateSouple(QStringView texte) { return lireDateSouple(texte).has_value(); }

// The default text of a number: up to 15 significant digits, no grouping, no
// trailing zeros, the locale's decimal separator.
QString texteNombre(double valeur);

}  // namespace validation
