#pragma once
// Loading of the four reference files (banks, communes, wilayas, trades) into
// their empty tables: fixed columns, a list ended by a line beginning "End",
// one transaction per file.
#include <QString>

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

namespace app::reference {

enum class Fichier { Banques, Communes, Wilayas, Metiers };

enum class Resultat {
  Charge,     // loaded; the start-up goes on
  Manquant,   // missing or empty file: its warning was shown
  Echoue      // the load failed and was rolled back: the error was shown
};

QString nomFichier(Fichier f);      // "Banques.txt" ...
QString table(Fichier f);           // "Banque" ...
QString messageManquant(Fichier f);  // "Fichier Banques Inexistant! ..."

// Loads the file at path into the table through rs (reopened on the table).
// With filtre2144, only the trades whose code's leading number is above 2144.
Resultat charger(Fichier f, const QString& path, platform::Connection& cnx, platform::Recordset& rs,
                 bool filtre2144 = false);

// The trades rule: all of the file into an empty table, only the codes above
// 2144 into a table of 1 to 2144 rows, nothing into a larger one (the file is
// then not opened).
Resultat appliquerRegleMetiers(const QString& path, platform::Connection& cnx, platform::Recordset& rs);

}  // namespace app::reference
