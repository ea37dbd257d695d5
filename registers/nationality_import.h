#pragma once
// The nationality list "Country.txt" into the empty table `Nationalite`:
// fixed columns (code 1-3, name 4-46), a list ended by a line beginning
// "End", in one transaction. No widgets: the window shows the outcome.
#include <QString>

namespace platform {
class Connection;
}

namespace nationalite {

// One line of the list as stored: the code trimmed and filled with blanks to
// 3 characters, the name trimmed, cut to 40 characters or filled to 40.
struct Ligne {
  QString ID;
  QString Libelle;
};
Ligne LireLigne(const QString& ligne);

struct Resultat {
  enum class Etat {
    Importe,     // rows stored and committed
    Inexistant,  // no such file, an empty file, no table, or a list that stores no row
    DejaFait,    // the table already holds rows
    Illisible,   // the file is not Windows-1252 text: `erreur` says why
    Echec,       // a row could not be stored: rolled back, `erreur` says why
  } etat = Etat::Inexistant;
  int lignes = 0;  // rows stored
  QString erreur;
};

// Imports the list at path into `Nationalite` through cnx.
Resultat Importer(const QString& path, platform::Connection& cnx);

}  // namespace nationalite
