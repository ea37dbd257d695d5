#include "dac/dac_menu.h"

#include <QAction>
#include <QComboBox>

#include "common/programme.h"
#include "dac/frmdecnom.h"
#include "dac/frmexpdac.h"

namespace dac {

void ouvrirTraitement() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<frmDecNom>(QStringLiteral("frmDecNom"));
  m->afficherEnfant(f);
  // Not opened (its lists could not be read): the item stays usable.
  if (!f->isUnloaded()) m->item(QStringLiteral("wTraitDecNom"))->setEnabled(false);
}

void ouvrirTransfert() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<frmexpdac>(QStringLiteral("frmexpdac"));
  f->loadStep([&] {
    common::RemplirListe(f->CmbPeriode, m->rs_periode, QStringLiteral("Code"));
    f->CmbPeriode->setCurrentIndex(-1);
    common::RemplirListe(f->cmbemp, m->rs_emp, QStringLiteral("num_emp"));
    f->cmbemp->setCurrentIndex(-1);
  });
  m->afficherEnfant(f);
  // Not opened (its lists could not be read): the item stays usable.
  if (!f->isUnloaded()) m->item(QStringLiteral("wTransLgDac"))->setEnabled(false);
}

}  // namespace dac
