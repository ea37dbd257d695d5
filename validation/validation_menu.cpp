#include "validation/validation_menu.h"

#include "common/programme.h"
#include "validation/frm_das_valide.h"

namespace validation {

void ouvrirValidationDas() {
  common::Programme* p = common::Principal();
  if (!p) return;
  // The window disables "Validation du fichier DAS" while it is open.
  p->afficherEnfant(p->obtenir<FrmDasValide>(QStringLiteral("FrmDasValide")));
}
void ouvrirValidationCi() {}
void ouvrirValidationDac() {}

}  // namespace validation
