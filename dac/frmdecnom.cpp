/*
 * Shows the DAC declaration headers of the shared rs_EntDac recordset in a grid and acts on its
 * current row. Through that row the window adds, deletes, changes and exports headers, and opens
 * the lines window. enteteCourant is the one place that reads the current row into a
 * DeclarationDac. afficherCalculs copies the computed base and headcount into two read-only boxes
 * each time the recordset's current row changes, it is reset, or a row changes. The four header
 * commands start disabled: they become usable on the user's first row change in the grid, or after
 * a header is added.
 */
#include "dac/frmdecnom.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "dac/dac_export.h"
#include "dac/dac_widgets.h"
#include "dac/entete_rules.h"
#include "dac/frm_mod_dec_nom.h"
#include "dac/frmlndac.h"
#include "dac/lignes_dac.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace {
// Picture for Assiette_Calc in afficherCalculs. It has fourteen digit places, where the change
// window's picture for Assiette has eleven.
const QString kPictureCalcul = QStringLiteral("## ### ### ### ###.00");
}

frmDecNom::frmDecNom(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmDecNom"));
  setWindowTitle(QStringLiteral("Entête Déclaration Nominative"));
  common::Programme* m = common::Principal();

  // Labels wide enough for their texts at the interface font; the four
  // header commands in two rows.
  placer(new QLabel(QStringLiteral("N° Employeur :"), this), QStringLiteral("Label1"), 120, 150, 1680, 255);
  // A new choice in this list runs cmbemp_Click, which looks up the business name.
  cmbemp = placer(new QComboBox(this), QStringLiteral("cmbemp"), 1800, 120, 1440, 315);
  cmbemp->setToolTip(QStringLiteral("Sélectionnez un numéro d'employeur"));
  // The business name may hold a line break: two lines, the first beside the list.
  lab_RS = placer(new QLabel(this), QStringLiteral("lab_RS"), 3360, 150, 3960, 390);
  lab_RS->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placer(new QLabel(QStringLiteral("Période :"), this), QStringLiteral("Label2"), 120, 570, 1680, 255);
  CmbPeriode = placer(new QComboBox(this), QStringLiteral("CmbPeriode"), 1800, 540, 1440, 315);
  CmbPeriode->setToolTip(QStringLiteral("Sélectionnez une année"));
  placer(new QLabel(QStringLiteral("Cumul assiette :"), this), QStringLiteral("Label3"), 3360, 570, 1500, 255);
  // The second section of the format applies to negative amounts. For example, -1234.5 shows as
  // (1,234.50).
  sumEdit = placer(new platform::AmountBox(this), QStringLiteral("sumEdit"), 4860, 540, 2460, 315);
  sumEdit->setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
  sumEdit->setToolTip(QStringLiteral("Saisissez le montant total des salaires pour cette DAS"));
  placer(new QLabel(QStringLiteral("Nombre Employés :"), this), QStringLiteral("Label4"), 120, 990, 1680, 255);
  total_salEdit = placer(new QLineEdit(this), QStringLiteral("total_salEdit"), 1800, 960, 1440, 315);
  cmplCheck = placer(new QCheckBox(QStringLiteral("DAC complémentaire (Ajout ou Modification)"), this),
                     QStringLiteral("cmplCheck"), 3360, 960, 3975, 315);
  cmplCheck->setToolTip(QStringLiteral("Cochez s'il s'agit d'une DAC complémentaire"));
  cmdajt =
      placer(new QPushButton(QStringLiteral("Ajouter Entête"), this), QStringLiteral("cmdajt"), 120, 1380, 1800, 375);
  Command1 =
      placer(new QPushButton(QStringLiteral("&Fermer"), this), QStringLiteral("Command1"), 5700, 1380, 1620, 375);

  Frame2 = placer(new QGroupBox(QStringLiteral("Entête DAC :"), this), QStringLiteral("Frame2"), 120, 1860, 7200, 2280);
  // Placed inside Frame2, so its position is relative to the frame.
  DataGrid1 = placer(new platform::DataGrid(Frame2), QStringLiteral("DataGrid1"), 120, 285, 6960, 1875);
  DataGrid1->setToolTip(QStringLiteral("Entête DAC"));
  Label6 = placer(new QLabel(QStringLiteral("N° DAC= 1 pour la déclaration principale, >1 pour la déclaration "
                                            "complémentaire"),
                             this),
                  QStringLiteral("Label6"), 120, 4200, 7200, 255);
  placer(new QLabel(QStringLiteral("Cumul Assiettes:"), this), QStringLiteral("Label7"), 120, 4560, 1560, 255);
  calcsumEdit = placer(new QLineEdit(this), QStringLiteral("calcsumEdit"), 1740, 4530, 1860, 315);
  calcsumEdit->setReadOnly(true);
  placer(new QLabel(QStringLiteral("Nombre Employés:"), this), QStringLiteral("Label8"), 3780, 4560, 1560, 255);
  calcsalEdit = placer(new QLineEdit(this), QStringLiteral("calcsalEdit"), 5400, 4530, 1140, 315);
  calcsalEdit->setReadOnly(true);
  chkChemin = placer(new QCheckBox(QStringLiteral("Figer le Chemin d'Exportation"), this), QStringLiteral("chkChemin"),
                     120, 4920, 3600, 315);

  // All four header commands are children of this frame, so disabling it disables all of them at
  // once.
  Frame5 = placer(new QGroupBox(this), QStringLiteral("Frame5"), 120, 5280, 7200, 1080);
  cmddetail = placer(new QPushButton(QStringLiteral("Saisie et Modification Lignes"), Frame5),
                     QStringLiteral("cmddetail"), 120, 180, 3420, 375);
  cmdmod = placer(new QPushButton(QStringLiteral("Modifier Entête"), Frame5), QStringLiteral("cmdmod"), 3660, 180, 3420,
                  375);
  cmdexpor = placer(new QPushButton(QStringLiteral("Exporter Fichier"), Frame5), QStringLiteral("cmdexpor"), 120, 600,
                    3420, 375);
  cmdDelete = placer(new QPushButton(QStringLiteral("Supprimer Entête"), Frame5), QStringLiteral("cmdDelete"), 3660,
                     600, 3420, 375);

  // This also fires when code sets the index to -1, at load and after an add. cmbemp_Click returns
  // early in that case.
  connect(cmbemp, &QComboBox::currentIndexChanged, this, &frmDecNom::cmbemp_Click);
  connect(cmdajt, &QPushButton::clicked, this, &frmDecNom::cmdajt_Click);
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(cmdDelete, &QPushButton::clicked, this, &frmDecNom::cmdDelete_Click);
  connect(cmddetail, &QPushButton::clicked, this, &frmDecNom::cmddetail_Click);
  connect(cmdmod, &QPushButton::clicked, this, &frmDecNom::cmdmod_Click);
  connect(cmdexpor, &QPushButton::clicked, this, platform::callback([this] { cmdexpor_Click(); }));
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &frmDecNom::DataGrid1_DblClick);
  dac::surSortie(sumEdit, [this] { sumEdit_LostFocus(); });
  dac::surEntree(total_salEdit, [this] { dac::toutSelectionner(total_salEdit); });

  // Load step.
  platform::Recordset& entetes = m->rs_EntDac;
  // The grid reads the main program's shared header recordset directly. onUnload unbinds it.
  DataGrid1->setDataSource(&entetes);
  DataGrid1->refresh();
  dac::dessinerColonnes(DataGrid1, {{"NumEmployeur", "N° Employeur"},
                                    {"Periode", "Periode"},
                                    {"Type_Dac", "N° DAC"},
                                    {"Assiette", "Assiette", "### ### ### ##0.00"},
                                    {"Effectif_total", "Effectif"},
                                    {"Effectif_Reel", "Effectif_Reel"}});
  // The two boxes follow the current header, as bound boxes do.
  connect(&entetes, &platform::Recordset::currentChanged, this, platform::callback([this] { afficherCalculs(); }));
  // A requery or a change to a row must refresh the two computed boxes as well, not only a move of
  // the current row.
  connect(&entetes, &platform::Recordset::reset, this, platform::callback([this] { afficherCalculs(); }));
  connect(&entetes, &platform::Recordset::rowChanged, this, platform::callback([this] { afficherCalculs(); }));
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(7525, 7000);
  Centrer_Feuille(this);
  // Lists that cannot be read: the window does not open (one box).
  loadStep([&] {
    afficherCalculs();
    // The period list is filled only when there are periods. The employer list is always filled.
    if (!m->rs_periode.empty()) common::RemplirListe(CmbPeriode, m->rs_periode, QStringLiteral("Code"));
    // Both lists start with no selection. cmdajt_Click refuses while either of them is empty.
    CmbPeriode->setCurrentIndex(-1);
    common::RemplirListe(cmbemp, m->rs_emp, QStringLiteral("num_emp"));
    cmbemp->setCurrentIndex(-1);
    Frame5->setEnabled(false);
    // With no headers at all, delete and detail are also disabled one by one. Enabling Frame5 on a
    // later row change leaves them off until activerCommandes(true).
    if (entetes.empty()) activerCommandes(false);
  });
  // Bound after the load: the first row change of the user's makes the
  // header commands usable.
  connect(DataGrid1, &platform::DataGrid::rowColChange, this, platform::callback([this] { Frame5->setEnabled(true); }));
}

