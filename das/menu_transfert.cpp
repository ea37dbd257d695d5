/*
 * Opens the transfer window as a child of the main window, after filling its lists again.
 */
#include "common/programme.h"
#include "das/das_menu.h"
#include "das/frmexpdas.h"

namespace das {

void ouvrirTransfert() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<frmexpdas>(QStringLiteral("frmexpdas"));
  f->remplirListes();
  m->afficherEnfant(f);
}

}  // namespace das
