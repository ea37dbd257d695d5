#pragma once
// The DAS import file "DAS VELMORANT VER 4.0": the magic line, one header
// record, then one detail record per line of the declaration. Every field is
// followed by ";". The reader works on the file's bytes (Windows-1252) and
// gives back the records, or the first record it could not read with its line
// and field; the import writes them into the database in one transaction.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Connection;
}

namespace das_import {

inline const QString kLigneMagique = QStringLiteral("DAS VELMORANT VER 4.0");
constexpr int kChampsEntete = 5;
constexpr int kChampsLigne = 32;

struct EnteteV4 {
  QString numEmp;
  int annee = 0;
  int type = 0;
  double sumAnnuel = 0;
  int totalSalarie = 0;
};

struct LigneV4 {
  int ligne = 0;       // line number in the file (the magic line is 1)
  QString numSalarie;  // the first 12 characters; "000000000000" when empty
  QString nom, prenom, sf;
  QDate dateNaiss;
  QString lieuNaiss, adresse, ville, cPostal, presume, etranger, numCptCcp, numCptBanc, profes;
  double salAnnuel = 0;
  qint32 nbjTravail = 0;
  QString typeDure;
  QDate dateEs;  // null when the field is empty
  QString typeDateEs, sexe, telephone, email, cinNumber, idNat, numActeNaiss, nin, prenomPere, nomMere, prenomMere,
      idFonction;
};

// Where and why a record could not be read (the message, in French, names both).
struct ErreurV4 {
  int ligne = 0;
  int champ = 0;  // 0 when the record as a whole is at fault
  QString message;
};

struct FichierV4 {
  bool magique = false;            // the first line is the magic line
  std::optional<EnteteV4> entete;  // read when the header record could be
  QList<LigneV4> lignes;           // the detail records read, up to the first fault
  std::optional<ErreurV4> erreur;  // the first record that could not be read
};

// Cuts a record into its first `champs` fields, each trimmed of blanks;
// nullopt when it holds fewer separators. What follows is ignored.
std::optional<QStringList> couper(const QString& enregistrement, int champs);

// Reads a whole file. A file in UTF-8 (a byte-order mark, or multi-byte
// sequences only) is refused on the line that shows it.
FichierV4 lire(const QByteArray& octets);

struct ResultatImport {
  enum class Issue {
    Importe,
    FichierIncorrect,    // not a version 4.0 file
    AnneeIncorrecte,     // campaign year not from 1998 to this year
    EmployeurIncorrect,  // employer number not of 8 digits
    EnteteExistante,     // the employer already has a header for this year
    Echec,               // a record or the database failed: `erreur` says why
  } issue = Issue::FichierIncorrect;
  QString numEmp;
  QString erreur;
  int lignes = 0;
  int salariesAjoutes = 0;
  bool employeurAjoute = false;
  bool anneeAjoutee = false;
};

// Writes the declaration of a file read by lire(): the employer and the year
// when missing, the header, the missing employees and every line, in one
// transaction on cnx, committed only when everything went in (rolled back
// otherwise). surEntete runs once the header is written, surLigne after each
// line.
ResultatImport importer(platform::Connection& cnx, const FichierV4& fichier, int anneeCourante,
                        const std::function<void()>& surEntete = {}, const std::function<void()>& surLigne = {});

}  // namespace das_import