void frmDecNom::onUnload() {
  // The grid must stop pointing at the shared recordset, which outlives this window. The menu
  // entry that opened it is then enabled again.
  DataGrid1->setDataSource(nullptr);
  if (common::Programme* m = common::Principal()) m->item(QStringLiteral("wTraitDecNom"))->setEnabled(true);
}

void frmDecNom::activerCommandes(bool actives) {
  cmdDelete->setEnabled(actives);
  cmddetail->setEnabled(actives);
  Frame5->setEnabled(actives);
}

// The two boxes are cleared when there is no current row. A null Assiette_Calc also gives an empty
// box.
void frmDecNom::afficherCalculs() {
  platform::Recordset& rs = common::Principal()->rs_EntDac;
  QString somme, nombre;
  if (rs.isOpen() && rs.absolutePosition() > 0) {
    // The computed base through its picture, at load as after the lines
    // window wrote it: one form whatever drew it last.
    const QVariant assiette = rs.field(QStringLiteral("Assiette_Calc"));
    somme = vb::isNull(assiette) ? QString() : vb::Format(vb::CDbl(assiette), kPictureCalcul);
    nombre = dac::texteLie(rs.field(QStringLiteral("Effectif_Calc")));
  }
  calcsumEdit->setText(somme);
  calcsalEdit->setText(nombre);
}

