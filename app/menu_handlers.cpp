// The Click of each menu item: prepare the window it opens and show it.
// The declaration subsystems open their windows through their own entry points.
#include <QAction>
#include <QMdiSubWindow>

#include "app/frm_gen_cle.h"
#include "app/mdi_princ.h"
#include "ci/ci_menu.h"
#include "common/main1.h"
#include "dac/dac_menu.h"
#include "das/das_menu.h"
#include "platform/ui_service.h"
#include "registers/frm_bnq.h"
#include "registers/frm_imp.h"
#include "registers/frm_imp_nat.h"
#include "registers/frm_imp_sal.h"
#include "registers/frmannee.h"
#include "registers/frmperiode.h"
#include "registers/frmsalarie.h"
#include "validation/validation_menu.h"

namespace {
// The refusal of the two transfer items while the employer table is empty.
bool employeursPresents(MDI_princ* m) {
  if (!m->rs_emp.empty()) return true;
  platform::MsgBox(QStringLiteral("table employeur vide !!!!, opération non autorisée "), platform::Buttons::Ok,
                   platform::Icon::Warning, common::AppTitle);
  return false;
}
}  // namespace

void MDI_princ::installerGestionnaires() {
  auto on = [this](const char* name, std::function<void()> handler) {
    common::brancher(*this, QString::fromLatin1(name), std::move(handler));
  };

  // ---- Registers
  // What a handler reads for its window is read as the window loads: a list
  // that cannot be read keeps the window from opening, with one box, and
  // leaves its item usable.
  on("wannee", [this] {
    auto* f = obtenir<frmannee>(QStringLiteral("frmannee"));
    afficherEnfant(f);
    if (!f->isUnloaded()) item(QStringLiteral("wannee"))->setEnabled(false);
  });
  on("wImp", [this] {
    auto* f = obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
    f->loadStep([&] {
      if (rs_emp.empty()) f->activerCommandes(false);
    });
    afficherEnfant(f);
  });
  on("wsal", [] { AfficherListeSalaries(); });
  on("wbnq", [this] {
    auto* f = obtenir<Frm_BNQ>(QStringLiteral("Frm_BNQ"));
    f->loadStep([&] {
      if (rs_Banque.empty()) f->activerCommandes(false);
    });
    item(QStringLiteral("wbnq"))->setEnabled(false);
    afficherEnfant(f);
  });
  on("wPeriode", [this] {
    afficherEnfant(obtenir<frmPeriode>(QStringLiteral("frmPeriode")));
    item(QStringLiteral("wPeriode"))->setEnabled(false);
  });
  on("wImpFichSal", [this] { platform::ui().showModal(obtenir<FrmImpSal>(QStringLiteral("FrmImpSal"))); });
  on("wImpTabNat", [this] { platform::ui().showModal(obtenir<FrmImpNat>(QStringLiteral("FrmImpNat"))); });

  // ---- Annual salary declaration
  on("wImpDas", [] { das::ouvrirImport(); });
  on("wdas", [] { das::ouvrirEntetes(); });
  on("wTransfLgDas", [this] {
    if (!employeursPresents(this)) return;
    das::ouvrirTransfert();
  });

  // ---- Bad-weather unemployment declaration
  on("wTraitCi", [] { ci::ouvrirTraitement(); });

  // ---- Nominative declaration
  on("wTraitDecNom", [] { dac::ouvrirTraitement(); });
  on("wTransLgDac", [this] {
    if (!employeursPresents(this)) return;
    dac::ouvrirTransfert();
  });

  // ---- Declaration file validation
  on("wvalidate", [] { validation::ouvrirValidationDas(); });
  on("wValidListNom", [] { validation::ouvrirValidationCi(); });
  on("wValideDac", [] { validation::ouvrirValidationDac(); });

  // ---- Key generator: one window, brought to the front when open.
  on("wGen", [this] {
    auto* f = obtenir<FrmGenCle>(QStringLiteral("FrmGenCle"));
    f->show();
    f->raise();
    f->activateWindow();
  });
}
