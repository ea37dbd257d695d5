/*
 * Lets the user pick an employer and a source period, shows that employer's DAC lines for the
 * period in a grid, then copies them into a destination period. CmdAfficher_Click opens the source
 * lines into source_, which the grid displays. cmdTransf_Click first asks dac::refusTransfert
 * whether the choice is refused, then copies source_ into an empty Ligne_Dac recordset inside a
 * cancellable long-work scope and ends the program on success. The wTransfLgDas menu item stays
 * disabled while the window is open. onUnload and the success path detach the grid before source_
 * is reset, so the grid never points at a destroyed recordset.
 */
#include "dac/frmexpdac.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "common/transfer_window.h"
#include "dac/transfert_dac.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace {
// Bundles the choice combos, the three buttons and the grid for the shared common helpers
// (SourceAffichee, SourceAbandonnee), which receive them in this order.
common::ChoixTransfert choix(const frmexpdac& f) {
  return {f.cmbemp, f.CmbPeriode, f.CmbPeriodeDest, f.CmdAfficher, f.cmdTransf, f.Command1, f.DataGrid2};
}
}  // namespace

// Positions and sizes are in twips. CmbPeriodeDest, CmdAfficher and cmdTransf start disabled;
// choixSource later enables CmdAfficher once both source combos have a selection.
frmexpdac::frmexpdac(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmexpdac"));
  setWindowTitle(QStringLiteral("Transfert Lignes DAC"));
  common::Programme* m = common::Principal();

  Frame1 =
      placer(new QGroupBox(QStringLiteral("Veuillez introduire la période et votre numéro employeur SVP ..."), this),
             QStringLiteral("Frame1"), 120, 60, 7980, 1560);
  Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
  placer(new QLabel(QStringLiteral("N° Employeur :"), Frame1), QStringLiteral("Label2"), 120, 390, 1380, 255);
  cmbemp = placer(new QComboBox(Frame1), QStringLiteral("cmbemp"), 1560, 360, 1440, 315);
  cmbemp->setToolTip(QStringLiteral("Sélectionnez un numéro d'employeur"));
  placer(new QLabel(QStringLiteral("Période :"), Frame1), QStringLiteral("Label1"), 3180, 390, 780, 255);
  CmbPeriode = placer(new QComboBox(Frame1), QStringLiteral("CmbPeriode"), 3960, 360, 1260, 315);
  CmbPeriode->setToolTip(QStringLiteral("Sélectionnez une année"));
  placer(new QLabel(QStringLiteral("Vers :"), Frame1), QStringLiteral("Label3"), 5400, 390, 600, 255);
  CmbPeriodeDest = placer(new QComboBox(Frame1), QStringLiteral("CmbPeriodeDest"), 6000, 360, 1260, 315);
  CmbPeriodeDest->setToolTip(QStringLiteral("Sélectionnez une année"));
  CmbPeriodeDest->setEnabled(false);
  CmdAfficher = placer(new QPushButton(QStringLiteral("Afficher détail DAC"), Frame1), QStringLiteral("CmdAfficher"),
                       120, 960, 2100, 375);
  CmdAfficher->setToolTip(QStringLiteral("pour ajouter la nouvelle DAS"));
  CmdAfficher->setEnabled(false);
  cmdTransf =
      placer(new QPushButton(QStringLiteral("Transférer"), Frame1), QStringLiteral("cmdTransf"), 2340, 960, 1500, 375);
  cmdTransf->setToolTip(QStringLiteral("pour ajouter la nouvelle DAS"));
  cmdTransf->setEnabled(false);
  Command1 =
      placer(new QPushButton(QStringLiteral("Fermer"), Frame1), QStringLiteral("Command1"), 6060, 960, 1500, 375);
  Command1->setToolTip(QStringLiteral("pour fermer cette fenêtre"));

  Frame4 = placer(new QGroupBox(QStringLiteral("Lignes Dac"), this), QStringLiteral("Frame4"), 120, 1680, 7980, 4380);
  DataGrid2 = placer(new platform::DataGrid(Frame4), QStringLiteral("DataGrid2"), 120, 285, 7740, 3975);
  DataGrid2->setToolTip(QStringLiteral("Lignes de la DAS"));

  // Either source combo changing re-runs choixSource, so CmdAfficher follows the pair of
  // selections.
  connect(cmbemp, &QComboBox::currentIndexChanged, this, platform::callback([this] { choixSource(); }));
  connect(CmbPeriode, &QComboBox::currentIndexChanged, this, platform::callback([this] { choixSource(); }));
  connect(CmdAfficher, &QPushButton::clicked, this, &frmexpdac::CmdAfficher_Click);
  connect(cmdTransf, &QPushButton::clicked, this, &frmexpdac::cmdTransf_Click);
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { Command1_Click(); }));

  // Load step.
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(8370, 6700);
  Centrer_Feuille(this);
  // Lists that cannot be read: the window does not open (one box).
  loadStep([&] {
    if (!m->rs_periode.empty()) {
      common::RemplirListe(CmbPeriode, m->rs_periode, QStringLiteral("Code"));
      common::RemplirListe(CmbPeriodeDest, m->rs_periode, QStringLiteral("Code"));
    }
    // Clearing the selections after filling leaves CmdAfficher disabled, because choixSource then
    // sees index -1.
    CmbPeriode->setCurrentIndex(-1);
    CmbPeriodeDest->setCurrentIndex(-1);
    common::RemplirListe(cmbemp, m->rs_emp, QStringLiteral("num_emp"));
    cmbemp->setCurrentIndex(-1);
  });
  // onUnload enables this menu item again, together with wTransLgDac.
  m->item(QStringLiteral("wTransfLgDas"))->setEnabled(false);
}

