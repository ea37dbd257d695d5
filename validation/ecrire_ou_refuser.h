#pragma once
// The one path the three exports (DAS, CI, DAC) take to write their file:
// the bytes encoded once into a staged file (on disc, not in memory), the
// fund's check of those exact bytes under the name the file gets, then the
// staged bytes written whole at the chosen path, or refused with a box that
// says what to correct and nothing written. The staged file is removed in
// every case.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/staged_file.h"
#include "validation/verdict_export.h"

namespace common {
class Sablier;
}

namespace validation {

// What an export hands to the shared path.
struct Exportation {
  QString declaration;      // as texteRefus names it
  QStringList lignes;       // the file's lines (written in Windows-1252, CR LF)
  bool cheminFige = false;  // "Figer le Chemin d'Exportation": the folder "expor", no dialog
  QString nomFixe;          // the file's name in that folder
  QString nomPropose;       // the name the save dialog proposes (the name the fund expects)
  QString titreDialogue;
  QString titreRefus;               // the title of the refusal boxes
  QString succes;                   // the success box's text, the path follows
  bool dossierIntrouvable = false;  // a missing folder said as such before writing (else the writer's failure)
  // A validator of the format, fresh for each run.
  std::function<std::unique_ptr<FormatValidation>()> format;
  // The lines' bytes when the export made them as it built the lines: kept
  // in a staged file (or, small, in memory), they are not encoded again.
  // With them, their check under the name checked first (nomFixe with the
  // path fixed, else nomPropose), which is then not run again.
  std::unique_ptr<platform::StagedFile> fichier;
  std::optional<QByteArray> octets;
  std::optional<ControleFichier> controle;
};

enum class IssueEcriture {
  Ecrit,   // the file was written and the success box shown
  Refuse,  // the fund's check refused the file or its name: nothing written
  Arrete   // cancelled or failed (its box shown, if any): nothing written
};
struct ResultatEcriture {
  IssueEcriture issue = IssueEcriture::Arrete;
  QString chemin;  // the path written
};

// Encodes (unless the export gave the bytes), checks under the name the file gets (the fixed name, or the one
// proposed; again under the name chosen in the save dialog when it
// differs), asks the path between the two, writes or refuses. The hourglass
// shows while it encodes, checks and writes, never over a box or the dialog.
ResultatEcriture encoderControlerEcrire(const Exportation& x, common::Sablier& sablier);

}  // namespace validation
