#include "dac/dac_menu.h"

#include <QAction>
#include <QComboBox>

#include "common/programme.h"
#include "dac/frmdecnom.h"
#include "dac/frmexpdac.h"

namespace dac {

void ouvrirTraitement() {
  common::Programme* m = common::Principal();
  m->afficherEnfant(m->obtenir<frmDecNom>(QStringLiteral("frmDecNom")));
  m->item(QStringLiteral("wTraitDecNom"))->setEnabled(false);
}

void ouvrirTransfert() {
  common::Programme* m = common::Principal();
  auto* f = m->obtenir<frmexpdac>(QStringLiteral("frmexpdac"));
  common::RemplirListe(f->CmbPeriode, m->rs_periode, QStringLiteral("Code"));
  f->CmbPeriode->setCurrentIndex(-1);
  common::RemplirListe(f->cmbemp, m->rs_emp, QStringLiteral("num_emp"));
  f->cmbemp->setCurrentIndex(-1);
  m->item(QStringLiteral("wTransLgDac"))->setEnabled(false);
  m->afficherEnfant(f);
}

}  // namespace dac
