/*
 * Builds the query-and-parameter pairs that the employee list and picker reopen and sort, and runs
 * the single-value look-ups of the detail panel and of the delete guard. The search queries bind
 * the trimmed text followed by "%", so they match prefixes. Sorting falls back to num_salarie when
 * the requested field is refused. RegleSansLignesDas captures the number and the counter, so the
 * same check can run again at the write.
 */
#include "registers/employee_search.h"

#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

RequeteSalaries requeteTousSalaries() { return {QStringLiteral("select * from salarie"), {}}; }

CritereSalarie critereChoisi(bool parNom, bool parNumero) {
  // The name button wins when both flags are set; neither flag set gives Aucun.
  return parNom ? CritereSalarie::Nom : parNumero ? CritereSalarie::Numero : CritereSalarie::Aucun;
}

RequeteSalaries requeteRechercheSalaries(CritereSalarie critere, const QString& texte) {
  // For example "  DUP " becomes "DUP%", which matches DUPONT and DUPRE.
  const QVariantList motif{vb::Trim(texte) + QLatin1Char('%')};
  switch (critere) {
    case CritereSalarie::Nom:
      return {QStringLiteral("select * from salarie where nom like ?"), motif};
    case CritereSalarie::Numero:
      return {QStringLiteral("select * from salarie where num_salarie like ?"), motif};
    case CritereSalarie::Aucun:
      break;
  }
  // With no criterion the result has an empty sql and no parameters.
  return {};
}

void trierSalaries(platform::Recordset& rs, const RequeteSalaries& base, const QString& field) {
  // Only a field of the recordset goes into the order clause.
  if (!platform::sortRecordset(rs, base.sql, field, base.params))
    platform::sortRecordset(rs, base.sql, QStringLiteral("num_salarie"), base.params);
}

QString nomNationalite(platform::Connection& cnx, const QString& idNat) {
  return vb::Trim(vb::textOr(cnx.scalar(QStringLiteral("select Libelle from Nationalite where ID = ?"), {idNat})));
}

QString nomFonction(platform::Connection& cnx, const QString& code) {
  const QString c = vb::Trim(code);
  // A blank code or "0000" returns an empty name without querying Metiers_ZUNK.
  if (c.isEmpty() || c == QLatin1String("0000")) return {};
  return vb::Trim(vb::textOr(cnx.scalar(QStringLiteral("select Libelle from Metiers_ZUNK where Code = ?"), {c})));
}

bool salarieDansLignesDas(platform::Connection& cnx, const QString& numSalarie, int cptZ) {
  // Both the number and the counter must match, so the same number stored under another counter
  // does not count.
  return cnx.scalar(QStringLiteral("select count(*) from ligne_das where num_salarie = ? and cpt_z = ?"),
                    {numSalarie, cptZ})
             .toInt() > 0;
}

platform::WriteRule RegleSansLignesDas(const QString& numSalarie, int cptZ) {
  return [numSalarie, cptZ](platform::Connection& cnx) {
    // An empty string lets the write go ahead; any other text is the refusal shown to the clerk.
    if (!salarieDansLignesDas(cnx, numSalarie, cptZ)) return QString();
    return QStringLiteral("Il Existe Une ou Plusieurs Lignes DAS pour ce Salarié, Supprimez Les d'abord");
  };
}
