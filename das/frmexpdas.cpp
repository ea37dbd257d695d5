/*
 * Copies the lines of one employer's declaration for a source year into a destination year.
 * Choosing an employer and a source year enables "Afficher détail DAS", which opens those lines
 * into source_ and shows them in DataGrid2; common::SourceAffichee then sets the other controls
 * from whether any line came back. The transfer checks the request through
 * das_transfert::verifier, copies from source_ under a LongWork that can be stopped, then closes
 * source_. Command1 closes the window only while its caption is "Fermer"; otherwise it returns to
 * the choice. The "wTransfLgDas" menu item is off while the window is loaded.
 */
#include "das/frmexpdas.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "common/transfer_window.h"
#include "das/das_transfer.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "registers/register_widgets.h"

using registres::placer;

namespace {
// Command1 is told apart by this caption, so the text set here and the one compared in
// Command1_Click must stay the same.
const QString kFermer = QStringLiteral("Fermer");

// Groups the choice controls for the common transfer helpers, which enable and relabel them
// together.
common::ChoixTransfert choix(const frmexpdas& f) {
  return {f.cmbemp, f.cmbannee, f.CmbAnneeDest, f.CmdAfficher, f.cmdTransf, f.Command1, f.DataGrid2};
}
}  // namespace

frmexpdas::frmexpdas(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmexpdas"));
  setWindowTitle(QStringLiteral("Transfert Lignes DAS"));

  Frame1 = placer(new QGroupBox(QStringLiteral("Veuillez introduire l'année et votre numéro employeur SVP ..."), this),
                  QStringLiteral("Frame1"), 120, 120, 8010, 1575);
  Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
  Label2 = placer(new QLabel(QStringLiteral("N° Employeur :"), Frame1), QStringLiteral("Label2"), 240, 360, 1335, 255);
  cmbemp = placer(new QComboBox(Frame1), QStringLiteral("cmbemp"), 1620, 300, 1695, 315);
  cmbemp->setToolTip(QStringLiteral("Sélectionnez un numéro d'employeur"));
  Label1 = placer(new QLabel(QStringLiteral("Année :"), Frame1), QStringLiteral("Label1"), 3480, 360, 735, 255);
  cmbannee = placer(new QComboBox(Frame1), QStringLiteral("cmbannee"), 4260, 300, 1215, 315);
  cmbannee->setToolTip(QStringLiteral("Sélectionnez une année"));
  CmdAfficher = placer(new QPushButton(QStringLiteral("Afficher détail DAS"), Frame1), QStringLiteral("CmdAfficher"),
                       5640, 285, 2175, 435);
  CmdAfficher->setToolTip(QStringLiteral("pour ajouter la nouvelle DAS"));
  CmdAfficher->setEnabled(false);
  cmdTransf =
      placer(new QPushButton(QStringLiteral("Transférer"), Frame1), QStringLiteral("cmdTransf"), 240, 900, 1815, 435);
  cmdTransf->setToolTip(QStringLiteral("pour ajouter la nouvelle DAS"));
  cmdTransf->setEnabled(false);
  CmbAnneeDest = placer(new QComboBox(Frame1), QStringLiteral("CmbAnneeDest"), 2220, 960, 1215, 315);
  CmbAnneeDest->setToolTip(QStringLiteral("Sélectionnez une année"));
  CmbAnneeDest->setEnabled(false);
  Command1 = placer(new QPushButton(kFermer, Frame1), QStringLiteral("Command1"), 5640, 900, 2175, 435);
  Command1->setToolTip(QStringLiteral("pour fermer cette fenêtre"));
  Frame4 = placer(new QGroupBox(QStringLiteral("Lignes Das"), this), QStringLiteral("Frame4"), 120, 1800, 8010, 4320);
  DataGrid2 = placer(new platform::DataGrid(Frame4), QStringLiteral("DataGrid2"), 120, 300, 7770, 3900);
  DataGrid2->setToolTip(QStringLiteral("Lignes de la DAS"));

  // Either combo changing re-runs the check, so "Afficher détail DAS" is enabled only while both
  // hold a selection.
  connect(cmbemp, &QComboBox::currentIndexChanged, this, platform::callback([this] { choixSource(); }));
  connect(cmbannee, &QComboBox::currentIndexChanged, this, platform::callback([this] { choixSource(); }));
  connect(CmdAfficher, &QPushButton::clicked, this, &frmexpdas::CmdAfficher_Click);
  connect(cmdTransf, &QPushButton::clicked, this, &frmexpdas::cmdTransf_Click);
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { Command1_Click(); }));

  // Load step.
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(8370, 6700);
  Centrer_Feuille(this);
  remplirListes();
  if (common::Programme* m = common::Principal())
    if (QAction* a = m->item(QStringLiteral("wTransfLgDas"))) a->setEnabled(false);
}

