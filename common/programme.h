#pragma once
// The running program as every window sees it: the connection, the command
// of the print-outs, the shared recordsets, the menu items by name and the
// open windows by name. The main window implements it; a window reaches the
// program only through it, never through the main window's class.
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/database.h"
#include "platform/form.h"

class QAction;
class QComboBox;
class QMdiArea;
class QWidget;

namespace common {

// The command object of the print-outs: created empty, bound to the
// connection by whoever runs a query through it.
struct Commande {
  platform::Connection* ActiveConnection = nullptr;
  QString CommandText;
};

class Programme {
 public:
  virtual ~Programme();

  // The menu item of that name ("wdas", "wImp" ...).
  virtual QAction* item(const QString& name) const = 0;
  // The document area in which the windows open.
  virtual QMdiArea* zone() const = 0;
  // The open window of that name, if any.
  virtual platform::Form* fenetre(const QString& name) const = 0;
  // Keeps a window under its name until it is closed.
  virtual void retenir(const QString& name, platform::Form* form) = 0;
  // Shows a window as a child of the document area.
  virtual void afficherEnfant(platform::Form* form) = 0;
  // The widget that owns the program's windows.
  virtual QWidget* proprietaire() = 0;

  // The window of that name, created (its load step runs) when not open;
  // one whose load failed is not used again: a new one loads.
  template <class F>
  F* obtenir(const QString& name) {
    if (auto* f = qobject_cast<F*>(fenetre(name))) {
      if (!f->loadFailed()) return f;
      f->unload();
    }
    auto* f = new F(proprietaire());
    retenir(name, f);
    return f;
  }

  platform::Connection cnx;
  std::unique_ptr<Commande> cmd;
  platform::Recordset rs_sal, rs_lndas, rs_EntDas, rs_EntCi, Rs_LnCi, rs_annee, rs_emp, rs_periode, rs_EntDac, rs_lndac,
      rs_nat, rs_Banque, rs_Commune, rs_Wilaya, rs_Metiers_ZUNK;

 protected:
  Programme();
};

// The one running program (nullptr before and after).
Programme* Principal();

// Connects a menu item's Click to its handler; the handler's errors end in
// the common error box.
void brancher(Programme& p, const QString& item, std::function<void()> handler);

// Fills a list from a shared recordset, one entry per row, the text of the
// named column; the recordset is left on its last row.
void RemplirListe(QComboBox* liste, platform::Recordset& rs, const QString& colonne);

// A window opened from another: shown modally through the UI service (back
// when it is closed), or modeless and brought to the front.
void Montrer(QWidget* fenetre, bool modal);

}  // namespace common
