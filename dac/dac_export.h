#pragma once
// The DAC export file "DAC NOMINATIVE VELMORANT VER 1.0": its records, its
// names, and the export command of the header window.
//
// The file's bytes are made line by line and passed through the fund's check
// as they are made (every field written without a filler must have a value,
// every text must be writable in Windows-1252, the name must be made of safe
// characters), and only then written, through a temporary file renamed into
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
  Arretee,   // stopped by the clerk, or after the checks (dialog cancelled, bad content, write failure)
  Exportee,  // the file is written and the period marked
};
// The export command (every message goes through the UI service). The
// checks, the lines and the fund's check of the file's bytes run as one long
// work (platform/long_work.h) from the start: "Annuler" stops it anywhere
// with one box, nothing asked nor written. The lines are read once and
// nothing of them is kept but the file's bytes and the checks' fingerprints.
// Failures of the database before the file's bytes are checked propagate to
// the caller.
IssueExport exporterDac(const DemandeExport& demande);

}  // namespace dac