// Returns false, leaving d untouched, when the list is closed or has no current row. d gets the
// trimmed employer, while employeurStocke receives the value exactly as stored.
bool frmDecNom::enteteCourant(dac::DeclarationDac* d, QString* employeurStocke) {
  platform::Recordset& rs = common::Principal()->rs_EntDac;
  if (!rs.isOpen() || rs.absolutePosition() < 1) return false;
  const QString stocke = vb::textOr(rs.field(QStringLiteral("NumEmployeur")));
  if (employeurStocke) *employeurStocke = stocke;
  d->employeur = vb::Trim(stocke);
  d->periode = vb::textOr(rs.field(QStringLiteral("Periode")));
  d->type = rs.field(QStringLiteral("Type_Dac")).toInt();
  return true;
}

void frmDecNom::cmbemp_Click() {
  try {
    if (cmbemp->currentIndex() < 0) return;
    // Both the stored number and the chosen one are compared trimmed. When no row matches, the
    // result is not valid and the label keeps its previous text.
    const QVariant rs = common::Principal()->cnx.scalar(
        QStringLiteral("select rais_soc from employeur where trim(num_emp) = ?"), {vb::Trim(cmbemp->currentText())});
    if (rs.isValid()) lab_RS->setText(vb::textOr(rs));
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmDecNom::cmdajt_Click() {
  try {
    common::Programme* m = common::Principal();
    // 1.
    if (cmbemp->currentText().isEmpty() || CmbPeriode->currentText().isEmpty()) {
      Avertir(QStringLiteral("Veuillez saisir la période et le numéro employeur SVP"));
      return;
    }
    // 2. The number.
    const QString employeur = cmbemp->currentText();
    // The employer and the period are taken as shown, untrimmed.
    const QString periode = CmbPeriode->currentText();
    const bool complementaire = cmplCheck->isChecked();
    // Numbers the new header from all existing headers. By Label6, 1 is the principal declaration
    // and more than 1 a complementary one. A second principal declaration is refused. A
    // complementary one without a principal declaration needs a Yes answer.
    const auto n = dac::numeroDac(dac::lireEntetes(m->cnx), employeur, periode, complementaire);
    if (n.issue == dac::Numerotation::Issue::PrincipaleExiste) {
      Avertir(dac::kPrincipaleExiste);
      return;
    }
    if (n.issue == dac::Numerotation::Issue::SansEntete &&
        platform::MsgBox(
            QStringLiteral("Cet employeur ne possede pas de Dac principale pour cette periode, ") +
                QStringLiteral("\r") + QStringLiteral(" voulez vous tout de même saisir une Dac complémentaire ?"),
            platform::Buttons::YesNo, platform::Icon::Question, common::AppTitle, 2) != platform::Answer::Yes)
      return;
    // Provisional: the number given at the write replaces it.
    TypeDac = n.numero;
    // 3 to 5.
    const dac::ValeursDeclarees v = dac::valeursAjout(sumEdit->text(), total_salEdit->text());
    if (!v.refus.isEmpty()) {
      Avertir(v.refus);
      return;
    }
    // 6.
    // Numbered again at the write: another copy may have added a header
    // while the question waited.
    platform::Recordset& rs = m->rs_EntDac;
    TypeDac = dac::ajouterEntete(m->cnx, rs, employeur, periode, complementaire, v);
    // 7. The last row of the list in its order becomes current.
    rs.requery();
    rs.moveLast();
    // 8.
    activerCommandes(true);
    cmbemp->setCurrentIndex(-1);
    CmbPeriode->setCurrentIndex(-1);
    sumEdit->clear();
    total_salEdit->setText(QStringLiteral("0"));
    lab_RS->clear();
    cmplCheck->setChecked(false);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmDecNom::sumEdit_LostFocus() {
  // A non-numeric amount warns and takes the focus back to the box.
  if (vb::IsNumeric(sumEdit->text())) return;
  Avertir(QStringLiteral("Veuillez saisir un nombre, comme montant total des salaires annuels SVP !"));
  registres::rendreFocus(sumEdit);
}

void frmDecNom::cmdDelete_Click() {
  try {
    platform::Recordset& rs = common::Principal()->rs_EntDac;
    dac::DeclarationDac d;
    // Without a current header, nothing is asked and nothing is deleted.
    if (!enteteCourant(&d)) return;
    if (platform::MsgBox(QStringLiteral("Confirmez la suppression entête DAC ? "), platform::Buttons::OkCancel,
                         platform::Icon::None, QStringLiteral("Confirmation")) != platform::Answer::Ok)
      return;
    // The same rule is checked first, to show its refusal, and then passed to SupprimerCourante
    // with the delete.
    const platform::WriteRule sansLignes = dac::regleSansLignes(d);
    if (const QString refus = sansLignes(common::Principal()->cnx); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    // Remembered before the delete to choose the row that becomes current afterwards. With five
    // rows, deleting row 2 makes the former row 3 current at position 2. Deleting row 5 gives
    // min(5, 4) = 4, the new last row.
    const int position = rs.absolutePosition();
    registres::SupprimerCourante(common::Principal()->cnx, rs, {sansLignes});
    // Once the last header is gone, the commands are disabled and the boxes are cleared.
    if (rs.empty()) {
      activerCommandes(false);
      afficherCalculs();
      return;
    }
    // The commands must not act on the deleted row: the next one (or the
    // new last one) becomes current.
    rs.setAbsolutePosition(std::min(position, rs.recordCount()));
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// Keeps the current header in ent_emp (the employer as stored), ent_Periode and TypeDac. It then
// opens the lines window on the query for that order. The button opens it modal with cmdend
// disabled, while a double click opens it modeless.
void frmDecNom::ouvrirLignes(dac::OrdreChamps ordre, bool modal) {
  common::Programme* m = common::Principal();
  dac::DeclarationDac d;
  QString stocke;
  if (!enteteCourant(&d, &stocke)) return;
  ent_emp = stocke;
  ent_Periode = d.periode;
  TypeDac = d.type;
  auto* lignes = m->obtenir<frmlndac>(QStringLiteral("frmlndac"));
  if (ordre == dac::OrdreChamps::Bouton) lignes->cmdend->setEnabled(false);
  lignes->ouvrir(d, dac::requeteLignes(d, ordre));
  common::Montrer(lignes, modal);
}

void frmDecNom::cmddetail_Click() {
  try {
    ouvrirLignes(dac::OrdreChamps::Bouton, true);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmDecNom::DataGrid1_DblClick() {
  try {
    common::Programme* m = common::Principal();
    // A double click on an empty list closes any lines window still open.
    if (m->rs_EntDac.empty()) {
      if (platform::Form* lignes = m->fenetre(QStringLiteral("frmlndac"))) lignes->unload();
      return;
    }
    ouvrirLignes(dac::OrdreChamps::DoubleClic, false);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmDecNom::cmdmod_Click() {
  try {
    platform::Recordset& rs = common::Principal()->rs_EntDac;
    // Without a current row the change window is not opened.
    if (!rs.isOpen() || rs.absolutePosition() < 1) return;
    auto* f = common::Principal()->obtenir<frm_mod_Dec_Nom>(QStringLiteral("frm_mod_Dec_Nom"));
    // The header read again as the file holds it (the save compares against
    // it): when it cannot be read, or is gone, the window does not open.
    f->loadStep([&] {
      // The row is held before the boxes are filled, so the save compares against what was shown.
      f->tenir(rs);
      const QVariant assiette = rs.field(QStringLiteral("Assiette"));
      f->sumedit->setText(vb::isNull(assiette) ? QString()
                                               : vb::Format(assiette.toDouble(), QStringLiteral("## ### ### ###.00")));
      f->totaledit->setText(dac::texteLie(rs.field(QStringLiteral("Effectif_total"))));
    });
    // Shown modal: the header cannot move while it is being changed.
    platform::ui().showModal(f);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmDecNom::cmdexpor_Click() {
  try {
    platform::Recordset& rs = common::Principal()->rs_EntDac;
    dac::DemandeExport demande;
    // Exports the current header with its declared base and headcount. Unlike ouvrirLignes,
    // ent_emp here receives the trimmed employer.
    if (!enteteCourant(&demande.declaration)) return;
    demande.assiette = rs.field(QStringLiteral("Assiette"));
    demande.effectifTotal = rs.field(QStringLiteral("Effectif_total"));
    demande.cheminFige = chkChemin->isChecked();
    // A refused export leaves ent_emp and ent_Periode unchanged.
    if (dac::exporterDac(demande) == dac::IssueExport::Refusee) return;
    ent_emp = demande.declaration.employeur;
    ent_Periode = demande.declaration.periode;
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}