// Members are destroyed after this body, so the grid is detached before the unique_ptr frees the
// recordset it shows.
frmexpdac::~frmexpdac() { DataGrid2->setDataSource(nullptr); }

void frmexpdac::onUnload() {
  DataGrid2->setDataSource(nullptr);
  source_.reset();
  if (common::Programme* m = common::Principal()) {
    m->item(QStringLiteral("wTransfLgDas"))->setEnabled(true);
    m->item(QStringLiteral("wTransLgDac"))->setEnabled(true);
  }
}

void frmexpdac::choixSource() {
  CmdAfficher->setEnabled(cmbemp->currentIndex() >= 0 && CmbPeriode->currentIndex() >= 0);
}

// Parameters are bound in the order dac::requeteSource expects: period text first, then the
// trimmed employer number. The grid is pointed at the new recordset before it moves into source_,
// so replacing (and destroying) the previous source never leaves the grid on it. SourceAffichee is
// told whether any line was found.
void frmexpdac::CmdAfficher_Click() {
  try {
    common::Programme* m = common::Principal();
    const QVariantList valeurs{CmbPeriode->currentText(), vb::Trim(cmbemp->currentText())};
    auto source = std::make_unique<platform::Recordset>();
    source->openWhole(dac::requeteSource(), m->cnx, valeurs);
    DataGrid2->setDataSource(source.get());
    source_ = std::move(source);
    common::SourceAffichee(choix(*this), !source_->empty());
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// refusTransfert checks the choice against the database and returns the text, icon and title of a
// box when the transfer must not happen. Without a displayed source there is nothing to copy.
void frmexpdac::cmdTransf_Click() {
  try {
    common::Programme* m = common::Principal();
    const dac::ChoixTransfert choix{cmbemp->currentText(), CmbPeriode->currentIndex(), CmbPeriodeDest->currentIndex(),
                                    CmbPeriodeDest->currentText()};
    const auto refus = dac::refusTransfert(m->cnx, choix);
    if (refus) {
      platform::MsgBox(refus->texte, platform::Buttons::Ok, refus->icone, refus->titre);
      return;
    }
    if (!source_) return;
    // The new lines are added through a list of their own (it lists none).
    platform::Recordset cible;
    // The condition is false for every row, so cible opens empty and only receives the inserted
    // copies.
    cible.open(QStringLiteral("select * from Ligne_Dac where 0"), m->cnx);
    {
      // A long declaration takes a while: "Annuler" stops the copy, undone whole.
      platform::LongWork travail(windowTitle(), QStringLiteral("Transfert des lignes"));
      dac::copierLignes(m->cnx, *source_, cible, CmbPeriodeDest->currentText(), {dac::regleTransfert(choix)});
    }
    platform::MsgBox(QStringLiteral("Transfert effectué avec succès, veuillez redemarrer l'application SVP"),
                     platform::Buttons::Ok, platform::Icon::Information, common::AppTitle);
    DataGrid2->setDataSource(nullptr);
    source_.reset();
    // Every line is in the database: the program ends, as the user was told.
    platform::ui().endProgram();
  } catch (const common::SourceChangee& e) {
    // What was shown is not what would be copied: shown again first.
    Affiche_Erreur(e);
    // Returns the controls to the choice state and drops source_, so the lines must be displayed
    // again before any transfer.
    retourAuChoix();
  } catch (const platform::WorkStopped&) {
    // After a stop the grid and source_ stay as they were, so the same transfer can be started
    // again.
    platform::MsgBox(common::kTransfertArrete, platform::Buttons::Ok, platform::Icon::Information, common::AppTitle);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// With any caption other than "Fermer", the button cancels back to the choice instead of closing
// the window.
void frmexpdac::Command1_Click() {
  if (Command1->text() == QLatin1String("Fermer")) {
    unload();
    return;
  }
  retourAuChoix();
}

void frmexpdac::retourAuChoix() {
  common::SourceAbandonnee(choix(*this));
  source_.reset();
}
