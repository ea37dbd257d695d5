#include "common/montant.h"

#include <QLocale>
#include <cmath>

#include "platform/vb_values.h"

namespace vb = platform::vb;

QString TexteMontantMaximal() {
  return QStringLiteral("9 999 999 999 999") + vb::decimalSeparator() + QStringLiteral("99");
}

std::optional<qint64> MontantEnCentimes(double montant) {
  if (!(std::fabs(montant) <= kMontantMaximal)) return std::nullopt;
  const qint64 centimes = std::llround(montant * 100);
  // A text with at most two decimals reads as the double nearest to its
  // value, and so does the division: both are the same double.
  if (double(centimes) / 100 != montant) return std::nullopt;
  return centimes;
}

std::optional<qint64> MontantEnDixMilliemes(double montant) {
  if (!(std::fabs(montant) <= kMontantMaximal)) return std::nullopt;
  return vb::CCurTenThousandths(montant);
}

bool AjouterSansDebordement(qint64& somme, qint64 terme) {
  qint64 r = 0;
  if (__builtin_add_overflow(somme, terme, &r)) return false;
  somme = r;
  return true;
}

namespace {
// The refusal of an amount as written (texte) and as read (valeur);
// decimalesEnTrop: the text has a decimal beyond the cent that its double
// may not show.
QString refus(const QString& champ, const QString& texte, double valeur, bool decimalesEnTrop) {
  if (!(std::fabs(valeur) <= kMontantMaximal))
    return QStringLiteral(
               "Le montant « %1 » du champ « %2 » dépasse le plus grand montant accepté (%3) : veuillez le "
               "corriger SVP.")
        .arg(vb::Trim(texte), champ, TexteMontantMaximal());
  if (decimalesEnTrop || !MontantEnCentimes(valeur))
    return QStringLiteral(
               "Le montant « %1 » du champ « %2 » a plus de deux décimales : veuillez le saisir au centime près SVP.")
        .arg(vb::Trim(texte), champ);
  return {};
}
}  // namespace

QString RefusMontant(const QString& champ, double valeur) {
  // Its shortest exact text, with the decimal separator of the user's locale.
  QString texte = QString::number(valeur, 'g', QLocale::FloatingPointShortest);
  texte.replace(u'.', vb::decimalSeparator());
  return refus(champ, texte, valeur, false);
}

QString RefusMontantSaisi(const QString& champ, const QString& texte) {
  if (!vb::IsNumeric(texte)) return {};
  // The decimals as typed: near the largest amount a double no longer tells
  // ….991 from ….99.
  return refus(champ, texte, vb::CDbl(texte), vb::decimalPlaces(texte).value_or(0) > 2);
}
