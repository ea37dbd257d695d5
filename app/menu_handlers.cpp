// The Click of each menu item: prepare the window it opens and show it.
// Each subsystem fills in the handlers of its own windows below.
#include <QAction>
#include <QMdiSubWindow>

#include "app/frm_gen_cle.h"
#include "app/main1.h"
#include "app/mdi_princ.h"
#include "platform/ui_service.h"
#include "registers/frm_bnq.h"
#include "registers/frm_imp.h"
#include "registers/frm_imp_nat.h"
#include "registers/frm_imp_sal.h"
#include "registers/frmannee.h"
#include "registers/frmperiode.h"
#include "registers/frmsalarie.h"

namespace {
// The refusal of the two transfer items while the employer table is empty.
bool employeursPresents(MDI_princ* m) {
  if (!m->rs_emp.empty()) return true;
  platform::MsgBox(QStringLiteral("table employeur vide !!!!, opération non autorisée "), platform::Buttons::Ok,
                   platform::Icon::Warning, app::AppTitle);
  return false;
}
}  // namespace

void MDI_princ::installerGestionnaires() {
  auto on = [this](const char* name, std::function<void()> handler) {
    connect(item(QString::fromLatin1(name)), &QAction::triggered, this, [handler = std::move(handler)] {
      try {
        handler();
      } catch (const std::exception& e) {
        Affiche_Erreur(e);
      }
    });
  };

  // ---- Registers
  on("wannee", [this] {
    afficherEnfant(obtenir<frmannee>(QStringLiteral("frmannee")));
    item(QStringLiteral("wannee"))->setEnabled(false);
  });
  on("wImp", [this] {
    auto* f = obtenir<Frm_imp>(QStringLiteral("Frm_imp"));
    if (rs_emp.empty()) f->activerCommandes(false);
    afficherEnfant(f);
  });
  on("wsal", [] { AfficherListeSalaries(); });
  on("wbnq", [this] {
    auto* f = obtenir<Frm_BNQ>(QStringLiteral("Frm_BNQ"));
    if (rs_Banque.empty()) f->activerCommandes(false);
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
  on("wImpDas", [] {});
  on("wdas", [] {});
  on("wTransfLgDas", [this] {
    if (!employeursPresents(this)) return;
  });

  // ---- Bad-weather unemployment declaration
  on("wTraitCi", [] {});

  // ---- Nominative declaration
  on("wTraitDecNom", [] {});
  on("wTransLgDac", [this] {
    if (!employeursPresents(this)) return;
  });

  // ---- Declaration file validation
  on("wvalidate", [] {});
  on("wValidListNom", [] {});
  on("wValideDac", [] {});

  // ---- Key generator: one window, brought to the front when open.
  on("wGen", [this] {
    auto* f = obtenir<FrmGenCle>(QStringLiteral("FrmGenCle"));
    f->show();
    f->raise();
    f->activateWindow();
  });
}
