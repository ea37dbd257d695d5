/*
 * Lets the user add campaign years to the shared rs_annee and shows them in a sortable grid. The
 * editable year box is filled from campagne::AnneesProposees. cmb_add_Click checks the typed text
 * with campagne::Verifier and refuses a year already in rs_annee. It then inserts the year with
 * its label and requeries the recordset, so the grid shows the new row. The menu item wannee stays
 * disabled from construction until onUnload enables it again.
 */
#include "registers/frmannee.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/data_grid.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "registers/campaign_rules.h"
#include "registers/register_rules.h"
#include "registers/register_widgets.h"

using registres::placer;

frmannee::frmannee(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmannee"));
  setWindowTitle(QStringLiteral("Campagnes"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  common::Programme* m = common::Principal();

  placer(new QLabel(QStringLiteral("Année :"), this), QStringLiteral("Label1"), 120, 180, 800, 255);
  cmbannee = placer(new QComboBox(this), QStringLiteral("cmbannee"), 960, 120, 1335, 315);
  // Editable, so that a year not among the proposals can be typed and then checked by
  // cmb_add_Click.
  cmbannee->setEditable(true);
  // The label of the campaign keeps the year as typed: no more than its column holds.
  cmbannee->lineEdit()->setMaxLength(campagne::kLongueurSaisie);
  cmb_add = placer(new QPushButton(QStringLiteral("&Ajouter"), this), QStringLiteral("cmb_add"), 2520, 120, 1695, 375);
  cmb_add->setToolTip(QStringLiteral("pour ajouter une nouvelle année de compagne"));
  DataGrid1 = placer(new platform::DataGrid(this), QStringLiteral("DataGrid1"), 120, 600, 4095, 1440);
  DataGrid1->setToolTip(QStringLiteral("liste des années de compagne crées"));
  Command1 =
      placer(new QPushButton(QStringLiteral("&Fermer"), this), QStringLiteral("Command1"), 2520, 2130, 1695, 375);

  connect(cmb_add, &QPushButton::clicked, this, &frmannee::cmb_add_Click);
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frmannee::DataGrid1_HeadClick);

  // Load step.
  lier();
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(4380, 3000);
  Centrer_Feuille(this);
  // Five proposals built from today's year; index 0 shows the first of them in the box.
  cmbannee->addItems(campagne::AnneesProposees(platform::ui().today().year(), 5));
  cmbannee->setCurrentIndex(0);
  if (m) m->item(QStringLiteral("wannee"))->setEnabled(false);
}

void frmannee::onUnload() {
  if (common::Programme* m = common::Principal()) m->item(QStringLiteral("wannee"))->setEnabled(true);
}

namespace {
// The two columns shown in the grid, passed both when binding and after a sort, so that a header
// click keeps the same columns.
const QStringList kColonnes = {QStringLiteral("Annee"), QStringLiteral("campagne")};
}

void frmannee::lier() {
  if (common::Programme* m = common::Principal()) registres::lierGrille(DataGrid1, m->rs_annee, kColonnes);
}

void frmannee::cmb_add_Click() {
  try {
    common::Programme* m = common::Principal();
    const QString texte = cmbannee->currentText();
    // A non-empty message means the text is refused; focus tells whether the year box takes the
    // focus back.
    const auto v = campagne::Verifier(texte, platform::ui().today().year());
    if (!v.message.isEmpty()) {
      Avertir(v.message);
      if (v.focus) cmbannee->setFocus();
      return;
    }
    platform::Recordset& rs = m->rs_annee;
    // A position above zero means the year was found in rs_annee, so it is not added twice.
    if (campagne::Position(rs, v.annee) > 0) {
      Avertir(campagne::kAnneeExiste);
      return;
    }
    campagne::AjouterAnnee(m->cnx, rs, v.annee, campagne::Libelle(v.annee, texte));
    // Requeried so that the grid shows the year just written.
    rs.requery();
    // The wdas item is enabled only when rs_emp has rows.
    if (!m->rs_emp.empty()) m->item(QStringLiteral("wdas"))->setEnabled(true);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmannee::DataGrid1_HeadClick(const QString& field) {
  // Reorders on the clicked field, starting from every row of annee.
  registres::trierGrille(DataGrid1, common::Principal()->rs_annee, QStringLiteral("select * from annee"), field,
                         kColonnes);
}
