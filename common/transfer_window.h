#pragma once
// What the two transfer windows (DAS lines to another year, DAC lines to
// another period) share: their source choices are locked while the source
// lines are shown, and "Fermer" becomes "Annuler" to give them back.
//
// A transfer window shows its own source list, the recordset it copies
// from, not the main window's shared list of lines: a lines window that
// opens the shared list again changes neither what the transfer window
// shows nor what it copies.
#include <QString>
#include <functional>

#include "platform/rule_write.h"

class QComboBox;
class QPushButton;

namespace platform {
class Connection;
class DataGrid;
class Recordset;
}  // namespace platform

namespace common {

struct ChoixTransfert {
  QComboBox* employeur;
  QComboBox* source;       // the year or period whose lines are shown
  QComboBox* destination;  // where they go
  QPushButton* afficher;
  QPushButton* transferer;
  QPushButton* fermer;  // "Fermer", or "Annuler" while lines are shown
  platform::DataGrid* grille;  // the source lines
};

// The source lines are shown: with `lignes` the transfer and its destination
// become usable and the source choices are locked.
void SourceAffichee(const ChoixTransfert& c, bool lignes);
// "Annuler": the source choices are free again, the transfer and its
// destination emptied and out of use, the grid shows no line (the window
// then lets its source list go).
void SourceAbandonnee(const ChoixTransfert& c);

// The source lines are no longer those shown: another copy of the program
// (or another user) added, changed or deleted one since "Afficher". Nothing
// is copied; the window gives its choice back, so that they are shown again.
inline const QString kSourceChangee = QStringLiteral(
    "Les lignes à transférer ont changé depuis leur affichage : un autre poste ou une autre copie du programme en a "
    "ajouté, modifié ou supprimé. Aucune ligne n'a été transférée : veuillez les afficher à nouveau.");
class SourceChangee : public platform::RuleRefusal {
 public:
  SourceChangee() : RuleRefusal(kSourceChangee) {}
};

// A refusal for one source line (its employee gone ...): its text, or an
// empty text while the line may be copied. Asked for the line at a 0-based
// row of the source, read without moving it (the grid over it stays put).
using RefusLigne = std::function<QString(platform::Connection& cnx, platform::Recordset& source, int ligne)>;

// Copies every row of the source list, from the first to the last (the rows
// its grid shows), as new rows of the list cible: remplir sets the new row's
// fields from the source's current row. The source is read whole
// (Recordset::openWhole): what it holds is what was shown.
//
// All the rows or none, as one write that keeps, under the write lock and in
// this order (another copy may have written since the click; while another
// copy writes, the copy waits the busy time):
//   - the transfer's own rules (its checks, made again);
//   - the source: its query, run again, gives exactly the rows held
//     (SourceChangee otherwise);
//   - each line: refusLigne gives no refusal.
// A rule broken throws platform::RuleRefusal, and a failure rolls the copy
// back and is passed on. Returns the number of rows copied. Every few rows
// the current long work (platform/long_work.h, opened by the command) shows
// how far it is; the clerk's stop rolls the copy back and is passed on as
// platform::WorkStopped.
inline const QString kTransfertArrete =
    QStringLiteral("Transfert arrêté à votre demande : aucune ligne n'a été transférée.");
int CopierLignes(platform::Connection& cnx, platform::Recordset& source, platform::Recordset& cible,
                 const QList<platform::WriteRule>& regles, const RefusLigne& refusLigne,
                 const std::function<void(platform::Recordset& source, platform::Recordset& cible)>& remplir);

}  // namespace common
