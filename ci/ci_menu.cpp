#include "ci/ci_menu.h"

#include <QAction>

#include "ci/frm_ent_ci.h"
#include "common/programme.h"

namespace ci {

// "Traitement CI": the header window, not modal; its item stays disabled
// until it closes.
void ouvrirTraitement() {
  common::Programme* m = common::Principal();
  if (!m) return;
  auto* f = m->obtenir<FrmEntCi>(QStringLiteral("FrmEntCi"));
  m->afficherEnfant(f);
  // Not opened (its lists could not be read): the item stays usable.
  if (QAction* item = m->item(QStringLiteral("wTraitCi")); item && !f->isUnloaded()) item->setEnabled(false);
}

}  // namespace ci
