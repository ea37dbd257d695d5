#include "registers/frm_imp.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "app/main1.h"
#include "app/mdi_princ.h"
#include "platform/data_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/add_emp.h"
#include "registers/employer_rules.h"
#include "registers/mod_emp.h"
#include "registers/register_widgets.h"

using registres::placer;

Frm_imp::Frm_imp(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("Frm_imp"));
  setWindowTitle(QStringLiteral("Employeur"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  MDI_princ* m = app::Principal();

  placer(new QLabel(QStringLiteral("Liste des employeurs"), this), QStringLiteral("LabDataGrid1"), 120, 60, 4000, 255);
  DataGrid1 = placer(new platform::DataGrid(this), QStringLiteral("DataGrid1"), 120, 330, 7500, 2010);
  ajouterBtn =
      placer(new QPushButton(QStringLiteral("Ajouter"), this), QStringLiteral("ajouterBtn"), 120, 2460, 1695, 375);
  ajouterBtn->setToolTip(QStringLiteral("pour ajouter un nouvel employeur"));
  Command1 =
      placer(new QPushButton(QStringLiteral("Modifier"), this), QStringLiteral("Command1"), 2055, 2460, 1695, 375);
  Command1->setToolTip(QStringLiteral("pour modifier l'employeur sélectionné"));
  suppBtn =
      placer(new QPushButton(QStringLiteral("Supprimer"), this), QStringLiteral("suppBtn"), 3990, 2460, 1695, 375);
  suppBtn->setToolTip(QStringLiteral("pour supprimer l'employeur sélectionné"));
  cmdclose = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdclose"), 5925, 2460, 1695, 375);
  cmdclose->setToolTip(QStringLiteral("pour fermer cette fenêtre"));

  connect(ajouterBtn, &QPushButton::clicked, this, &Frm_imp::ajouterBtn_Click);
  connect(Command1, &QPushButton::clicked, this, &Frm_imp::Command1_Click);
  connect(suppBtn, &QPushButton::clicked, this, &Frm_imp::suppBtn_Click);
  connect(cmdclose, &QPushButton::clicked, this, &Frm_imp::unload);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &Frm_imp::DataGrid1_DblClick);
  connect(DataGrid1, &platform::DataGrid::headClick, this, &Frm_imp::DataGrid1_HeadClick);

  // Load step.
  rafraichir();
  setMdiChild(true);
  setSizeTwips(7900, 3400);
  Centrer_Feuille(this);
  try {
    if (m && m->rs_emp.empty()) activerCommandes(false);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
  SQL_ = QStringLiteral("select * from employeur");
  if (m) m->item(QStringLiteral("wImp"))->setEnabled(false);
}

void Frm_imp::onUnload() {
  if (MDI_princ* m = app::Principal()) m->item(QStringLiteral("wImp"))->setEnabled(true);
}

void Frm_imp::rafraichir() {
  MDI_princ* m = app::Principal();
  if (!m) return;
  DataGrid1->setDataSource(&m->rs_emp);
  DataGrid1->refresh();
  const QString captions[] = {QStringLiteral("N° SS"), QStringLiteral("Raison Sociale"), QStringLiteral("Adresse"),
                              QStringLiteral("N° Tél"), QStringLiteral("E-mail")};
  for (int i = 0; i < 5; ++i) DataGrid1->setColumnCaption(i, captions[i]);
}

void Frm_imp::activerCommandes(bool actives) {
  Command1->setEnabled(actives);
  suppBtn->setEnabled(actives);
}

void Frm_imp::ajouterBtn_Click() {
  MDI_princ* m = app::Principal();
  auto* f = m->obtenir<add_emp>(QStringLiteral("add_emp"));
  f->vider();
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_imp::remplirModification() {
  MDI_princ* m = app::Principal();
  auto* f = m->obtenir<mod_emp>(QStringLiteral("mod_emp"));
  f->remplir(m->rs_emp);
  m->afficherEnfant(f);
  f->activateWindow();
}

void Frm_imp::Command1_Click() {
  try {
    remplirModification();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void Frm_imp::DataGrid1_DblClick() {
  try {
    if (app::Principal()->rs_emp.empty()) return;
    remplirModification();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void Frm_imp::DataGrid1_HeadClick(const QString& field) {
  try {
    MDI_princ* m = app::Principal();
    if (!platform::sortRecordset(m->rs_emp, SQL_, field)) return;
    rafraichir();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void Frm_imp::suppBtn_Click() {
  using platform::Answer;
  try {
    MDI_princ* m = app::Principal();
    if (platform::MsgBox(QStringLiteral("confirmer la suppression?"), platform::Buttons::YesNo, platform::Icon::None,
                         QStringLiteral("confirmation")) != Answer::Yes)
      return;
    platform::Recordset& rs = m->rs_emp;
    const QString numero = platform::vb::textOr(rs.field(QStringLiteral("num_emp")));
    if (employeur::ADesEntetesDas(m->cnx, numero)) {
      platform::MsgBox(
          QStringLiteral("Il existe une ou plusieurs en-têtes DAS pour cet employeur, supprimez les d'abord"),
          platform::Buttons::Ok, platform::Icon::Warning, app::AppTitle);
      return;
    }
    rs.deleteCurrent();
    if (rs.empty()) {
      activerCommandes(false);
      m->item(QStringLiteral("wdas"))->setEnabled(false);
    } else {
      // The list goes on the row that followed the deleted one (the last when it was the last).
      rs.moveNext();
      if (rs.eof()) rs.moveLast();
    }
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
