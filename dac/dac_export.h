#pragma once
// The DAC export file "DAC NOMINATIVE VELMORANT VER 1.0": its records, its
// names, and the export command of the header window.
//
// The file is built whole in memory, checked (every field written without a
// filler must have a value, every text must be writable in Windows-1252,
// the name must be made of safe characters), its bytes passed through the
// fund's check, and only then written, through a temporary file renamed into
// place: a failure never leaves a partial file.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "dac/declaration_dac.h"

namespace platform {
class Connection;
}

namespace dac {

inline const QString kPremiereLigneDac = QStringLiteral("DAC NOMINATIVE VELMORANT VER 1.0");

// The header record: the employer number left-aligned in exactly 8
// characters, then the period, the number, the declared base, the declared
// headcount and the number of present employees, each followed by ";".
struct EnteteExport {
  QString employeur;
  QString periode;
  int type = 1;
  double assiette = 0;
  int effectifTotal = 0;
  int effectifReel = 0;
};
QString enregistrementEntete(const EnteteExport& e);

// The 25 columns of a detail record, in file order.
extern const QStringList kColonnesDetail;
// A detail record from the values of those columns (a missing value is an
// invalid QVariant). refus names the employee and the field when a field
// written without a filler has no value or a text cannot be written.
struct Enregistrement {
  QString texte;
  QString refus;
};
Enregistrement enregistrementDetail(const QVector<QVariant>& valeurs);

// The name in the fixed folder, and the one the save dialog proposes.
QString nomFichierFixe(const DeclarationDac& d);
QString nomFichierPropose(const DeclarationDac& d);

// The selected header as the export reads it.
struct DemandeExport {
  DeclarationDac declaration;  // employer without blanks
  QVariant assiette;           // declared values
  QVariant effectifTotal;
  bool cheminFige = false;  // "Figer le Chemin d'Exportation"
};
enum class IssueExport {
  Refusee,   // stopped by the totals, the line checks or the fund's check: the public values are left as
             // they were, nothing written
  Arretee,   // stopped after the checks (dialog cancelled, bad content, write failure)
  Exportee,  // the file is written and the period marked
};
// The export command (every message goes through the UI service). Failures of
// the database before the checks have passed propagate to the caller.
IssueExport exporterDac(const DemandeExport& demande);

// The refusal that names the first line of the declaration whose employee is
// no longer in salarie; empty when every line has its employee.
QString refusSalarieDisparu(platform::Connection& cnx, const DeclarationDac& d);

// The whole file's lines for a declaration, or the refusal text.
struct ContenuDac {
  QStringList lignes;
  QString refus;
};
ContenuDac contenuDac(const DeclarationDac& d, double assiette, int effectifTotal, int effectifReel);

}  // namespace dac
