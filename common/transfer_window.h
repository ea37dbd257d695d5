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
};

// The source lines are shown: with `lignes` the transfer and its destination
// become usable and the source choices are locked.
void SourceAffichee(const ChoixTransfert& c, bool lignes);
// "Annuler": the source choices are free again, the transfer and its
// destination emptied and out of use.
void SourceAbandonnee(const ChoixTransfert& c);

// Copies every row of the source list, from the first to the last (the rows
// its grid shows), as new rows of the list cible: remplir sets the new row's
// fields from the source's current row. All the rows or none, as one write
// that keeps the transfer's rules (its checks, made again under the write
// lock: another copy may have written since the click; while another copy
// writes, the copy waits the busy time): a rule broken throws
// platform::RuleRefusal, and a failure rolls the copy back and is passed on.
// Returns the number of rows copied. Every few rows the current long work
// (platform/long_work.h, opened by the command) shows how far it is; the
// clerk's stop rolls the copy back and is passed on as platform::WorkStopped.
inline const QString kTransfertArrete =
    QStringLiteral("Transfert arrêté à votre demande : aucune ligne n'a été transférée.");
int CopierLignes(platform::Connection& cnx, platform::Recordset& source, platform::Recordset& cible,
                 const QList<platform::WriteRule>& regles,
                 const std::function<void(platform::Recordset& source, platform::Recordset& cible)>& remplir);

}  // namespace common
