#pragma once
// The CI export file ("Fichier Liste Nominative"), without widgets: the
// checks before it is written, its names, its lines, and the export command
// (ExporterFichier) that builds the lines, has the fund's check run over
// their bytes, then asks the path and writes those bytes. The header window
// only gathers the header and the choice of the fixed folder.
//
// Layout: the line "DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 3.0", the
// header record (12 fields), then one detail record (12 fields) per line of
// the declaration in the order the lines were entered. Every field is the
// plain text of the stored value, trimmed, followed by ";": dates
// dd/mm/yyyy, amounts with the locale's decimal separator and no trailing
// zeros, whole numbers as digits.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "ci/ci_store.h"

namespace platform {
class Connection;
class Recordset;
}  // namespace platform
namespace validation {
class ControleEnParallele;
}

namespace ci {

inline const QString kLigneMagique = QStringLiteral("DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 3.0");

// The values of the header row the export reads.
struct EnteteExport {
  QVariant reference;  // N_Identifiant as stored
  QVariant dateArret;
  QVariant dateReprise;
  QVariant montant;   // Montant_Indemnise
  QVariant effectif;  // Effect_Mis_arret
  QVariant chargePat;
  QVariant chargeCp;
  QVariant chargeCi;
  QVariant heures;  // HTS
  QVariant compte;  // NCompteBnq
  QVariant libelleAgence;
  QVariant telephone;
  QVariant sommeCalculee;  // sum_calc (shown, never trusted by the export)
  QVariant nombreCalcule;  // total_calc
};
// The current row of rs_EntCi.
EnteteExport LireEnteteExport(platform::Recordset& rs_EntCi);

// A check that stops the export before anything is written: its warning
// text and the box's title.
struct RefusExport {
  QString message;
  QString titre;
};
// The checks of the bank account, agency, telephone and of the declared
// total and headcount against those of the declaration's lines as they are
// now (CalculerTotaux), in order; the stored computed totals are not read.
std::optional<RefusExport> RefusAvantExport(const EnteteExport& entete, const Totaux& lignes);

// The names of the file: in the fixed folder, and as the save dialog
// proposes it.
QString NomFichierFixe(const QString& reference);
QString NomFichierPropose(const QString& reference);

// The lines of the file. `erreur`, when not empty, stops the export: a line
// whose employee is no longer in salarie, or a text that Windows-1252 cannot
// hold (naming the employee and the field). A value the file needs and the
// row does not have throws platform::VbError naming the field.
// With a check given, the records go to it as they are made (after the
// file's first two lines, handed to it first) and the lines keep only
// those two: the check holds the file's bytes.
struct ContenuExport {
  QStringList lignes;
  QString erreur;
};
ContenuExport ContenuFichier(platform::Connection& cnx, const EnteteExport& entete,
                             validation::ControleEnParallele* controle = nullptr);

// What the export command needs from its window.
struct DemandeExport {
  EnteteExport entete;      // the selected header
  bool cheminFige = false;  // "Figer le Chemin d'Exportation"
  // Reopens the shared lines recordset on the exported lines, once the
  // checks before the export have passed (before the lines are read).
  std::function<void()> relireLignes;
};
enum class IssueExport {
  Refusee,   // stopped by a check before the export or by the fund's check: nothing written
  Arretee,   // a line that cannot be written, the dialog cancelled or a write failure: nothing written
  Exportee,  // the file is written and the success box shown
};
// The export command: the checks before the export, the file's name, the
// lines, the fund's check of their bytes, the path (fixed folder or save
// dialog), the file, the success box. Every box goes through the UI service;
// the hourglass shows while it reads and checks, never over a box. The
// checks, the lines and the fund's check run as one long work
// (platform/long_work.h) from the start: "Annuler" stops it anywhere with
// one box, nothing asked nor written. Failures of the database propagate to
// the caller.
IssueExport ExporterFichier(platform::Connection& cnx, const DemandeExport& demande);

}  // namespace ci
