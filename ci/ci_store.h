#pragma once
// The database steps of the CI windows, without widgets: the lines queries
// of a declaration, the opening of the shared Rs_LnCi on them, the computed
// totals and where they are written, the look-ups of an employee and an
// employer, the writing of lines, and the header's add and modification.
//
// Every value goes to the database as a bound parameter. A failure of the
// database throws platform::VbError; a pending add or change is then dropped
// so that no half-filled row waits in a recordset.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <optional>
#include <utility>

#include "ci/header_checks.h"
#include "platform/rule_write.h"

namespace platform {
class Connection;
class HeldRow;
class Recordset;
}  // namespace platform

namespace ci {

// A lines query with its bound values; the declaration's reference is the
// first of them.
struct RequeteLignes {
  QString sql;
  QVariantList params;
};

// The columns of the list, in the order of the opener: the header window's
// button, or its double click on a header.
enum class OrdreColonnes { Bouton, DoubleClic };

// Every line of the declaration, unordered.
RequeteLignes RequeteListe(const QString& reference, OrdreColonnes ordre = OrdreColonnes::Bouton);
// The lines of the declaration whose N_SecSoc begins with the text.
RequeteLignes RequeteRecherche(const QString& reference, const QString& debutNumero);
// The query ordered by one of its fields, ascending.
RequeteLignes RequeteTriee(const RequeteLignes& base, const QString& champ);
// The lines as the export leaves them in Rs_LnCi.
RequeteLignes RequeteExport(const QString& reference);

// Opens Rs_LnCi (closed first) on a lines query.
void OuvrirLignes(platform::Recordset& lignes, platform::Connection& cnx, const RequeteLignes& requete);

// The computed totals of a declaration: the sum of its lines' Mt_Indemnise
// and their number, over all its lines whatever a list shows. The sum is
// made in ten-thousandths, so that it is exact to the currency's 4 decimals;
// an amount beyond the largest kept (common/montant.h), or a sum beyond 64
// bits, stops it and is flagged.
struct Totaux {
  double somme = 0;
  int nombre = 0;
  qint64 dixMilliemes = 0;  // the sum, exact
  bool horsLimite = false;
  // The first amount with a decimal beyond the cent (kept by an older
  // version), and its line's employee: the fund's totals, to the cent,
  // would not agree with it.
  std::optional<double> horsCentime = {};
  QString salarieHorsCentime = {};
};
// Every few thousand lines the current long work (platform/long_work.h)
// shows how far it is and may be stopped.
Totaux CalculerTotaux(platform::Connection& cnx, const QString& reference);

// Writes sum_calc and total_calc into the header of that reference, found
// by its key (never through a recordset's row, which may be stale): the
// caller reads rs_EntCi again. false when no header has that reference.
bool EcrireTotaux(platform::Connection& cnx, const QString& reference, const Totaux& totaux);

// The employee of a line (num_salarie and cpt_z), nullopt when none.
struct Salarie {
  QString nom;
  QString prenom;
  QDate dateNaiss;
};
std::optional<Salarie> LireSalarie(platform::Connection& cnx, const QString& numero, int cpt);

// rais_soc, five blanks and adresse of the employer, nullopt when none.
std::optional<QString> LibelleEmployeur(platform::Connection& cnx, const QString& numero);

// The number of lines of a declaration (its reference as stored).
int NombreLignes(platform::Connection& cnx, const QString& reference);
// The guard of a header's delete: it has no line. Checked when the clerk
// confirms and again at the delete's write.
platform::WriteRule RegleSansLignes(const QString& reference);
// The header of a line is still there (its reference compared trimmed): the
// refusal of a line whose declaration another copy deleted or gave another
// reference, checked by the entry window and again at the write.
QString RefusEnteteDisparue(platform::Connection& cnx, const QString& reference, bool modification = false);

// The dates of every line of a declaration (its reference compared trimmed)
// with the employee's name, in the order of the employee numbers.
QList<DatesLigneCi> DatesDesLignes(platform::Connection& cnx, const QString& reference);

// Whether the declaration already has a line of that employee.
bool LigneExiste(platform::Connection& cnx, const QString& reference, const QString& numero, int cpt);
// The duplicate rule of a new line: its refusal (a warning) when the
// declaration already has a line of that employee, an empty text otherwise.
QString RefusLigneExistante(platform::Connection& cnx, const QString& reference, const QString& numero, int cpt);

// A line as it is stored.
struct LigneCi {
  QString reference;  // N_Identif
  QString numero;     // N_SecSoc
  int cpt = 1;        // Cpt_z
  QString dateEmbauche;
  QString dateArret;
  QString dateReprise;
  int heures = 0;
  double salaire = 0;
  double indemnite = 0;
};

// Adds the line through `lignes`, opened for it on the declaration's rows;
// the caller reopens it on its own query afterwards. The duplicate rule is
// checked again at the write, over the lines in the database: a line of the
// employee that another copy added meanwhile throws platform::RuleRefusal
// with the rule's text, and nothing is written; so do a header and an
// employee another copy deleted or renumbered meanwhile.
void AjouterLigne(platform::Recordset& lignes, platform::Connection& cnx, const LigneCi& ligne);
// Rewrites the dates, hours, wage and indemnity of the line a modification
// window holds (by its rowid, against the values it was opened with), and its
// header's totals computed again from the lines in the database, in one
// transaction: on a failure nothing is written. Its employee and its
// declaration stay; a declaration or an employee another copy deleted or
// renumbered meanwhile refuses the write (platform::RuleRefusal).
void ModifierLigne(platform::Connection& cnx, platform::HeldRow& ligne, const LigneCi& valeurs);

// Column values for a header row.
using Champs = std::initializer_list<std::pair<QString, QVariant>>;

// Adds a header of the employer through rs_EntCi, the employer looked for
// again at the write (another copy may have deleted or renumbered it:
// platform::RuleRefusal); on a failure the new row is dropped.
void AjouterEntete(platform::Connection& cnx, platform::Recordset& rs_EntCi, const QString& employeur, Champs champs);

// The refusal of a new reference that another header already has (both
// trimmed, as the lines find their declaration).
inline const QString kReferencePrise = QStringLiteral(
    "Cette référence est déjà celle d'une autre déclaration CI : un autre poste ou une autre copie du programme l'a "
    "peut-être enregistrée. Rien n'a été enregistré.");

// The header modification as one unit: the header the window holds (entete,
// by its rowid, against the values it was opened with) receives the values;
// then, when the reference changes, every line of the former reference moves
// to the new one. Its rules are checked again at the write, under the write
// lock, over the database as it is then (another copy may have written
// since the click): the site's dates (arret, reprise) against the lines of
// the declaration (DatesContreLignes), and the new reference taken by no
// other header; a broken one throws platform::RuleRefusal with its text. A
// refusal or a failure of either write (another user changed or deleted the
// header) leaves both as they were. Afterwards Rs_LnCi, when it held the
// lines of the former reference, holds them under the new one (on its first
// row).
void EnregistrerModification(platform::Connection& cnx, platform::HeldRow& entete, platform::Recordset& Rs_LnCi,
                             const QString& ancienne, const QString& nouvelle, const QDate& arret, const QDate& reprise,
                             Champs champs);

// A header row's value read as a date: nullopt when it has none.
std::optional<QDate> DateDe(const QVariant& valeur);

}  // namespace ci
