#pragma once
// The database schema: the migration of the employee table by its column
// count, the widening of two columns, the extension of the DAS lines table,
// and the creation of the tables the start-up makes when they are missing.
#include <QStringList>
#include <optional>

namespace platform {
class Connection;
}

namespace app::schema {

// Statements that bring `salarie` to 29 columns from the given count; nullopt
// for a count the migration does not know (17, 18, 22, 28, 29 are known).
std::optional<QStringList> migrationSalarie(int columnCount);
// Statements of the extension of `ligne_das` from its columns: the two
// later columns that it lacks when it has the first ten (none otherwise).
QStringList extensionLigneDas(const QStringList& columns);
// Brings `ligne_das` to its current form, each step in one transaction (a
// failure leaves the table as it was): the two later columns added, then,
// for a table laid out by an earlier version with a primary key, the table
// rebuilt without it, every row kept (an employee may have two lines in one
// declaration). Throws VbError.
void mettreAJourLigneDas(platform::Connection& cnx);
// Whether `ligne_das` carries a primary key.
bool ligneDasAvecCle(platform::Connection& cnx);
// The indexes the declaration windows' queries need, created when missing.
QStringList indexStatements();
void creerIndex(platform::Connection& cnx);
// The widening of `nom` and `prenom` to 50 characters. SQLite does not
// enforce text widths, so it runs nothing; kept in its place in the start-up.
void elargirNomPrenom(platform::Connection& cnx);

// The tables created by the start-up, by the step that misses them.
enum class Creation { Ci, Periode, Dac, Nationalite, Banque, Commune, CtrlFile, Wilaya, Metiers };
// The creation statements of one table or pair (only the tables missing are
// created when one table of a pair exists).
QStringList creationStatements(Creation which);
QStringList tablesOf(Creation which);
QString creationMessage(Creation which);
// Creates what is missing of the table or pair, in one transaction. Throws VbError.
void creer(platform::Connection& cnx, Creation which);
// Every table the starts create, in their order, at once (a register made
// whole without its starts: the tests, benchmarks and fuzz targets).
void creerToutes(platform::Connection& cnx);

}  // namespace app::schema
