#pragma once
// Rules and database steps the employer, bank and campaign registers share,
// without widgets.
#include <QString>
#include <QVariant>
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
