#pragma once
// The one path the three exports (DAS, CI, DAC) take to write their file:
// the bytes encoded once, the fund's check of those exact bytes under the
// name the file gets, then the file written whole, or refused with a box
// that says what to correct and nothing written.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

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
  // The lines' bytes and their check under the name checked first (nomFixe
  // with the path fixed, else nomPropose), when the export made them as it
  // built the lines: they are then neither encoded nor checked again.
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

// Encodes, checks under the name the file gets (the fixed name, or the one
// proposed; again under the name chosen in the save dialog when it
// differs), asks the path between the two, writes or refuses. The hourglass
// shows while it encodes, checks and writes, never over a box or the dialog.
ResultatEcriture encoderControlerEcrire(const Exportation& x, common::Sablier& sablier);

}  // namespace validation
