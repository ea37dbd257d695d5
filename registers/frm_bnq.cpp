#include "registers/frm_bnq.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "app/main1.h"
#include "app/mdi_princ.h"
#include "platform/data_grid.h"
#include "platform/ui_service.h"
#include "registers/add_bnq.h"
#include "registers/mod_bnq.h"
#include "registers/register_widgets.h"

using registres::placer;

Frm_BNQ::Frm_BNQ(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("Frm_BNQ"));
  setWindowTitle(QStringLiteral("BANQUES"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  MDI_princ* m = app::Principal();

  placer(new QLabel(QStringLiteral("Liste des banques"), this), QStringLiteral("LabDataGrid1"), 120, 60, 4000, 255);
  DataGrid1 = placer(new platform::DataGrid(this), QStringLiteral("DataGrid1"), 120, 330, 7080, 2010);
  ajouterBtn =
      placer(new QPushButton(QStringLiteral("Ajouter"), this), QStringLiteral("ajouterBtn"), 120, 2460, 1575, 375);
  Command1 =
      placer(new QPushButton(QStringLiteral("Modifier"), this), QStringLiteral("Command1"), 1935, 2460, 1575, 375);
  suppBtn =
      placer(new QPushButton(QStringLiteral("Supprimer"), this), QStringLiteral("suppBtn"), 3750, 2460, 1575, 375);
  cmdclose = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdclose"), 5565, 2460, 1575, 375);
  cmdclose->setToolTip(QStringLiteral("pour fermer cette fenêtre"));

  connect(ajouterBtn, &QPushButton::clicked, this, &Frm_BNQ::ajouterBtn_Click);
  connect(Command1, &QPushButton::clicked, this, &Frm_BNQ::Command1_Click);
  connect(suppBtn, &QPushButton::clicked, this, &Frm_BNQ::suppBtn_Click);
  connect(cmdclose, &QPushButton::clicked, this, &Frm_BNQ::unload);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &Frm_BNQ::DataGrid1_DblClick);
  connect(DataGrid1, &platform::DataGrid::headClick, this, &Frm_BNQ::DataGrid1_HeadClick);

  // Load step.
  rafraichir();
  setMdiChild(true);
  setSizeTwips(7440, 3400);
  Centrer_Feuille(this);
  try {
    if (m && m->rs_Banque.empty()) activerCommandes(false);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
  SQL_ = QStringLiteral("select * from banque");
  if (m) m->item(QStringLiteral("wbnq"))->setEnabled(false);
}

void Frm_BNQ::onUnload() {
  if (MDI_princ* m = app::Principal()) m->item(QStringLiteral("wbnq"))->setEnabled(true);
}

void Frm_BNQ::rafraichir() {
  MDI_princ* m = app::Principal();
  if (!m) return;
  DataGrid1->setDataSource(&m->rs_Banque);
  DataGrid1->refresh();
  DataGrid1->setColumnCaption(0, QStringLiteral("Code"));
  DataGrid1->setColumnCaption(1, QStringLiteral("Abreviation"));
  DataGrid1->setColumnCaption(2, QStringLiteral("Designation"));
}

void Frm_BNQ::activerCommandes(bool actives) {
  Command1->setEnabled(actives);
  suppBtn->setEnabled(actives);
}

void Frm_BNQ::ajouterBtn_Click() {
  MDI_princ* m = app::Principal();
  auto* f = m->obtenir<add_bnq>(QStringLiteral("add_bnq"));
  f->vider();
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_BNQ::Command1_Click() {
  try {
    MDI_princ* m = app::Principal();
    auto* f = m->obtenir<mod_bnq>(QStringLiteral("mod_bnq"));
    f->remplir(m->rs_Banque, false);
    m->afficherEnfant(f);
    f->activateWindow();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void Frm_BNQ::DataGrid1_DblClick() {
  try {
    MDI_princ* m = app::Principal();
    auto* f = qobject_cast<mod_bnq*>(m->fenetre(QStringLiteral("mod_bnq")));
    if (!f || m->rs_Banque.empty()) return;
    f->remplir(m->rs_Banque, true);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void Frm_BNQ::DataGrid1_HeadClick(const QString& field) {
  try {
    MDI_princ* m = app::Principal();
    if (!platform::sortRecordset(m->rs_Banque, SQL_, field)) return;
    rafraichir();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void Frm_BNQ::suppBtn_Click() {
  try {
    MDI_princ* m = app::Principal();
    if (platform::MsgBox(QStringLiteral("confirmer la suppression?"), platform::Buttons::YesNo, platform::Icon::None,
                         QStringLiteral("confirmation")) != platform::Answer::Yes)
      return;
    platform::Recordset& rs = m->rs_Banque;
    rs.deleteCurrent();
    if (rs.empty()) {
      activerCommandes(false);
    } else {
      // The list goes on the row that followed the deleted one (the last when it was the last).
      rs.moveNext();
      if (rs.eof()) rs.moveLast();
    }
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
