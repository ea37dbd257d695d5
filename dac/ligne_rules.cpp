/*
 * Validates one DAC line typed in the entry or the modification window and returns a Verdict:
 * refused with a message, abandoned or declined after a question, or valid with the parsed date,
 * whole duration and amount. The rules run in a fixed order and the first failure ends validation,
 * so the message shown belongs to the earliest rule broken. confirmer asks the user a yes/no
 * question; a no becomes Non, or Abandonnee in the entry window for an employee with a provisional
 * number.
 */
#include "dac/ligne_rules.h"

#include <cmath>

#include "common/montant.h"
#include "common/text_checks.h"
#include "dac/declaration_dac.h"
#include "dac/entete_rules.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace dac {

namespace {
constexpr qint64 kSmigCentimesParHeure = 10385;  // 103.85 per hour
constexpr double kHeuresMois = 176;
constexpr double kHeuresTrimestre = 528;

Verdict refus(const QString& message) {
  Verdict v;
  v.issue = Verdict::Issue::Refusee;
  v.message = message;
  return v;
}
Verdict issue(Verdict::Issue i) {
  Verdict v;
  v.issue = i;
  return v;
}

const QString kJoursDepasse =
    QStringLiteral("la durée travaillée en jours dépasse le seuil autorisé, veuillez rectifier SVP !");
}  // namespace

// A number starting with "00" is treated as provisional, that is, as having no social-security
// number.
bool numeroProvisoire(const QString& numSalarie) { return numSalarie.startsWith(QLatin1String("00")); }

