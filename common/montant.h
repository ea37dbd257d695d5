#pragma once
// Money is kept to the cent. An amount of the registers is stored as a double
// and written in the declaration files as its shortest text of at most 15
// significant digits; the fund adds the amounts of a file to the cent. So an
// amount holds exactly, through the database, the file and the fund's sums,
// when it has no decimal beyond the cent and at most 13 digits before the
// point: 15 significant digits with its cents, which a double carries
// exactly to the cent. The windows and the imports refuse any other amount,
// naming its field; the exports count amounts through MontantEnDixMilliemes,
// which refuses what the arithmetic would not hold.
#include <QString>
#include <QtGlobal>
#include <optional>

// The largest amount, in either sign: 9 999 999 999 999.99.
constexpr double kMontantMaximal = 9999999999999.99;

// The largest amount as the messages write it: "9 999 999 999 999" and its
// cents after the locale's decimal separator.
QString TexteMontantMaximal();

// The amount in cents, when it is one: finite, within kMontantMaximal and
// without a decimal beyond the cent.
std::optional<qint64> MontantEnCentimes(double montant);

// The amount in ten-thousandths (the currency's unit), rounded as the
// currency rounds (platform::vb::CCurTenThousandths: four decimals, halves to
// even, exact to the largest amount); nothing when it is not finite or
// exceeds kMontantMaximal, which the exports then refuse instead of comparing
// or writing it. Entry, exports and validation count money this one way.
std::optional<qint64> MontantEnDixMilliemes(double montant);

// Adds `terme` to `somme`, false (somme unchanged) when the sum would not
// fit 64 bits.
bool AjouterSansDebordement(qint64& somme, qint64 terme);

// Why a stored amount cannot be kept, naming its field, or "" when it can:
// more than two decimals, or beyond kMontantMaximal. The amount is shown as
// its shortest exact text with the locale's decimal separator.
QString RefusMontant(const QString& champ, double valeur);

// The same for a typed text that the caller reads with the program's own
// reading (platform::vb::CDbl), its decimals judged as typed (a third one is
// refused whatever the size of the amount); "" for a text that is no number,
// which the caller's own rules refuse with their own words.
QString RefusMontantSaisi(const QString& champ, const QString& texte);
