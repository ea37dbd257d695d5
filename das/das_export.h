#pragma once
// The DAS export file, version 5.0: the version line, the header record and
// one 34-field record per line of the declaration joined with its employee,
// every field followed by ";". Built as lines of text over values; written
// in Windows-1252 with CR LF through the shared export writer, which never
// leaves a partial file.
#include <QString>
#include <QStringList>
#include <optional>

#include "das/das_export_donnees.h"
#include "das/verif_das.h"

namespace platform {
class Connection;
}
namespace validation {
class ControleEnParallele;
}

namespace das {

extern const QString kVersionDas;  // "DAS VELMORANT VER 5.0"

// The file name "<num_emp>_DAS_<annee>.txt", or nothing when the employer
// number is not 8 digits or the year not 4 (the name must hold nothing else).
std::optional<QString> nomFichierDas(const EnteteDas& entete);

// The lines of the file, or the French message that stops the export: a
// Null where the file needs a value, a line without its employee, a
// character Windows-1252 cannot hold (each naming the employee and the field).
struct FichierDas {
  QStringList lignes;
  QString erreur;
};

// The header record (the file's second line); its declared totals must have values.
QString enregistrementEnteteDas(const EnteteDas& entete);

// One detail record (without its line end); *erreur set when it cannot be written.
QString enregistrementDas(const LigneJointe& ligne, QString* erreur);

// What the export learns from its one walk over the lines of a declaration
// (read once, in order, none kept): each check's finding as the command
// reports it, and the file's lines. The file is complete only when the
// declared totals have values (totauxDifferents false) and no record failed.
struct ExamenLignes {
  // The header's total or the first line's salary not kept to the cent
  // (older data: more than two decimals, or beyond the largest amount kept,
  // common/montant.h), named; "" when none.
  QString refusMontant;
  // Whether the declared total and count (sum_annuel, total_salarie) differ
  // from those of the lines: the salaries summed to the ten-thousandth, the
  // lines counted. A declared value without value differs; a line without
  // salary is left to the refusal that names it (no difference then).
  bool totauxDifferents = false;
  QString sansSalarie;            // the refusal of the first line without its employee
  ResultatVerifDas verification;  // Verif_Das's walk
  FichierDas fichier;
  long long nombre = 0;  // the lines
};
// A check given is handed the records as they are made (after the file's
// first two lines, which the caller hands it), and the file's lines then
// keep only those first two: the check holds the file's bytes.
ExamenLignes examinerLignes(platform::Connection& cnx, const EnteteDas& entete,
                            validation::ControleEnParallele* controle = nullptr);

// The refusal of a declaration number the fund's check refuses (0 or
// below, older data), naming it; "" when none.
QString refusNumeroDeclaration(const EnteteDas& entete);

// The messages of the command.
extern const QString kTotauxDifferentsExport;

// What the export command needs from its window.
struct DemandeExport {
  EnteteDas entete;
  bool cheminFige = false;  // "Figer le Chemin d'Exportation"
};

// The whole command: the lines, their totals against the declared ones, the
// lines' employees, Verif_Das, the name, the records, the fund's check of the
// file's bytes (a blocking rejection: one box, nothing written), the path
// (fixed folder or save dialog; a cancel ends silently), the file, the
// success box. Every box goes through the UI service. The path written, or
// nothing when the command stopped.
std::optional<QString> exporterDeclaration(platform::Connection& cnx, const DemandeExport& demande);

}  // namespace das
