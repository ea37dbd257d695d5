#pragma once
// The main window: the document frame in which the register and declaration
// windows open, its menu, and the connection, command and shared recordsets
// that every window works on from the start-up to the end of the program.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "common/programme.h"

class QAction;
class QComboBox;
class QMdiArea;
class QMenu;

namespace app {

// How a start-up ended.
enum class FinDemarrage {
  Complet,       // every step done
  Interrompu,    // a reference file ended it early; the main window is shown
  ProgrammeFini  // the program ended (table created, unreadable database, unknown format)
};

}  // namespace app

class MDI_princ : public QMainWindow, public common::Programme {
  Q_OBJECT
 public:
  explicit MDI_princ(QWidget* parent = nullptr);
  ~MDI_princ() override;

  // The load step: caption, connection, schema, shared recordsets, reference
  // tables, initial state of the menu.
  app::FinDemarrage Charger();

  QAction* item(const QString& name) const override;
  QMdiArea* zone() const override { return zone_; }
  platform::Form* fenetre(const QString& name) const override;
  void retenir(const QString& name, platform::Form* form) override;
  void afficherEnfant(platform::Form* form) override;
  QWidget* proprietaire() override { return this; }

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
// The start procedure: shows the main window, runs its load step, finds the
// decimal separators, then runs the program. Returns the exit code.
int Main();
}  // namespace app
