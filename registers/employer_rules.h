#pragma once
// Rules and database steps of the employer register, without widgets.
#include <QString>
#include <optional>

namespace platform {
class Connection;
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

// A typed multi-line text as it is stored: every line break (a CR, or a CR
// LF, or Qt's "\n") leaves a blank where its carriage return was and keeps
// its line feed: "a\nb" gives "a \nb".
QString RemplacerRetours(const QString& texte);
// The text without any blank.
QString SansBlancs(const QString& texte);

// The key of an employer number, surrounding blanks removed (Cle_SS); none
// when the number holds a character other than a digit.
std::optional<QString> Cle(const QString& numero);
// The typed key matches the number's key (a number that cannot be keyed
// matches nothing).
bool CleCorrecte(const QString& numero, const QString& cle);

// The 1-based position in rs of the first row whose `num_emp` equals the
// number (both trimmed: the column is fixed width), skipping position
// `sauf`; 0 when there is none. The recordset is left on the row found, or
// where the walk ended.
int Position(platform::Recordset& rs, const QString& numero, int sauf = 0);

// Whether a DAS header names the employer (the header table itself is read,
// so that headers added through any recordset count).
bool ADesEntetesDas(platform::Connection& cnx, const QString& numero);

// A refusal for a value that its column would not hold; empty when all fit.
QString TropLong(const Employeur& e);

// Writes the values into the row being added (after addNew) or into the
// current row, and updates it. On a failure the pending change is dropped
// and the error goes on to the caller.
void Ecrire(platform::Recordset& rs, const Employeur& e);

}  // namespace employeur
