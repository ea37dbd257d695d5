#pragma once
// The queries of the employee list and of the employee picker, and the
// look-ups of the list's detail panel and deletion guard. No widget here.
//
// Searches match the beginning of the name or of the number: the typed text
// is a bound parameter followed by the "%" wildcard of a LIKE comparison, so
// no typed text can break the query (a "%" or "_" typed acts as a wildcard).
#include <QString>
#include <QVariantList>

#include "platform/rule_write.h"

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

// A query with its bound values, as a window keeps it to reopen or sort.
struct RequeteSalaries {
  QString sql;
  QVariantList params;
};

enum class CritereSalarie { Aucun, Nom, Numero };
// The criterion of the two option buttons "by name" and "by number".
CritereSalarie critereChoisi(bool parNom, bool parNumero);

// Every employee, in table order.
RequeteSalaries requeteTousSalaries();
// The employees whose name (or number) begins with the text, trimmed. With
// no criterion there is no search: nullopt-like empty sql.
RequeteSalaries requeteRechercheSalaries(CritereSalarie critere, const QString& texte);

// Reopens rs on the query ordered ascending on field when field is one of
// its fields, else on num_salarie. The query itself is left as it is.
void trierSalaries(platform::Recordset& rs, const RequeteSalaries& base, const QString& field);

// The trimmed name of the nationality whose ID is idNat, "" when none.
QString nomNationalite(platform::Connection& cnx, const QString& idNat);
// The trimmed name of the trade whose code is the trimmed code; "" for an
// empty code, "0000" or an unknown code.
QString nomFonction(platform::Connection& cnx, const QString& code);
// Whether a DAS line names the employee (number as stored and counter).
bool salarieDansLignesDas(platform::Connection& cnx, const QString& numSalarie, int cptZ);
// The guard of an employee's delete: no DAS line names the employee (CI and
// DAC lines do not hold a delete back). Checked when the clerk confirms and
// again at the delete's write.
platform::WriteRule RegleSansLignesDas(const QString& numSalarie, int cptZ);
