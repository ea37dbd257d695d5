/*
 * Keeps the one running Programme in a file-level pointer, and gives windows helpers to wire a
 * menu item to a handler, fill a list from a recordset and show a window. The pointer is set by
 * the constructor and cleared by the destructor only while it still names that object.
 */
#include "common/programme.h"

#include <QAction>
#include <QComboBox>
#include <QWidget>

#include "common/main1.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

namespace common {

namespace {
Programme* g_principal = nullptr;
}  // namespace

Programme::Programme() { g_principal = this; }

Programme::~Programme() {
  // A destroyed earlier Programme must not clear the pointer that a later one has already set.
  if (g_principal == this) g_principal = nullptr;
}

Programme* Principal() { return g_principal; }

void brancher(Programme& p, const QString& item, std::function<void()> handler) {
  QAction* action = p.item(item);
  QObject::connect(action, &QAction::triggered, action, platform::callback([handler = std::move(handler)] {
                     try {
                       handler();
                     } catch (const std::exception& e) {
                       // The exception stops here, so a failing handler never leaves the Qt
                       // signal.
                       Affiche_Erreur(e);
                     }
                   }));
}

void RemplirListe(QComboBox* liste, platform::Recordset& rs, const QString& colonne) {
  liste->clear();
  if (rs.empty()) return;
  // Recordset positions run from 1 to recordCount; the empty check above keeps an empty recordset
  // from being positioned.
  for (int i = 1; i <= rs.recordCount(); ++i) {
    rs.setAbsolutePosition(i);
    liste->addItem(platform::vb::textOr(rs.field(colonne)));
  }
}

void Montrer(QWidget* fenetre, bool modal) {
  if (modal) {
    platform::ui().showModal(fenetre);
    return;
  }
  fenetre->show();
  fenetre->raise();
  fenetre->activateWindow();
}

}  // namespace common
