/*
 * Adds the periods of a chosen year and quarter to the shared rs_periode and shows them in a
 * sortable grid. The year list comes from campagne::AnneesProposees, and the quarter list holds T1
 * to T4 with none selected at first. cmb_add_Click requires both choices and refuses a pair that
 * campagne::PeriodeExiste already finds. It then inserts the codes built by
 * campagne::CodesTrimestre and requeries, so the grid shows them. The menu item wPeriode stays
 * disabled from construction until onUnload enables it again.
 */
#include "registers/frmperiode.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/data_grid.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "registers/campaign_rules.h"
#include "registers/register_widgets.h"

using registres::placer;

frmPeriode::frmPeriode(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmPeriode"));
  setWindowTitle(QStringLiteral("Periode"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  common::Programme* m = common::Principal();

  placer(new QLabel(QStringLiteral("Année :"), this), QStringLiteral("Label1"), 120, 180, 700, 255);
  cmbannee = placer(new QComboBox(this), QStringLiteral("cmbannee"), 840, 120, 1215, 315);
  placer(new QLabel(QStringLiteral("Mois :"), this), QStringLiteral("Label2"), 120, 600, 700, 255);
  CmbMois = placer(new QComboBox(this), QStringLiteral("CmbMois"), 840, 540, 1215, 315);
  CmbMois->addItems({QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")});
  // Index -1 leaves no quarter chosen, so the check in cmb_add_Click makes the user pick one
  // explicitly.
  CmbMois->setCurrentIndex(-1);
  DataGrid1 = placer(new platform::DataGrid(this), QStringLiteral("DataGrid1"), 120, 960, 1935, 1575);
  cmb_add = placer(new QPushButton(QStringLiteral("&Ajouter"), this), QStringLiteral("cmb_add"), 120, 2640, 915, 375);
  Command1 = placer(new QPushButton(QStringLiteral("&Fermer"), this), QStringLiteral("Command1"), 1140, 2640, 915, 375);

  connect(cmb_add, &QPushButton::clicked, this, &frmPeriode::cmb_add_Click);
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frmPeriode::DataGrid1_HeadClick);

  // Load step.
  lier();
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(2480, 3570);
  Centrer_Feuille(this);
  // Ten proposals built from today's year; the box is not editable, so only these can be chosen.
  cmbannee->addItems(campagne::AnneesProposees(platform::ui().today().year(), 10));
  cmbannee->setCurrentIndex(0);
  if (m) m->item(QStringLiteral("wPeriode"))->setEnabled(false);
}

void frmPeriode::onUnload() {
  if (common::Programme* m = common::Principal()) m->item(QStringLiteral("wPeriode"))->setEnabled(true);
}

void frmPeriode::lier() {
  if (common::Programme* m = common::Principal()) registres::lierGrille(DataGrid1, m->rs_periode);
}

void frmPeriode::cmb_add_Click() {
  try {
    common::Programme* m = common::Principal();
    // An index below zero means nothing is selected: the user is warned, the box gets the focus,
    // and nothing is written.
    if (cmbannee->currentIndex() < 0) {
      Avertir(QStringLiteral("Veuillez selectionner l'exercice SVP"));
      cmbannee->setFocus();
      return;
    }
    if (CmbMois->currentIndex() < 0) {
      Avertir(QStringLiteral("Veuillez selectionner le trimestre SVP"));
      CmbMois->setFocus();
      return;
    }
    const QString annee = cmbannee->currentText();
    const QString trimestre = CmbMois->currentText();
    platform::Recordset& rs = m->rs_periode;
    // The key tested is the year text followed by the quarter text: year "2024" with "T3" is
    // looked up as "2024T3".
    if (campagne::PeriodeExiste(rs, annee + trimestre)) {
      Avertir(campagne::kPeriodeExiste);
      return;
    }
    // The recordset is placed on its last row before the insert, but only when it has rows, since
    // an empty recordset has no last row to move to.
    if (!rs.empty()) rs.moveLast();
    campagne::AjouterPeriodes(m->cnx, rs, campagne::CodesTrimestre(annee, trimestre));
    // Requeried so that the grid shows the periods just written.
    rs.requery();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmPeriode::DataGrid1_HeadClick(const QString& field) {
  // Unlike the campaign grid, no column list is passed, so the sorted grid is bound the same way
  // as lier() binds it.
  registres::trierGrille(DataGrid1, common::Principal()->rs_periode, QStringLiteral("select * from periode"), field);
}
