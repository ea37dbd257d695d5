#pragma once
// The main window: the document frame in which the register and declaration
// windows open, its menu, and the connection, command and shared recordsets
// that every window works on from the start-up to the end of the program.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "platform/database.h"
#include "platform/form.h"

class QAction;
class QComboBox;
class QMdiArea;
class QMenu;

namespace app {

// The command object of the print-outs: created empty, bound to the
// connection by whoever runs a query through it.
struct Commande {
  platform::Connection* ActiveConnection = nullptr;
  QString CommandText;
};

// How a start-up ended.
enum class FinDemarrage {
  Complet,       // every step done
  Interrompu,    // a reference file ended it early; the main window is shown
  ProgrammeFini  // the program ended (table created, unreadable database, unknown format)
};

}  // namespace app

class MDI_princ : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDI_princ(QWidget* parent = nullptr);
  ~MDI_princ() override;

  // The load step: caption, connection, schema, shared recordsets, reference
  // tables, initial state of the menu.
  app::FinDemarrage Charger();

  // The menu item of that name ("wdas", "wImp" ...).
  QAction* item(const QString& name) const;
  QMdiArea* zone() const { return zone_; }

  // The open window of that name, if any.
  platform::Form* fenetre(const QString& name) const;
  // The window of that name, created (its load step runs) when not open.
  template <class F>
  F* obtenir(const QString& name) {
    if (auto* f = qobject_cast<F*>(fenetre(name))) return f;
    auto* f = new F(this);
    retenir(name, f);
    return f;
  }
  // Keeps a window under its name until it is closed.
  void retenir(const QString& name, platform::Form* form);
  // Shows a window as a child of the document area.
  void afficherEnfant(platform::Form* form);

  platform::Connection cnx;
  std::unique_ptr<app::Commande> cmd;
  platform::Recordset rs_sal, rs_lndas, rs_EntDas, rs_EntCi, Rs_LnCi, rs_annee, rs_emp, rs_periode, rs_EntDac,
      rs_lndac, rs_nat, rs_Banque, rs_Commune, rs_Wilaya, rs_Metiers_ZUNK;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void construireMenu();
  void installerGestionnaires();  // the Click of each item (menu_handlers.cpp)
  QAction* ajouter(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = {});
  QMdiArea* zone_;
  QHash<QString, QAction*> items_;
  QHash<QString, QPointer<platform::Form>> fenetres_;
};

namespace app {
// The one main window while the program runs (nullptr before and after).
MDI_princ* Principal();
// The caption of the main window: "DAS VELMORANT", a blank, the version, three blanks.
QString LegendePrincipale(int major, int minor, int revision);
// Fills a list from a shared recordset, one entry per row, the text of the
// named column; the recordset is left on its last row.
void RemplirListe(QComboBox* liste, platform::Recordset& rs, const QString& colonne);
// The start procedure: shows the main window, runs its load step, finds the
// decimal separators, then runs the program. Returns the exit code.
int Main();
}  // namespace app
