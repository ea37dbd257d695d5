/*
 * Edits the lines of one DAC declaration held in the program's shared rs_lndac recordset. ouvrir
 * stores the declaration in decl_, fills the employer label and opens the list through propres_,
 * which opens rs_lndac on this window's query and can take it back after another window reopened
 * it on other lines. Cmdchr, cmdajt, cmdmod and cmdsup call reprendre first, and the takenBack
 * callback rebinds the grid when the list is recovered on its own. totaux recomputes and writes
 * the header totals, re-reads rs_EntDac and restores the remembered row; it runs when another
 * declaration replaces this one, after each deletion, on closing and in closingWork.
 */
#include "dac/frmlndac.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "dac/frm_add_lndac.h"
#include "dac/frm_modif_lndac.h"
#include "dac/lignes_dac.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/lines_window_controls.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace {
// The list is not owned by this window: every access goes through the program's rs_lndac, which
// other windows also open.
platform::Recordset& lignesPartagees() { return common::Principal()->rs_lndac; }
}  // namespace

frmlndac::frmlndac(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmlndac"));
  setWindowTitle(QStringLiteral("Modification et saisie de la Déclaration nominatuve"));

  Frame1 = placer(new QGroupBox(QStringLiteral("Rechercher"), this), QStringLiteral("Frame1"), 120, 60, 9240, 840);
  // The rectangles are left, top, width and height in twips, the same as those given to placer.
  std::tie(num_salarieedit, Cmdchr, cmdend) =
      registres::creerRechercheLignes(Frame1, {120, 330, 2280, 315}, {2520, 300, 1320, 375}, {3960, 300, 1320, 375});
  // The employer's name and address may each hold a line break: LabCot has
  // room for three lines, taken from the grid.
  LabCot = placer(new QLabel(this), QStringLiteral("LabCot"), 120, 945, 9240, 585);

  Frame2 = placer(new QGroupBox(QStringLiteral("Ligne Dac"), this), QStringLiteral("Frame2"), 120, 1560, 9240, 3420);
  DataGrid1 = placer(new platform::DataGrid(Frame2), QStringLiteral("DataGrid1"), 120, 285, 9000, 3075);
  DataGrid1->setToolTip(QStringLiteral("Lignes de la DAC"));

  Frame5 = placer(new QGroupBox(QStringLiteral("Salarié"), this), QStringLiteral("Frame5"), 120, 5040, 9240, 1020);
  LabNom = placer(new QLabel(Frame5), QStringLiteral("LabNom"), 120, 285, 4440, 255);
  LabPrenom = placer(new QLabel(Frame5), QStringLiteral("LabPrenom"), 4680, 285, 4440, 255);
  LabCCP = placer(new QLabel(Frame5), QStringLiteral("LabCCP"), 120, 630, 4440, 255);
  LabBanque = placer(new QLabel(Frame5), QStringLiteral("LabBanque"), 4680, 630, 4440, 255);

  std::tie(cmdajt, cmdmod, cmdsup, cmdclose) = registres::creerCommandesLignes(
      this, {120, 6240, 1440, 375}, {1680, 6240, 1440, 375}, {3240, 6240, 1440, 375}, {7920, 6240, 1440, 375});

  connect(Cmdchr, &QPushButton::clicked, this, &frmlndac::Cmdchr_Click);
  // Errors from re-listing are shown in a box instead of leaving the slot.
  connect(cmdend, &QPushButton::clicked, this, [this] {
    try {
      reinit();
    } catch (const std::exception& e) {
      Affiche_Erreur(e);
    }
  });
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frmlndac::DataGrid1_HeadClick);
  connect(DataGrid1, &platform::DataGrid::rowColChange, this, &frmlndac::DataGrid1_RowColChange);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &frmlndac::cmdmod_Click);
  connect(cmdajt, &QPushButton::clicked, this, &frmlndac::cmdajt_Click);
  connect(cmdmod, &QPushButton::clicked, this, &frmlndac::cmdmod_Click);
  connect(cmdsup, &QPushButton::clicked, this, &frmlndac::cmdsup_Click);
  connect(cmdclose, &QPushButton::clicked, this, platform::callback([this] { cmdclose_Click(); }));

  // Another window opened rs_lndac on other lines: this window's own are
  // back at once, before the list is drawn, with their first line's employee.
  propres_.setTakenBack([this] {
    try {
      viderSalarie();
      lier();
      const bool lignes = !lignesPartagees().empty();
      cmdmod->setEnabled(lignes);
      cmdsup->setEnabled(lignes);
    } catch (const std::exception& e) {
      Affiche_Erreur(e);
    }
  });

  setFixedBorder();
  setSizeTwips(9550, 7480);
  Centrer_Feuille(this);
  // The employee labels stay empty until a row change shows an employee.
  viderSalarie();
}

// rs_lndac outlives this window, so the grid is detached from it here.
frmlndac::~frmlndac() { DataGrid1->setDataSource(nullptr); }

