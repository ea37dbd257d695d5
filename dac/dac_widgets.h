#pragma once
// What the DAC windows share: the five fields of a line (entry and
// modification windows), designed grid columns, a focus-leave hook that
// ignores a message box taking the focus, and the text a bound box shows.
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "dac/ligne_rules.h"
#include "registers/register_widgets.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace platform {
class DataGrid;
class MaskEdBox;
}  // namespace platform

namespace dac {

// The fields of one line, with their labels.
struct ChampsLigne {
  QComboBox* CmbES = nullptr;  // "Entree", "Sortie"
  platform::MaskEdBox* MskDateES = nullptr;
  QLineEdit* TxtAssiette = nullptr;
  QComboBox* CmbDT = nullptr;  // "Jours", "Heures"
  QLineEdit* TxtNbJT = nullptr;
};
// Where the fields go (twips): one row per field from `haut`, `pas` apart.
struct DispositionChamps {
  int gaucheEtiquette = 120;
  int largeurEtiquette = 1800;
  int gaucheChamp = 2040;
  int largeurChamp = 1500;
  int haut = 240;
  int pas = 420;
};
ChampsLigne construireChamps(QWidget* cadre, const DispositionChamps& d);
// The values typed, for Valider_Saisie.
SaisieLigne lireSaisie(const ChampsLigne& c, const QString& numSalarie, const QString& periode);
// The date box emptied.
inline const QString kDateVide = QStringLiteral("__/__/____");

// A grid's designed columns: each field shows under its caption, in this
// order; the other fields are hidden. Applied again whenever the grid's
// recordset is reopened.
struct Colonne {
  const char* champ;
  const char* titre;
  const char* format = nullptr;  // display picture of an amount
};
void dessinerColonnes(platform::DataGrid* grille, const QVector<Colonne>& colonnes);

// Runs the action when the widget is left for / takes the focus from another
// control of the program (not when a message box or another window takes the
// focus or gives it back).
using registres::surEntree;
using registres::surSortie;
// Selects the whole text of a box once it has the focus.
void toutSelectionner(QLineEdit* box);

// A Yes/No question without icon under the application's title; true for Yes.
bool demanderOuiNon(const QString& question);

// The text a box bound to a column shows: the value's default text.
QString texteLie(const QVariant& v);

}  // namespace dac
