#pragma once
// The DAS import file "DAS VELMORANT VER 4.0": the magic line, one header
// record, then one detail record per line of the declaration. Every field is
// followed by ";". The reader works on the file's bytes (Windows-1252), one
// line at a time, and gives the records, or the first record it could not
// read with its line and field; the import writes them into the database in
// one transaction. Both readings step the current long work
// (platform/long_work.h): a clerk's stop rolls the transaction back.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Connection;
class TextReader;
}  // namespace platform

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
  int nombreLignes = 0;            // detail records read, up to the first fault
  QList<LigneV4> lignes;           // those records, when lire() collects them
  std::optional<ErreurV4> erreur;  // the first record that could not be read
};

// Cuts a record into its first `champs` fields, each trimmed of blanks;
// nullopt when it holds fewer separators. What follows is ignored.
std::optional<QStringList> couper(const QString& enregistrement, int champs);

// Length of the column that receives detail field n (1-based); 0 when the
// field is not a text stored as it is (numbers, dates, the employee number cut
// to 12, the two fields not used).
int longueurColonne(int champ);

// Reads a file from the reader's start, one record at a time: surLigne gets
// each detail record read (what it throws passes through). A file in UTF-8 (a
// byte-order mark, or multi-byte sequences only) is refused on the line that
// shows it, whatever else it holds; otherwise the first record that cannot
// be read is the fault. Memory does not grow with the file. surLue gets the
// count of detail records read so far, after each one (without filling them).
FichierV4 parcourir(platform::TextReader& lecteur, const std::function<void(const LigneV4&)>& surLigne = {},
                    const std::function<void(int)>& surLue = {});

// A whole file held in memory, its detail records collected in `lignes`.
FichierV4 lire(const QByteArray& octets);

struct ResultatImport {
  enum class Issue {
    Importe,
    FichierIncorrect,    // not a version 4.0 file
    AnneeIncorrecte,     // campaign year not from 1998 to this year
    EmployeurIncorrect,  // employer number not of 8 digits
    EnteteExistante,     // the employer already has a header for this year
    Echec,               // a record or the database failed: `erreur` says why
    Arretee,             // the clerk stopped it: nothing was written
  } issue = Issue::FichierIncorrect;
  QString numEmp;
  QString erreur;
  int lignes = 0;
  int salariesAjoutes = 0;
  bool employeurAjoute = false;
  bool anneeAjoutee = false;
};

// Imports the file at chemin: a first reading checks every record, then, in
// one transaction on cnx, the employer and the year when missing, the header,
// the missing employees and every line are written while the file is read a
// second time; committed only when everything went in (rolled back
// otherwise). Neither reading keeps the records: memory stays flat whatever
// the size of the file. surEntete runs once the header is written, surLigne
// after each line. Every few records both readings step the current long
// work; a stop gives Arretee with nothing written.
ResultatImport importer(platform::Connection& cnx, const QString& chemin, int anneeCourante,
                        const std::function<void()>& surEntete = {}, const std::function<void()>& surLigne = {});

}  // namespace das_import