void frmlndac::viderSalarie() {
  LabNom->clear();
  LabPrenom->clear();
  LabCCP->clear();
  LabBanque->clear();
}

void frmlndac::ouvrir(const dac::DeclarationDac& d, const dac::Requete& requete) {
  common::Programme* m = common::Principal();
  // Opened again on another declaration: the one it showed gets its totals first.
  if (ouvert_ && !(d == decl_)) totaux();
  decl_ = d;
  ouvert_ = true;
  // The employer of the header.
  {
    platform::Recordset rs;
    // The stored num_emp is trimmed before comparison, so padding in the column does not prevent a
    // match.
    rs.open(QStringLiteral("select rais_soc, adresse from employeur where trim(num_emp) = ?"), m->cnx, {d.employeur});
    if (rs.empty()) {
      LabCot->clear();
    } else {
      rs.moveFirst();
      // Company name and address are joined by five spaces; when no employer matches, the label is
      // cleared.
      LabCot->setText(vb::textOr(rs.field(0)) + QStringLiteral("     ") + vb::textOr(rs.field(1)));
    }
  }
  // A type above 1 is titled complementary; 0 and 1 are both titled principal.
  Frame1->setTitle(QStringLiteral("Recherche    : ") + QStringLiteral(" Campagne     :   ") + d.periode +
                   QStringLiteral("     ") +
                   (d.type > 1 ? QStringLiteral("DAC Complémentaire") : QStringLiteral("DAC Principale")));
  viderSalarie();
  // SQL is kept so that a column sort can be built from the query currently shown (requeteTriee).
  SQL = requete;
  propres_.open(m->rs_lndac, SQL.sql, m->cnx, SQL.params);
  lier();
  // lier only enables; an empty list needs the buttons switched off here.
  if (m->rs_lndac.empty()) {
    cmdmod->setEnabled(false);
    cmdsup->setEnabled(false);
  }
}

// Never disables the buttons: callers that may leave an empty list do that themselves.
void frmlndac::lier() {
  DataGrid1->setDataSource(&lignesPartagees());
  DataGrid1->refresh();
  // A line shown can be modified and deleted (lines added to a declaration
  // that had none included).
  if (lignesPartagees().isOpen() && !lignesPartagees().empty()) {
    cmdmod->setEnabled(true);
    cmdsup->setEnabled(true);
  }
}

// Returns true when propres_ still held the list (takeBack false), since nothing changed. When the
// lines had to be recovered, a command aimed at the current row gets a warning and false; other
// commands continue. Example: cmdmod after another window reopened rs_lndac reloads this
// declaration's lines, warns, and opens no modification window.
bool frmlndac::reprendre(bool surLaLigne) {
  if (!propres_.takeBack()) return true;
  lier();
  const bool lignes = !lignesPartagees().empty();
  cmdmod->setEnabled(lignes);
  cmdsup->setEnabled(lignes);
  if (surLaLigne)
    Avertir(
        QStringLiteral("Une autre fenêtre avait ouvert d'autres lignes DAC dans la liste de cette déclaration : "
                       "ses propres lignes sont de nouveau affichées. Veuillez choisir la ligne à nouveau SVP."));
  return !surLaLigne;
}

void frmlndac::reinit() {
  SQL = dac::requeteLignes(decl_, dac::OrdreChamps::DoubleClic);
  platform::Recordset& rs = lignesPartagees();
  propres_.open(rs, SQL.sql, common::Principal()->cnx, SQL.params);
  // When the declaration has no lines, the grid is left bound as it was.
  if (!rs.empty()) lier();
}

