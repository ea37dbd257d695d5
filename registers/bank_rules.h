#pragma once
// Rules and database steps of the bank register, without widgets.
#include <QString>

#include "registers/register_rules.h"

namespace platform {
class Connection;
class HeldRow;
class Recordset;
}  // namespace platform

namespace banque {

struct Banque {
  QString Code;
  QString Abreviat;
  QString Libelle;
};

// What the windows store: the code as typed; the abbreviation and the
// designation with a blank where each line break's carriage return was,
// cut to their first 10 and 50 characters.
Banque Preparer(const QString& code, const QString& abreviation, const QString& designation);

// The refusal of a value holding a NUL character, naming its field; empty
// when none does.
QString RefusNul(const Banque& b);

// A bank code is three digits (surrounding blanks removed).
bool CodeValide(const QString& code);
inline const QString kMessageCode = QStringLiteral(" le code de la banque doit être sur 3 positions");

// The 1-based position in rs of the first row whose `Code` equals the code
// (registres::Position); 0 when there is none.
inline int Position(platform::Recordset& rs, const QString& code, int sauf = 0) {
  return registres::Position(rs, QStringLiteral("Code"), code, sauf);
}

// The refusals of a code another bank holds: in the entry window, and in the
// modification window.
inline const QString kCodeExiste = QStringLiteral("cette banque existe déja!");
inline const QString kCodeExisteModification = QStringLiteral("Cette Banque Existe Déja!");
// Writes the values into the row being added or the current row and updates
// it; on a failure the pending change is dropped and the error goes on.
void Ecrire(platform::Recordset& rs, const Banque& b);
// Adds the bank through rs (the shared list), its code checked again over
// the table as it is written: a bank another copy added meanwhile with that
// code throws platform::RuleRefusal (kCodeExiste), and nothing is written.
void Ajouter(platform::Connection& cnx, platform::Recordset& rs, const Banque& b);
// Writes the values into the bank a modification window holds; a changed
// code is checked again over the table (kCodeExisteModification).
void Ecrire(platform::Connection& cnx, platform::HeldRow& ligne, const Banque& b);

}  // namespace banque
