/*
 * Applies the header window's rules: the numbering of a new header from the existing keys, and the
 * parsing of the declared amount and headcount when a header is added or modified. Each check
 * returns the first refusal text and stops, so later fields are read only after earlier ones pass.
 */
#include "dac/entete_rules.h"

#include <cmath>

#include "common/montant.h"
#include "common/text_checks.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace dac {

namespace {
// The largest amount a currency column holds.
constexpr double kMontantMax = 922337203685477.0;
}  // namespace

Numerotation numeroDac(const QVector<CleEntete>& entetes, const QString& employeur, const QString& periode,
                       bool complementaire) {
  // Both sides are trimmed, so a blank-filled stored key still matches.
  const QString emp = vb::Trim(employeur);
  const QString per = vb::Trim(periode);
  Numerotation n;
  bool trouve = false;
  for (const CleEntete& e : entetes) {
    if (vb::Trim(e.employeur) != emp || vb::Trim(e.periode) != per) continue;
    trouve = true;
    if (!complementaire && e.type == 1) return {Numerotation::Issue::PrincipaleExiste, 1};
    // Tracks the highest type plus one: stored types 1 and 3 give 2, then 4, whatever the gap at
    // 2.
    if (complementaire && e.type >= n.numero) n.numero = e.type + 1;
  }
  // Reached only when no principal header exists, so a new principal one is always 1.
  if (!complementaire) return {Numerotation::Issue::Numero, 1};
  if (!trouve) return {Numerotation::Issue::SansEntete, 2};
  return n;
}

bool montantLisible(const QString& texte) { return vb::IsNumeric(texte) && std::fabs(vb::CDbl(texte)) <= kMontantMax; }

ValeursDeclarees valeursAjout(const QString& somme, const QString& effectif) {
  ValeursDeclarees v;
  v.refus = RefusNul({{QStringLiteral("Cumul assiette"), somme}, {QStringLiteral("Nombre Employés"), effectif}});
  if (!v.refus.isEmpty()) return v;
  if (!montantLisible(somme) || vb::CDbl(somme) < 0) {
    v.refus = QStringLiteral("Veuillez saisir une valeur correcte pour la somme des assiettes déclarées!");
    return v;
  }
  v.refus = RefusMontantSaisi(QStringLiteral("Cumul assiette"), somme);
  if (!v.refus.isEmpty()) return v;
  v.assiette = vb::CDbl(somme);
  if (!vb::IsNumeric(effectif) || vb::CInt(effectif) < 0) {
    v.refus = QStringLiteral("Veuillez saisir un nombre de salariés correct!");
    return v;
  }
  v.effectif = vb::CInt(effectif);
  // An amount and a headcount must be both zero or both positive: amount 0 with 3 employees is
  // refused, while 0 with 0 is accepted.
  if ((v.assiette == 0 && v.effectif > 0) || (v.assiette > 0 && v.effectif == 0))
    v.refus = QStringLiteral("Valeurs incorrectes !");
  return v;
}

ValeursDeclarees valeursModification(const QString& somme, const QString& effectif) {
  ValeursDeclarees v;
  v.refus = RefusNul({{QStringLiteral("Somme des salaires"), somme}, {QStringLiteral("Nombre de salariés"), effectif}});
  if (!v.refus.isEmpty()) return v;
  v.refus = RefusMontantSaisi(QStringLiteral("Somme des salaires"), somme);
  if (!v.refus.isEmpty()) return v;
  // An unreadable amount, a non-numeric headcount, or a zero in either falls through to the same
  // refusal.
  if (montantLisible(somme) && vb::IsNumeric(effectif)) {
    v.assiette = vb::CDbl(somme);
    v.effectif = vb::CInt(effectif);
    if (v.assiette > 0 && v.effectif > 0) return v;
  }
  v.refus = QStringLiteral("Valeurs incorrectes!");
  return v;
}

}  // namespace dac