// cmdend is enabled once a search is tried. The search is skipped when the list is closed or empty
// or the typed number is not numeric; the list then stays unchanged.
void frmlndac::Cmdchr_Click() {
  try {
    cmdend->setEnabled(true);
    reprendre(false);
    platform::Recordset& rs = lignesPartagees();
    if (!rs.isOpen() || rs.empty() || !vb::IsNumeric(num_salarieedit->text())) return;
    SQL = dac::requeteRecherche(decl_, num_salarieedit->text());
    propres_.open(rs, SQL.sql, common::Principal()->cnx, SQL.params);
    lier();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// No sort happens when requeteTriee returns nothing. SQL is not replaced by the sorted query, so
// each sort starts from the unsorted one.
void frmlndac::DataGrid1_HeadClick(const QString& champ) {
  try {
    const auto triee = dac::requeteTriee(SQL, champ);
    if (!triee) return;
    propres_.open(lignesPartagees(), triee->sql, common::Principal()->cnx, triee->params);
    lier();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// A position below 1 means there is no current row. The title shows position over count, for
// example "3   sur  12"; position_ is what totaux returns to.
void frmlndac::DataGrid1_RowColChange() {
  try {
    platform::Recordset& rs = lignesPartagees();
    if (!rs.isOpen() || rs.absolutePosition() < 1) return;
    changeSal();
    Frame2->setTitle(QStringLiteral("Détail Ligne Das   :   ") + QString::number(rs.absolutePosition()) +
                     QStringLiteral("   sur  ") + QString::number(rs.recordCount()));
    position_ = rs.absolutePosition();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmlndac::changeSal() {
  platform::Recordset& rs = lignesPartagees();
  if (!rs.isOpen() || rs.empty() || rs.absolutePosition() < 1) return;
  // The employee is found by the current line's NumSalarie together with its cpt_z; a blank number
  // skips the lookup.
  const QString num = vb::textOr(rs.field(QStringLiteral("NumSalarie")));
  if (vb::Trim(num).isEmpty()) return;
  platform::Recordset sal;
  sal.open(QStringLiteral("select nom, prenom, num_cpt_ccp, num_cpt_banc from salarie where num_salarie = ? and "
                          "cpt_z = ?"),
           common::Principal()->cnx, {num, rs.field(QStringLiteral("cpt_z"))});
  if (!sal.empty()) {
    sal.moveFirst();
    LabNom->setText(QStringLiteral("Nom        : ") + vb::textOr(sal.field(0)));
    LabPrenom->setText(QStringLiteral("Prénom   : ") + vb::textOr(sal.field(1)));
    LabCCP->setText(QStringLiteral("N° Compte CCP   : ") + vb::textOr(sal.field(2)));
    LabBanque->setText(QStringLiteral("N° Compte Banque   : ") + vb::textOr(sal.field(3)));
  }
  sal.close();
}

// reprendre's result is ignored because adding needs no selected line; the entry window is
// prepared with this window before being shown modally.
void frmlndac::cmdajt_Click() {
  try {
    reprendre(false);
    auto* f = common::Principal()->obtenir<frm_add_Lndac>(QStringLiteral("frm_add_Lndac"));
    f->preparer(this);
    f->cpt = 1;
    f->clicins = false;
    platform::ui().showModal(f);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmlndac::cmdmod_Click() {
  try {
    if (!reprendre(true)) return;
    platform::Recordset& rs = lignesPartagees();
    // Nothing to show without a current line.
    if (!rs.isOpen() || rs.empty() || rs.absolutePosition() < 1) return;
    auto* f = common::Principal()->obtenir<frm_modif_lndac>(QStringLiteral("frm_modif_lndac"));
    // The modification window receives the declaration, the current row and the employee's name
    // labels as they are currently displayed.
    f->remplir(decl_, rs, LabNom->text(), LabPrenom->text());
    platform::ui().showModal(f);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmlndac::cmdsup_Click() {
  try {
    if (!reprendre(true)) return;
    platform::Recordset& rs = lignesPartagees();
    if (!rs.isOpen() || rs.absolutePosition() < 1) return;
    if (platform::MsgBox(QStringLiteral("Confirmez la suppression de cette ligne DAC ?"), platform::Buttons::OkCancel,
                         platform::Icon::None, QStringLiteral("Suppression")) != platform::Answer::Ok)
      return;
    // After the row is removed, totaux recomputes the header from the database, so the stored
    // values match the remaining lines.
    rs.deleteCurrent();
    if (rs.empty()) {
      cmdmod->setEnabled(false);
      cmdsup->setEnabled(false);
    }
    totaux();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frmlndac::totaux() {
  common::Programme* m = common::Principal();
  const dac::TotauxDac t = dac::calculerTotaux(m->cnx, decl_);
  // st1 keeps the assiette of the freshly computed totals.
  st1 = t.assiette();
  dac::ecrireTotaux(m->cnx, decl_, t);
  // The header window shows the new values (its boxes follow the list).
  dac::relire(m->rs_EntDac);
  // Back on the remembered row; a position beyond the list is ignored.
  try {
    platform::Recordset& rs = m->rs_lndac;
    // The row is restored only while propres_ still holds rs_lndac and it is not at eof; an error
    // from setting the position is swallowed.
    if (propres_.ours() && !rs.eof()) rs.setAbsolutePosition(position_);
  } catch (const std::exception&) {
  }
}

void frmlndac::cmdclose_Click() {
  // One click, one box: the first step that fails keeps the window open.
  closeAsked([this] {
    // The totals are read first: a file another copy holds stops the
    // closing before the list is opened again, and the list stays shown.
    dac::calculerTotaux(common::Principal()->cnx, decl_);
    // Re-listing all lines before totaux leaves totaux restoring position_ within the full list.
    reinit();
    totaux();
  });
}

// However the window closes, its declaration's totals are stored once more.
void frmlndac::closingWork() {
  // ouvert_ is false when ouvrir never ran, so no totals are written for an empty declaration.
  if (ouvert_) totaux();
}

void frmlndac::onUnload() {
  // propres_ gives up rs_lndac before the grid is detached from it.
  propres_.release();
  DataGrid1->setDataSource(nullptr);
}
