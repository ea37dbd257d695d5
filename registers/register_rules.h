#pragma once
// Rules and database steps the employer, bank and campaign registers share,
// without widgets.
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/rule_write.h"

namespace platform {
class HeldRow;
class Recordset;
}  // namespace platform

namespace registres {

// A typed multi-line text as it is stored: every line break (a CR, or a CR
// LF, or Qt's "\n") leaves a blank where its carriage return was and keeps
// its line feed: "a\nb" gives "a \nb".
QString RemplacerRetours(const QString& texte);

// The 1-based position in rs of the first row whose text field `champ`
// equals the value (both trimmed: the columns are fixed width), skipping
// position `sauf`; 0 when there is none. The recordset is left on the row
// found, or where the walk ended.
int Position(platform::Recordset& rs, const QString& champ, const QString& valeur, int sauf = 0);

// The rule of a key no two rows share: its refusal (`refus`) while a row of
// the table holds the key in the column, both compared trimmed (the columns
// are fixed width). `ancienne`: the key the changed row was read with (a
// change that keeps it keeps the rule); a null text for a new row. The windows
// check it before they write (over their list), and the write checks it again
// over the table.
platform::WriteRule RegleCleLibre(const QString& table, const QString& colonne, const QString& cle,
                                  const QString& ancienne, const QString& refus);

// The rows a write names, checked again at the write: the window checks
// them when the clerk clicks, another copy may delete or renumber them while
// a question waits. Each gives its refusal (a warning) while the row is gone,
// an empty text while it is there.
//
// The employee of a line: a row of `salarie` with that number (as stored, or
// trimmed) and that counter.
QString RefusSalarieDisparu(platform::Connection& cnx, const QString& num_salarie, int cpt_z);
platform::WriteRule RegleSalarieExiste(const QString& num_salarie, int cpt_z);
// The same for the line at a 0-based row of a list of lines (its employee's
// number in the field champNumero, its counter in cpt_z), read without
// moving the list, for a write that copies the lines of that list: each
// employee is looked for once.
std::function<QString(platform::Connection&, platform::Recordset&, int)> RefusSalarieDesLignes(
    const QString& champNumero);
// The employer of a header: a row of `employeur` with that number, both
// trimmed (the column is fixed width).
QString RefusEmployeurDisparu(platform::Connection& cnx, const QString& num_emp);
platform::WriteRule RegleEmployeurExiste(const QString& num_emp);

// Deletes the current row of a list as one write that keeps the rules (a
// delete's guard: "delete its lines first"), checked at the click by the
// caller and again under the write lock. Throws platform::RuleRefusal with
// the rule's text when another copy broke it meanwhile; nothing is deleted.
void SupprimerCourante(platform::Connection& cnx, platform::Recordset& rs, const QList<platform::WriteRule>& regles);

// Writes the values into the row being added (after addNew) or into the
// current row, and updates it. On a failure the pending change is dropped
// and the error goes on to the caller.
void Ecrire(platform::Recordset& rs, std::initializer_list<std::pair<QString, QVariant>> champs);
// Writes the values into the row a modification window holds (by its rowid,
// against the values it was opened with), whatever row the list is on.
void Ecrire(platform::HeldRow& ligne, std::initializer_list<std::pair<QString, QVariant>> champs);

// The first step of a modification window's save: throws when the held row
// would be refused (changed or deleted by another user, or another row under
// its freed place), every time; false when this copy itself deleted it
// (nothing is left to modify); true when the save may go on.
bool LigneAModifier(platform::HeldRow& ligne);

}  // namespace registres