frmexpdas::~frmexpdas() { DataGrid2->setDataSource(nullptr); }

void frmexpdas::onUnload() {
  DataGrid2->setDataSource(nullptr);
  source_.reset();
  if (common::Programme* m = common::Principal())
    if (QAction* a = m->item(QStringLiteral("wTransfLgDas"))) a->setEnabled(true);
}

void frmexpdas::remplirListes() {
  common::Programme* m = common::Principal();
  if (!m) return;
  // Lists that cannot be read: the window does not open (one box).
  loadStep([&] {
    // An empty year list leaves both year combos unfilled.
    if (!m->rs_annee.empty()) {
      common::RemplirListe(cmbannee, m->rs_annee, QStringLiteral("annee"));
      common::RemplirListe(CmbAnneeDest, m->rs_annee, QStringLiteral("annee"));
    }
    common::RemplirListe(cmbemp, m->rs_emp, QStringLiteral("num_emp"));
    cmbannee->setCurrentIndex(-1);
    CmbAnneeDest->setCurrentIndex(-1);
    cmbemp->setCurrentIndex(-1);
  });
}

void frmexpdas::choixSource() { CmdAfficher->setEnabled(cmbemp->currentIndex() >= 0 && cmbannee->currentIndex() >= 0); }

void frmexpdas::CmdAfficher_Click() {
  try {
    common::Programme* m = common::Principal();
    // Year as an integer, then the employer number trimmed, passed to the query as positional
    // parameters.
    const QVariantList params{cmbannee->currentText().toInt(), cmbemp->currentText().trimmed()};
    auto source = std::make_unique<platform::Recordset>();
    source->openWhole(das_transfert::requeteLignes(), m->cnx, params);
    // The grid is bound to the new recordset before it replaces source_, so the old one is
    // destroyed only after the grid stops pointing at it.
    DataGrid2->setDataSource(source.get());
    source_ = std::move(source);
    common::SourceAffichee(choix(*this), !source_->empty());
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmexpdas::cmdTransf_Click() {
  try {
    common::Programme* m = common::Principal();
    // No destination chosen gives year 0; the verifier also receives the raw combo indexes, -1
    // meaning none.
    const int anneeDest = CmbAnneeDest->currentIndex() >= 0 ? CmbAnneeDest->currentText().toInt() : 0;
    const QString emp = cmbemp->currentText();
    const int source = cmbannee->currentIndex();
    const int destination = CmbAnneeDest->currentIndex();
    const auto refus = das_transfert::verifier(m->cnx, emp, source, destination, anneeDest);
    if (refus != das_transfert::Refus::Aucun) {
      const auto msg = das_transfert::message(refus, anneeDest);
      // A refusal without its own title falls back to the application title.
      platform::MsgBox(msg.texte, platform::Buttons::Ok,
                       msg.information ? platform::Icon::Information : platform::Icon::Warning,
                       msg.titre.isEmpty() ? common::AppTitle : msg.titre);
      return;
    }
    // No lines are shown, so there is nothing to copy.
    if (!source_)
      throw platform::VbError(platform::err::ObjectClosed,
                              QStringLiteral("Opération non autorisée si l'objet est fermé."));
    {
      // A long declaration takes a while: "Annuler" stops the copy, undone whole.
      platform::LongWork travail(windowTitle(), QStringLiteral("Transfert des lignes"));
      // The same request is handed to the copy as a write rule, checked again at the write.
      das_transfert::copier(m->cnx, *source_, anneeDest, {das_transfert::regle(emp, source, destination, anneeDest)});
    }
    // The source list is closed: the grid shows no line, and a second
    // transfer has nothing to copy.
    DataGrid2->setDataSource(nullptr);
    source_.reset();
    platform::MsgBox(QStringLiteral("Transfert effectué avec succés "), platform::Buttons::Ok,
                     platform::Icon::Information, common::AppTitle);
  } catch (const common::SourceChangee& e) {
    // What was shown is not what would be copied: shown again first.
    Affiche_Erreur(e);
    retourAuChoix();
  } catch (const platform::WorkStopped&) {
    platform::MsgBox(common::kTransfertArrete, platform::Buttons::Ok, platform::Icon::Information, common::AppTitle);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// Any caption other than "Fermer" means a source is shown, and the button goes back to the choice
// instead of closing.
void frmexpdas::Command1_Click() {
  if (Command1->text() == kFermer) {
    unload();
    return;
  }
  retourAuChoix();
}

// The controls go back to the choice before the shown lines are freed.
void frmexpdas::retourAuChoix() {
  common::SourceAbandonnee(choix(*this));
  source_.reset();
}
