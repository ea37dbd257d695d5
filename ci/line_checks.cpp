/*
 * Computes and checks one CI line from the texts its windows show. Calcul_Indemnite derives the
 * indemnity label as hours × hourly wage × 0.75, retrying with the wage's decimal separator
 * swapped when it cannot be read. HeuresParDefaut proposes 8 hours for each day between the stop
 * and resume dates. Valider_Saisie runs ordered rules, including the line's dates against the
 * site's dates on the declaration. IndemniteDuLibelle and ConvertirLigne read the shown texts back
 * as the values that are stored.
 */
#include "ci/line_checks.h"

#include <cmath>
#include <limits>

#include "common/app_title.h"
#include "common/montant.h"
#include "common/text_checks.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace ci {

namespace {

const QString kPicture = QStringLiteral("## ### ### ###.00");

std::optional<QString> indemnite(const QString& heures, const QString& salaire) {
  try {
    // With 10 hours and a wage of 4, the indemnity is 10 × 4 × 0.75 = 30, written with the
    // two-decimal picture. A wage that CCur cannot read gives nullopt.
    return vb::Format(vb::Val(heures) * vb::CCur(salaire) * 0.75, kPicture);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A date of the site: a header without one cannot be checked against.
QDate dateChantier(const QDate& date) {
  // VbError 94 is thrown rather than comparing against an invalid date. A header without the site
  // date therefore aborts the check instead of refusing it.
  if (!date.isValid()) throw platform::VbError(94, QStringLiteral("Utilisation incorrecte de Null"));
  return date;
}

}  // namespace

Indemnite Calcul_Indemnite(const QString& heures, const QString& salaire) {
  // The wage is tried as typed, then with its separator swapped. The result carries the wage text
  // actually read, the label and whether it succeeded. When both readings fail, it is the swapped
  // text with "0" and false.
  if (auto libelle = indemnite(heures, salaire)) return {salaire, *libelle, true};
  const QString echange = EchangerSeparateur(salaire);
  if (auto libelle = indemnite(heures, echange)) return {echange, *libelle, true};
  return {echange, QStringLiteral("0"), false};
}

std::optional<QString> HeuresParDefaut(const QString& dateArret, const QString& dateReprise) {
  const auto arret = vb::parseDate(dateArret);
  const auto reprise = vb::parseDate(dateReprise);
  if (!arret || !reprise) return std::nullopt;
  // Stopping on the 1st and resuming on the 6th gives 5 days, so "40" hours. An unreadable date
  // proposes nothing.
  return QString::number(arret->daysTo(*reprise) * 8);
}

Refus Valider_Saisie(const SaisieLigne& s, const DeclarationCi& d, FenetreLigne fenetre) {
  // A NUL (pasted) in any typed text, before all other rules.
  QString boite;
  const QString nul = RefusNul({{QStringLiteral("Date Embauche"), s.dateEmbauche, QStringLiteral("MskDateEmbauche")},
                                {QStringLiteral("Date Arrêt"), s.dateArret, QStringLiteral("MskDateArret")},
                                {QStringLiteral("Date Reprise"), s.dateReprise, QStringLiteral("MskDateReprise")},
                                {QStringLiteral("Nombre heures arrêt"), s.heures, QStringLiteral("TxtNbHeure")},
                                {QStringLiteral("Montant horaire"), s.salaire, QStringLiteral("TxtMtHoraire")}},
                               &boite);
  if (!nul.isEmpty()) return {false, nul, boite};
  const auto embauche = vb::parseDate(s.dateEmbauche);
  const auto arret = vb::parseDate(s.dateArret);
  const auto reprise = vb::parseDate(s.dateReprise);
  // All three dates must parse before any comparison between them.
  if (!embauche || !arret || !reprise) return {false, QStringLiteral("Veuillez saisir des dates valide SVP"), {}};
  // A resume date equal to the stop date is refused.
  if (*reprise <= *arret)
    return {false, QStringLiteral("la date d'arret ne peut être ultérieur à la date de reprise du chantier"), {}};
  if (*embauche >= *arret)
    return {false, QStringLiteral("la date d'arret ne peut être antérieure à la date d'embauche de cet employé"), {}};
  // Only the modification window checks the line's stop date against the site's stop date. Both
  // windows check the resume date, and either site date missing throws through dateChantier.
  if (fenetre == FenetreLigne::Modification && *arret < dateChantier(d.arret))
    return {false, QStringLiteral("la date d'arret ne peut être antérieure à la date d'arrêt du chantier !"), {}};
  if (*reprise > dateChantier(d.reprise))
    return {false, QStringLiteral("la date de reprise ne peut être ultérieur à la date de reprise du chantier !"), {}};
  // Whole hours, not negative: the column holds whole hours and the
  // indemnity is computed from what is stored.
  const bool heuresLues = vb::IsNumeric(s.heures);
  // The -1 stands in for unreadable hours so that one test refuses it. "12.5" is refused, while
  // "12" passes as long as it fits the 32-bit range that ConvertirLigne's CLng needs.
  const double heures = heuresLues ? vb::CDbl(s.heures) : -1;
  if (!heuresLues || heures < 0 || heures != std::floor(heures) || heures > std::numeric_limits<int32_t>::max())
    return {false, QStringLiteral("Veuillez saisir une valeur correcte, pour le nombre d'heures à indemniser"), {}};
  // Above 200 hours the user must confirm. No returns a refusal with an empty message, so nothing
  // further is shown.
  if (vb::Val(s.heures) > 200 &&
      platform::MsgBox(
          QStringLiteral(
              "le nombre d'heures à indemniser est supérieur à 200, voulez vous valider cette information ?"),
          platform::Buttons::YesNo, platform::Icon::None, common::AppTitle) != platform::Answer::Yes)
    return {false, {}, {}};
  if (!vb::IsNumeric(s.salaire) || vb::CDbl(s.salaire) < 0)
    return {false, QStringLiteral("Veuillez saisir une valeur correcte, pour la valeur horaire"), {}};
  if (QString r = RefusMontantSaisi(QStringLiteral("Montant horaire"), s.salaire); !r.isEmpty()) return {false, r, {}};
  // The indemnity is stored and written to the cent: it must hold too.
  const double indemnite = std::round(heures * vb::CDbl(s.salaire) * 0.75 * 100) / 100;
  if (QString r = RefusMontant(QStringLiteral("Montant indemnisé"), indemnite); !r.isEmpty()) return {false, r, {}};
  return {};
}

double IndemniteDuLibelle(const QString& libelle) {
  try {
    // Any failure to read the label gives 0, which the save refuses like a zero indemnity.
    return vb::CCur(vb::CDbl(libelle));
  } catch (const std::exception&) {
    return 0;
  }
}

ValeursLigne ConvertirLigne(const QString& heures, const QString& salaire, const QString& libelleIndemnite) {
  ValeursLigne v;
  // These conversions throw on texts they cannot read, so they are only reached after
  // Valider_Saisie and the label check have passed.
  v.heures = vb::CLng(heures);
  v.salaire = vb::CCur(salaire);
  v.indemnite = vb::CCur(vb::CDbl(libelleIndemnite));
  return v;
}

}  // namespace ci
