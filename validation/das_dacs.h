#pragma once
// The DAS total against the monthly and quarterly DAC amounts (the third
// tab of the DAS validation window), without widgets.
//
// Amounts are read by their leading number; the decimal separator the boxes
// show (the locale's) is read back as a decimal point, so a box keeps its
// decimals when it is left again. The comparison is exact, without rounding.
#include <QString>
#include <array>
#include <optional>

#include "validation/validation_frame.h"

namespace validation {

// The 16 boxes, in the order of the sum: Txt01, Txt02, Txt03, TxtT1, Txt04,
// Txt05, Txt06, TxtT2, Txt07, Txt08, Txt09, TxtT3, Txt10, Txt11, Txt12, TxtT4.
inline constexpr std::array<const char*, 16> kBoitesDac = {"01", "02", "03", "T1", "04", "05", "06", "T2",
                                                           "07", "08", "09", "T3", "10", "11", "12", "T4"};

// The amount a box or label text reads as (nothing when it reads beyond a double).
std::optional<double> lireMontantDac(const QString& texte);

// Leaving a box: the text it then shows, or nothing when the amount is refused
// (negative or out of range), with the box the window shows then.
struct SortieBoite {
  std::optional<QString> texte;
  std::optional<Boite> refus;
};
SortieBoite quitterBoite(const QString& texte);

// The text of LabSommeDAC for the 16 box texts (in the order above).
QString Somme_DACs(const std::array<QString, 16>& boites);

// A quarter may not be given with one of its months.
bool Trimestre_Valide(const QString& m1, const QString& m2, const QString& m3, const QString& trimestre);

// "Vérifier DAS/DACs": the box to show and what LabDAS3 shows afterwards
// (empty when the quarters conflict).
struct Verification {
  Boite boite;
  QString labDAS3;
};
Verification verifierDasDacs(const QString& totalDas, const QString& totalDacs, const std::array<QString, 16>& boites);

}  // namespace validation
