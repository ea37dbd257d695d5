#pragma once
// The employees file "VELMORANT SALARIE VER 1.0": line 1 the magic line,
// line 2 the employer, every further line one employee, in fixed columns.
// Each field is cut from its columns (nothing past the end of a short line),
// trimmed of blanks and filled with blanks on the right to its length; only
// the birth date is converted (day/month/four-digit year).
//
// The import adds the employer when its number is new and every employee
// whose number is not stored yet (whatever its counter), by statements
// prepared once; the caller reads the shared recordsets again when it ends. It
// runs inside the caller's transaction: the caller commits on success and
// rolls back otherwise, so a failure leaves nothing written.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Connection;
}  // namespace platform

inline const QString kEnteteFichierSalaries = QStringLiteral("VELMORANT SALARIE VER 1.0");

struct EmployeurFichier {
  QString numEmp;   // 8
  QString raisSoc;  // 40
  QString adresse;  // 40
};

struct SalarieFichier {
  QString numSalarie;  // 12
  QString nom;         // 15
  QString prenom;      // 15
  QString sf;          // 1
  QDate dateNaiss;
  QString lieuNaiss;  // 40
  QString adresse;    // 40
  QString profes;     // 20
  QString ville;      // 50
  QString cPostal;    // 5
  QString presume;    // 1
  QString etranger;   // 1
};

// A field of a line: columns start..start+length-1 (1-based), trimmed of
// blanks, then blank-filled to length.
QString champFixe(const QString& ligne, int debut, int longueur);
EmployeurFichier lireEmployeur(const QString& ligne);
// nullopt when the birth date does not read as a date.
std::optional<SalarieFichier> lireSalarie(const QString& ligne);

struct ResultatImportSalaries {
  enum class Issue {
    Succes,
    FichierIncorrect,    // the window's warning "Fichier incorrect! ..."
    EmployeurIncorrect,  // the employer number is not 8 digits: `detail` says so
    Illisible,           // the file could not be read through (or memory ran out): `detail` names it
    Base,                // the database failed (lock, read-only, full disc, damage): `detail` has its text
    Arretee,             // the clerk stopped it ("Annuler" of the progress window)
  };
  Issue issue = Issue::FichierIncorrect;
  int ajoutes = 0;  // 32-bit counts: a file may hold more than 32767 employees
  int ignores = 0;
  bool employeurAjoute = false;
  QString detail;  // why the file was refused, in French (shown for the last two issues)
  int total() const { return ajoutes + ignores; }
};

class ImportSalaries {
 public:
  explicit ImportSalaries(platform::Connection& cnx) : cnx_(cnx) {}

  // Called once the new employer is written, before the employee lines are read.
  std::function<void(const EmployeurFichier&)> surEmployeurAjoute;
  // Called when the employee lines start, then after each line.
  std::function<void()> surDebutLignes;
  std::function<void()> surLigne;

  // Reads the file and writes what is new. Does not commit or roll back.
  // Every few lines it steps the current long work (platform/long_work.h);
  // a stop ends it with Arretee, for the caller to roll back.
  ResultatImportSalaries importer(const QString& chemin);

 private:
  platform::Connection& cnx_;
};
