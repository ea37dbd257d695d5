/*
 * Each function asks the main programme for the window of its type under its objectName and shows
 * it through afficherEnfant. With no main programme, none of them does anything.
 */
#include "validation/validation_menu.h"

#include "common/programme.h"
#include "validation/frm_dac_valide.h"
#include "validation/frm_das_valide.h"
#include "validation/frm_file_ci.h"

namespace validation {

void ouvrirValidationDas() {
  common::Programme* p = common::Principal();
  if (!p) return;
  // The window disables "Validation du fichier DAS" while it is open.
  p->afficherEnfant(p->obtenir<FrmDasValide>(QStringLiteral("FrmDasValide")));
}

void ouvrirValidationCi() {
  common::Programme* p = common::Principal();
  if (!p) return;
  p->afficherEnfant(p->obtenir<FrmFileCI>(QStringLiteral("FrmFileCI")));
}

void ouvrirValidationDac() {
  common::Programme* p = common::Principal();
  if (!p) return;
  p->afficherEnfant(p->obtenir<FrmDacValide>(QStringLiteral("FrmDacValide")));
}

}  // namespace validation
