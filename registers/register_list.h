#pragma once
// The list window of a register (employers, banks): a shared recordset of
// the main window in a grid, with "Ajouter", "Modifier", "Supprimer" and
// "Fermer". Its menu item stays disabled while it is open; a click on a
// column header re-sorts the shared recordset for every window that reads
// it; "Supprimer" asks first. What differs between the registers is given
// as settings, and the four actions below are the window's own.
#include <QStringList>

#include "platform/form.h"
#include "registers/register_rules.h"

namespace common {
class Programme;
}
class QPushButton;
namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

namespace registres {

struct ReglagesListe {
  QString nom;                                        // objectName
  QString titre;                                      // caption
  QString etiquette;                                  // caption of the grid
  platform::Recordset common::Programme::*recordset;  // the shared recordset listed
  QString requete;                                    // the base query the header sort orders
  QStringList colonnes;                               // column captions, in order
  QString menu;                                       // the menu item disabled while open
  int largeur, hauteur;                               // twips
  int largeurGrille;                                  // twips
  int largeurBouton;                                  // twips, each of the four buttons
  // Tooltips of the first three buttons (empty: none).
  QString bulleAjouter{}, bulleModifier{}, bulleSupprimer{};
};

class ListeRegistre : public platform::Form {
  Q_OBJECT
 public:
  // Binds the grid to the shared recordset again and re-reads it.
  void rafraichir();
  // "Modifier" and "Supprimer" usable or not.
  void activerCommandes(bool actives);

  platform::DataGrid* DataGrid1;
  QPushButton* ajouterBtn;
  QPushButton* Command1;
  QPushButton* suppBtn;
  QPushButton* cmdclose;

 protected:
  // The load step.
  ListeRegistre(QWidget* parent, const ReglagesListe& reglages);
  // The shared recordset the list shows (the main window is there).
  platform::Recordset& liste() const;

  virtual void ajouter() = 0;     // "Ajouter"
  virtual void modifier() = 0;    // "Modifier"
  virtual void doubleClic() = 0;  // a double-click in the grid
  // The guards of a delete of the current row ("delete its lines first"):
  // checked when the clerk confirms, and again at the delete's write.
  virtual QList<platform::WriteRule> reglesSuppression() { return {}; }
  // The last row has just been deleted.
  virtual void plusAucuneLigne() {}

  void onUnload() override;

 private:
  void supprimer();
  void trier(const QString& champ);
  // Runs a handler; an unexpected error goes to the common error box.
  template <typename F>
  void piege(F action);

  const ReglagesListe r_;
  QString SQL_;  // the list's base query
};

}  // namespace registres
