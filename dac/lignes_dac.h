#pragma once
// The database steps of the nominative declaration: the computed values of a
// header, the writing of a line, and the look-ups the windows make. Every
// step runs on the program's connection with bound values.
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "dac/declaration_dac.h"
#include "dac/entete_rules.h"
#include "dac/ligne_rules.h"
#include "platform/rule_write.h"

namespace platform {
class Connection;
class HeldRow;
class Recordset;
}  // namespace platform

namespace dac {

// The running program's connection.
platform::Connection& connexion();

// " from Ligne_Dac l inner join salarie s ... where ..." for the three values
// employer (trimmed), period and number, in the lines' table order: a line
// whose employee is missing is left out.
QString jointureSalaries();
// A date read through a join comes back as its stored text: turned into a
// date when it is one.
QVariant dateLue(const QVariant& valeur);

// The computed values of a header, over all the lines of its declaration.
struct TotauxDac {
  qint64 assietteDixMill = 0;  // sum of the amounts, in ten-thousandths (exact)
  int lignes = 0;
  int presents = 0;  // lines whose movement is exactly "E"
  // The first amount beyond what the sums hold (its ten-thousandths are then
  // not counted), or a sum that would overflow.
  std::optional<double> horsLimite;
  // The first amount with a decimal beyond the cent (kept by an older
  // version), and its line's employee: the fund's totals, to the cent,
  // would not agree with it.
  std::optional<double> horsCentime = {};
  QString salarieHorsCentime = {};
  double assiette() const { return double(assietteDixMill) / 10000.0; }
};
// Read once, in table order; every few thousand lines the current long work
// (platform/long_work.h) shows how far it is and may be stopped.
TotauxDac calculerTotaux(platform::Connection& cnx, const DeclarationDac& d);
// Writes them into the header of that declaration (whichever row the header
// list shows as current). false when the header no longer exists.
bool ecrireTotaux(platform::Connection& cnx, const DeclarationDac& d, const TotauxDac& t);
// An amount in ten-thousandths, as a currency column keeps it; nothing
// beyond the largest amount kept (common/montant.h).
std::optional<qint64> dixMill(double montant);

// Reads a shared list again with its own query and puts it back on the row
// it was on (when that row still exists).
void relire(platform::Recordset& rs);

// The keys of every header.
QVector<CleEntete> lireEntetes(platform::Connection& cnx);

// The refusal of a principal header where one exists.
inline const QString kPrincipaleExiste = QStringLiteral(
    "Une Dac principale existe pour cet employeur avec la même période !, s'il s'agit de DAC complémentaire, "
    "veuillez cochez la case associée");
// Adds the header of the employer and period through rs (the shared header
// list) with the declared values, numbered as numeroDac numbers it over the
// headers in the database at the write: another copy may have added one
// since the window numbered it. A principal header found there throws
// platform::RuleRefusal (kPrincipaleExiste), and so does an employer another
// copy deleted or renumbered meanwhile; nothing is written. Returns the
// number written.
int ajouterEntete(platform::Connection& cnx, platform::Recordset& rs, const QString& employeur, const QString& periode,
                  bool complementaire, const ValeursDeclarees& v);
// Whether the declaration has lines.
bool aDesLignes(platform::Connection& cnx, const DeclarationDac& d);
// The guard of a header's delete: it has no line. Checked when the clerk
// confirms and again at the delete's write.
platform::WriteRule regleSansLignes(const DeclarationDac& d);
// The header of a line is still there: the refusal of a line whose
// declaration another copy deleted, checked by the entry window and again at
// the write.
QString refusEnteteDisparue(platform::Connection& cnx, const DeclarationDac& d, bool modification = false);
// Whether the employee has a line in the declaration.
bool ligneExiste(platform::Connection& cnx, const DeclarationDac& d, const QString& num, int cpt);
// The rule of one line per employee in a declaration: its refusal (a
// warning) when the employee has a line in it, an empty text otherwise.
QString refusLigneExistante(platform::Connection& cnx, const DeclarationDac& d, const QString& num, int cpt);
// Whether the employee has a line in another declaration of the same
// employer and period.
bool dansAutreDeclaration(platform::Connection& cnx, const DeclarationDac& d, const QString& num, int cpt);

// The key of one line.
struct CleLigne {
  QString num;
  int cpt = 1;
  DeclarationDac declaration;
};
// Writes a new line with the checked values. The rule of one line per
// employee is checked again at the write, over the lines in the database: a
// line of the employee that another copy added meanwhile throws
// platform::RuleRefusal with the rule's text, and nothing is written; so do
// a header and an employee another copy deleted or renumbered meanwhile.
void ajouterLigne(platform::Connection& cnx, const CleLigne& cle, const Verdict& v, UniteDuree unite,
                  Mouvement mouvement);
// Rewrites the amount, duration, unit, movement and date of the line a window
// holds (by its rowid): refused, writing nothing, when another user changed
// or deleted the line since it was read, or deleted its declaration, or
// deleted or renumbered its employee (platform::RuleRefusal).
void modifierLigne(platform::Connection& cnx, platform::HeldRow& ligne, const Verdict& v, UniteDuree unite,
                   Mouvement mouvement);

}  // namespace dac