Verdict Valider_Saisie(const SaisieLigne& s, FenetreLigne fenetre,
                       const std::function<bool(const QString&)>& confirmer) {
  // A NUL (pasted) in any typed text, before all other rules.
  if (QString nul = RefusNul({{QStringLiteral("Date Entrée/Sortie"), s.date},
                              {QStringLiteral("Durée travaillé"), s.duree},
                              {QStringLiteral("Assiette déclarée"), s.assiette}});
      !nul.isEmpty())
    return refus(nul);
  // 1 to 7.
  if (s.mouvement == Mouvement::Aucun) return refus(QStringLiteral("Veuillez selectionner le type de mouvement SVP"));
  const auto date = vb::parseDate(s.date);
  if (!date) return refus(QStringLiteral("Veuillez saisir une date valide SVP"));
  if (s.unite == UniteDuree::Aucune)
    return refus(QStringLiteral("Veuillez selectionner le type de durée travaillée SVP"));
  if (!vb::IsNumeric(s.duree))
    return refus(QStringLiteral("Veuillez saisir une valeur correcte, pour la durée travailée"));
  const double duree = vb::CDbl(s.duree);
  // Zero and negative durations are refused; fractions are refused only at the end, after the
  // limits.
  if (duree <= 0) return refus(QStringLiteral("Valeur de la durée travaillée incorrecte !"));
  if (!montantLisible(s.assiette))
    return refus(QStringLiteral("Veuillez saisir une valeur correcte, pour la valeur de l'assiette SVP"));
  if (QString r = RefusMontantSaisi(QStringLiteral("Assiette déclarée"), s.assiette); !r.isEmpty()) return refus(r);
  const double assiette = vb::CCur(vb::CDbl(s.assiette));
  // The amount is checked for zero after the currency conversion.
  if (assiette == 0) return refus(QStringLiteral("valeur de L'assiette déclarée incorrecte !"));

  // 8. The period's first and last day.
  const auto periode = bornes(s.periode);
  // bornes gives the first and last day of the period code; an unknown code stops validation.
  if (!periode)
    return refus(QStringLiteral("La période « %1 » de la déclaration n'est pas une période connue, la ligne ne peut "
                                "pas être contrôlée !")
                     .arg(s.periode));
  const QDate D = periode->first;
  const QDate F = periode->second;
  const bool sortie = s.mouvement == Mouvement::Sortie;

  // 9. An employee without a social-security number.
  if (numeroProvisoire(s.numSalarie)) {
    if (sortie)
      return refus(QStringLiteral(
          "Si Cet employé est sortant, alors vous devez fournir un numéro de sécurité sociale valide !"));
    // Asks when the date is more than 90 days before the period's last day; the answer no ends the
    // check.
    if (date->daysTo(F) > 90 &&
        !confirmer(QStringLiteral("Cet employé n'a pas de numero SS, malgré qu'il est recruté depuis plus de 3 mois, "
                                  "voulez vous tout de même valider cette saisie ?")))
      return issue(fenetre == FenetreLigne::Saisie ? Verdict::Issue::Abandonnee : Verdict::Issue::Non);
  }

  // 10. The date within the period.
  if (sortie && (*date < D || *date > F))
    return refus(QStringLiteral("la date de sortie est hors limite, veuillez réctifier SVP !"));
  // An entry before the period start is accepted; only one after its end is refused.
  if (!sortie && *date > F) return refus(QStringLiteral("la date d'entrée est hors limite, veuillez réctifier SVP !"));

  // 11. The hours allowed over the days of the period worked.
  qint64 jours = 0;
  if (sortie)
    jours = D.daysTo(*date) + 1;
  else if (*date >= D)
    jours = date->daysTo(F) + 1;
  else
    jours = D.daysTo(F) + 1;
  const double autorisees = double(jours * 8);

  const bool heures = s.unite == UniteDuree::Heures;
  // A duration in days counts 8 hours per day.
  const double H = heures ? duree : duree * 8;
  // 12.
  if (H > autorisees)
    return refus(
        heures ? QStringLiteral("la durée travaillée en heure dépasse le seuil autorisé, veuillez rectifier SVP !")
               : kJoursDepasse);
  // 13. Below the minimum wage per hour (exactly 103.85 passes): compared in
  // ten-thousandths so that the threshold is exact (the amount is kept to the
  // cent and within the largest amount: refused above otherwise).
  const std::optional<qint64> assietteDixMill = MontantEnDixMilliemes(assiette);
  if (assietteDixMill && double(*assietteDixMill) < double(kSmigCentimesParHeure) * 100 * H &&
      !confirmer(QStringLiteral("l'assiette déclarée est en dessous du SMIG, voulez vous valider ses données ?")))
    return issue(Verdict::Issue::Non);
  // 14. The month's and the quarter's limits.
  const bool trimestre = vb::Mid(s.periode, 5, 1) == QLatin1String("T");
  const bool saisie = fenetre == FenetreLigne::Saisie;
  // Example: 67 days give 536 hours, above 528, and are refused; the wording depends on the unit
  // and on which window is validating.
  if (trimestre && H > kHeuresTrimestre) {
    if (!heures)
      return refus(saisie
                       ? kJoursDepasse
                       : QStringLiteral("la durée travaillée en jours dépasse le seuil autorisé, 528 H par trimestre "
                                        "veuillez rectifier SVP !"));
    return refus(saisie ? QStringLiteral("la durée travaillée en jours dépasse le seuil autorisé 528 H ou 66J par "
                                         "trimestre, veuillez rectifier SVP !")
                        : kJoursDepasse);
  }
  if (!trimestre && H > kHeuresMois) {
    if (!heures)
      return refus(saisie ? kJoursDepasse
                          : QStringLiteral("la durée travaillée en jours dépasse le seuil autorisé, 176 H ou 22 jours "
                                           "par mois veuillez rectifier SVP !"));
    return refus(
        saisie ? QStringLiteral(
                     "la durée travaillée en jours dépasse le seuil autorisé 176H par mois, veuillez rectifier SVP !")
               : kJoursDepasse);
  }
  // The integer column cannot hold a fraction.
  if (duree != std::floor(duree))
    return refus(QStringLiteral("La durée travaillée doit être un nombre entier de %1, veuillez rectifier SVP !")
                     .arg(heures ? QStringLiteral("heures") : QStringLiteral("jours")));

  // Only here is the duration stored as an integer, since fractions were refused just above.
  Verdict v;
  v.issue = Verdict::Issue::Valide;
  v.date = *date;
  v.duree = int(duree);
  v.assiette = assiette;
  return v;
}

}  // namespace dac
