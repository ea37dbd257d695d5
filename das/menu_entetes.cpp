#include <QAction>

#include "common/programme.h"
#include "das/das_menu.h"
#include "das/frmentdas.h"

namespace das {

// "Traitement des DAS": the header window, its lists filled again, shown as
// a child of the main window (its load step disables the item).
void ouvrirEntetes() {
  common::Programme* m = common::Principal();
  if (!m) return;
  auto* f = m->obtenir<frmentdas>(QStringLiteral("frmentdas"));
  f->remplirListes();
  m->afficherEnfant(f);
}

}  // namespace das
