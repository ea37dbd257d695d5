/*
 * Opens the line import window, obtained by name from the main program, as a modal dialog.
 */
#include "common/programme.h"
#include "das/das_menu.h"
#include "das/frm_imp_ligne.h"
#include "platform/ui_service.h"

namespace das {

void ouvrirImport() {
  common::Programme* m = common::Principal();
  platform::ui().showModal(m->obtenir<FrmImpLigne>(QStringLiteral("FrmImpLigne")));
}

}  // namespace das
