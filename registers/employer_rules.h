#pragma once
// Rules and database steps of the employer register, without widgets.
#include <QString>
#include <optional>

#include "registers/register_rules.h"

namespace platform {
class Connection;
class HeldRow;
class Recordset;
}  // namespace platform

namespace employeur {

// The values written into a row of `employeur`.
struct Employeur {
  QString num_emp;
  QString rais_soc;
  QString adresse;
  QString tel;
  QString mail;
};

// A typed multi-line text as it is stored (a blank where each carriage
// return was).
using registres::RemplacerRetours;
// The text without any blank.
QString SansBlancs(const QString& texte);

// The key of an employer number, surrounding blanks removed (Cle_SS); none
// when the number holds a character other than a digit.
std::optional<QString> Cle(const QString& numero);
// The typed key matches the number's key (a number that cannot be keyed
// matches nothing).
bool CleCorrecte(const QString& numero, const QString& cle);

// The refusal of an employer number that is not eight digits (empty, blanks,
// a blank among the digits, fewer digits); empty when the number is right.
QString RefusNumero(const QString& numero);

// The 1-based position in rs of the first row whose `num_emp` equals the
// number (registres::Position); 0 when there is none.
inline int Position(platform::Recordset& rs, const QString& numero, int sauf = 0) {
  return registres::Position(rs, QStringLiteral("num_emp"), numero, sauf);
}

// Whether a DAS header names the employer (the header table itself is read,
// so that headers added through any recordset count).
bool ADesEntetesDas(platform::Connection& cnx, const QString& numero);
// The guard of an employer's delete: no DAS header names it (CI and DAC
// headers do not hold a delete back). Checked when the clerk confirms and
// again at the delete's write.
platform::WriteRule RegleSansEntetesDas(const QString& numero);
// The refusal of a change of the employer's number (`ancien` to `nouveau`,
// compared trimmed) while a DAS, CI or DAC header names the former number;
// empty when the number stays or nothing names it. Checked by the window
// and again at the write.
QString RefusChangementNumero(platform::Connection& cnx, const QString& ancien, const QString& nouveau);

// The refusal of a value holding a NUL character, naming its field; empty
// when none does.
QString RefusNul(const Employeur& e);

// A refusal for a value that its column would not hold; empty when all fit.
QString TropLong(const Employeur& e);

// The refusals of a number another employer holds: in the entry window, and
// in the modification window.
inline const QString kNumeroExiste = QStringLiteral("cet employeur existe déja!");
inline const QString kNumeroExisteModification = QStringLiteral("Cet Employeur Existe Déja!");
// Writes the values into the row being added (after addNew) or into the
// current row, and updates it. On a failure the pending change is dropped
// and the error goes on to the caller.
void Ecrire(platform::Recordset& rs, const Employeur& e);
// Adds the employer through rs (the shared list), its number checked again
// over the table as it is written: an employer another copy added meanwhile
// with that number throws platform::RuleRefusal (kNumeroExiste), and nothing
// is written.
void Ajouter(platform::Connection& cnx, platform::Recordset& rs, const Employeur& e);
// Writes the values into the employer a modification window holds; a changed
// number is checked again over the table (kNumeroExisteModification), and
// refused while a declaration names the former one (RefusChangementNumero).
void Ecrire(platform::Connection& cnx, platform::HeldRow& ligne, const Employeur& e);

}  // namespace employeur
