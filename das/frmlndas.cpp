/*
 * Implements the window listing the lines of one DAS declaration in the program's shared rs_lndas
 * recordset. ouvrir stores the declaration, builds its line query into SQL/SQLParams and opens
 * rs_lndas through propres_, which records whether the recordset still holds this window's lines.
 * Every command that acts on lines first calls reprendre, which undoes a reopening made by another
 * window. Searches and sorts reopen the list on queries derived from SQL, and reinit goes back to
 * all lines. Deleting a line and closing recompute the totals, write them into the header row and
 * refresh the header window.
 */
#include "das/frmlndas.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "das/frm_add_lndas.h"
#include "das/frm_modif_lndas.h"
#include "das/frmentdas.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/lines_window_controls.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using registres::placer;

namespace {

// Runs an action and shows any std::exception through Affiche_Erreur, so a failing command ends in
// a message box instead of leaving the slot; other exception types are not caught.
template <typename F>
void piege(F action) {
  try {
    action();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

// Dereferenced without a check, so every use needs the main program object to exist.
common::Programme& programme() { return *common::Principal(); }

// How many rows the header samples in relierListe when it sizes the columns.
constexpr int kLignesMesurees = 40;

}  // namespace

// Builds the widgets at twip positions through placer and wires the buttons and grid signals;
// rs_lndas is not opened here but by ouvrir.
frmlndas::frmlndas(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmlndas"));
  setWindowTitle(QStringLiteral("Modification et saisie de la DAS"));

  // The employer's name and address may each hold a line break: LabCot has
  // room for three lines, taken from the grid.
  Frame1 = placer(new QGroupBox(QStringLiteral("Rechercher"), this), QStringLiteral("Frame1"), 120, 60, 9300, 1380);
  placer(new QLabel(QStringLiteral("Numéro de salarié"), Frame1), QStringLiteral("Label1"), 120, 330, 1560, 255);
  // The search row (number field, search and end-of-search buttons) comes from a shared helper,
  // like the four command buttons below.
  std::tie(num_salarieedit, Cmdchr, cmdend) =
      registres::creerRechercheLignes(Frame1, {1740, 285, 1800, 315}, {3660, 285, 1260, 375}, {5040, 285, 1260, 375});
  LabCot = placer(new QLabel(Frame1), QStringLiteral("LabCot"), 120, 705, 9060, 585);
  LabCot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Frame2 = placer(new QGroupBox(QStringLiteral("Ligne Das"), this), QStringLiteral("Frame2"), 120, 1500, 9300, 3420);
  DataGrid1 = placer(new platform::DataGrid(Frame2), QStringLiteral("DataGrid1"), 120, 285, 9060, 3075);
  DataGrid1->setToolTip(QStringLiteral("Lignes de la DAS"));

  Frame5 = placer(new QGroupBox(QStringLiteral("Salarié"), this), QStringLiteral("Frame5"), 120, 4980, 6420, 1500);
  LabNom = placer(new QLabel(Frame5), QStringLiteral("LabNom"), 120, 285, 6180, 255);
  LabPrenom = placer(new QLabel(Frame5), QStringLiteral("LabPrenom"), 120, 570, 6180, 255);
  LabCCP = placer(new QLabel(Frame5), QStringLiteral("LabCCP"), 120, 855, 6180, 255);
  LabBanque = placer(new QLabel(Frame5), QStringLiteral("LabBanque"), 120, 1140, 6180, 255);

  std::tie(cmdajt, cmdmod, cmdsup, cmdclose) = registres::creerCommandesLignes(
      this, {6720, 5040, 2700, 375}, {6720, 5460, 2700, 375}, {6720, 5880, 2700, 375}, {6720, 6300, 2700, 375});

  connect(Cmdchr, &QPushButton::clicked, this, platform::callback([this] { Cmdchr_Click(); }));
  connect(cmdend, &QPushButton::clicked, this, &frmlndas::cmdend_Click);
  connect(cmdajt, &QPushButton::clicked, this, &frmlndas::cmdajt_Click);
  connect(cmdmod, &QPushButton::clicked, this, &frmlndas::cmdmod_Click);
  connect(cmdsup, &QPushButton::clicked, this, &frmlndas::cmdsup_Click);
  connect(cmdclose, &QPushButton::clicked, this, platform::callback([this] { cmdclose_Click(); }));
  // Header click sorts, row change shows the line's employee and position, and double-click opens
  // the modification.
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frmlndas::DataGrid1_HeadClick);
  connect(DataGrid1, &platform::DataGrid::rowColChange, this, &frmlndas::DataGrid1_RowColChange);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &frmlndas::DataGrid1_DblClick);

  // Another window opened rs_lndas on other lines: this window's own are
  // back at once, before the list is drawn, with their first line's employee.
  propres_.setTakenBack([this] {
    // The callback runs outside any command, so it needs its own piege to turn a failure into a
    // message box.
    piege([this] {
      // The labels are cleared because they showed an employee from the other window's lines.
      for (QLabel* l : {LabNom, LabPrenom, LabCCP, LabBanque}) l->clear();
      relierListe();
      activerCommandes(!lignes().empty());
    });
  });

  // Load step: size and place; the list itself is opened by ouvrir.
  setFixedBorder();
  setSizeTwips(9550, 7400);
  Centrer_Feuille(this);
}

// The grid points at rs_lndas, which belongs to the program object, so the binding is cut before
// the grid goes.
frmlndas::~frmlndas() { DataGrid1->setDataSource(nullptr); }

// Every list operation works on the program's shared recordset; propres_ tells whether its current
// content is this window's.
platform::Recordset& frmlndas::lignes() const { return programme().rs_lndas; }

// A new declaration starts with no remembered line and no search, so position_ is reset and "end
// search" is disabled.
void frmlndas::ouvrir(const das::Declaration& d) {
  decl_ = d;
  position_ = 0;
  cmdend->setEnabled(false);
  const das::Requete r = das::requeteLignes(d);
  // The query is kept so that rouvrir, sorting and reprendre can start from it again.
  SQL = r.sql;
  SQLParams = r.params;
  propres_.open(lignes(), SQL, programme().cnx, SQLParams);
  relierListe();
  activerCommandes(!lignes().empty());
  afficherDeclaration();
  for (QLabel* l : {LabNom, LabPrenom, LabCCP, LabBanque}) l->clear();
}

// The employer's name and address are joined by five spaces, and an unknown employer leaves LabCot
// empty. A type above 1 is shown as complementary, so type 2 gives "DAS Complémentaire" and type 1
// gives "DAS Principale".
void frmlndas::afficherDeclaration() {
  const auto e = das::chercherEmployeur(programme().cnx, decl_.num_emp);
  LabCot->setText(e ? e->rais_soc + QStringLiteral("     ") + e->adresse : QString());
  Frame1->setTitle(QStringLiteral("Recherche    : ") + QStringLiteral(" Campagne     :   ") +
                   QString::number(decl_.annee) + QStringLiteral("     ") +
                   (decl_.type > 1 ? QStringLiteral("DAS Complémentaire") : QStringLiteral("DAS Principale")));
}

// Acts only when this window shows the renumbered declaration. For example, with ancien 2 and
// nouveau 3, a window on type 2 switches to type 3, redraws its title and reloads all lines with
// the new type's query.
void frmlndas::renumeroter(int ancien, int nouveau) {
  if (decl_.type != ancien) return;
  decl_.type = nouveau;
  piege([this] {
    afficherDeclaration();
    reinit();
  });
}

// Rebinding is needed after each reopening so that the grid reads the new rows.
void frmlndas::relierListe() {
  DataGrid1->setDataSource(&lignes());
  DataGrid1->refresh();
  // Widths from the first rows only: a list may hold many thousands.
  DataGrid1->horizontalHeader()->setResizeContentsPrecision(kLignesMesurees);
  DataGrid1->resizeColumnsToContents();
}

// Only "Modifier" and "Supprimer" depend on lines existing; adding and closing stay available.
void frmlndas::activerCommandes(bool actives) {
  cmdmod->setEnabled(actives);
  cmdsup->setEnabled(actives);
}

// Opens the list without storing the query. DataGrid1_HeadClick relies on this: a sorted query is
// never kept, so the next sort starts again from the search or the full list.
void frmlndas::ouvrirListe(const das::Requete& r) {
  propres_.open(lignes(), r.sql, programme().cnx, r.params);
  relierListe();
}

// Neither rebinds the grid nor changes the buttons; the caller must do both.
void frmlndas::rouvrir() { propres_.open(lignes(), SQL, programme().cnx, SQLParams); }

// Returns true when propres_ still holds this window's lines. Otherwise it reopens and redraws
// them. A command aimed at a selected line then gets false, with a warning, because the line the
// user chose is gone; any other command gets true and goes on.
bool frmlndas::reprendre(bool surLaLigne) {
  if (!propres_.takeBack()) return true;
  relierListe();
  activerCommandes(!lignes().empty());
  if (surLaLigne)
    Avertir(
        QStringLiteral("Une autre fenêtre avait ouvert d'autres lignes DAS dans la liste de cette déclaration : "
                       "ses propres lignes sont de nouveau affichées. Veuillez choisir la ligne à nouveau SVP."));
  return !surLaLigne;
}

void frmlndas::totaux() {
  piege([this] { stockerTotaux(); });
}

// The order matters. The totals are computed and written to the header, then rs_EntDas reads its
// values again so the header window shows them, and only then is the grid moved back to the
// remembered line.
void frmlndas::stockerTotaux() {
  common::Programme& m = programme();
  const das::Totaux t = das::calculerTotaux(m.cnx, decl_);
  st1 = t.somme;
  das::ecrireTotaux(m.cnx, decl_, t);
  m.rs_EntDas.readValuesAgain();
  if (auto* entetes = qobject_cast<frmentdas*>(m.fenetre(QStringLiteral("frmentdas"))))
    entetes->afficherTotaux(frmentdas::FormatTotaux::ParDefaut);
  // Back on the line last selected; a position that no longer exists is left alone.
  platform::Recordset& rs = lignes();
  try {
    // The cursor is restored only when rs_lndas still holds this window's lines and a row change
    // was seen (position_ of 1 or more). A position past the end of the reopened list throws, and
    // the exception is swallowed.
    if (propres_.ours() && !rs.eof() && position_ >= 1) rs.setAbsolutePosition(position_);
  } catch (const std::exception&) {
  }
}

// Unlike ouvrir, this leaves the buttons as they are and rebinds the grid only when the list has
// lines.
void frmlndas::reinit() {
  const das::Requete r = das::requeteLignes(decl_);
  SQL = r.sql;
  SQLParams = r.params;
  propres_.open(lignes(), SQL, programme().cnx, SQLParams);
  if (!lignes().empty()) relierListe();
}

// Fills the labels only when there is a current row with a non-blank employee number and that
// employee is found by number and cpt_z. In every other case the labels keep their previous text.
void frmlndas::changeSal() {
  platform::Recordset& rs = lignes();
  if (!rs.isOpen() || rs.empty() || rs.absolutePosition() < 1) return;
  const QVariant numero = rs.field(QStringLiteral("num_salarie"));
  if (vb::isNull(numero) || vb::Trim(numero.toString()).isEmpty()) return;
  const auto s = das::chercherSalarie(programme().cnx, numero.toString(), rs.field(QStringLiteral("cpt_z")).toInt());
  if (!s) return;
  LabNom->setText(QStringLiteral("Nom      :") + s->nom);
  LabPrenom->setText(QStringLiteral("Prénom  : ") + s->prenom);
  LabCCP->setText(QStringLiteral("N° Compte CCP   : ") + vb::textOr(s->num_cpt_ccp));
  LabBanque->setText(QStringLiteral("N° Compte Banque   : ") + vb::textOr(s->num_cpt_banc));
}

// "End search" is enabled at once, even when the search does not run. The search runs only on an
// open, non-empty list with a numeric number. Its query is stored, so sorts and reopenings keep
// the search until cmdend_Click.
void frmlndas::Cmdchr_Click() {
  cmdend->setEnabled(true);
  piege([this] {
    // No line was aimed at, so the search proceeds even after the lines are taken back.
    reprendre(false);
    platform::Recordset& rs = lignes();
    if (!rs.isOpen() || rs.empty() || !vb::IsNumeric(num_salarieedit->text())) return;
    const das::Requete r = das::requeteRecherche(decl_, num_salarieedit->text());
    SQL = r.sql;
    SQLParams = r.params;
    ouvrirListe(r);
  });
}

void frmlndas::cmdend_Click() {
  piege([this] { reinit(); });
}

void frmlndas::DataGrid1_HeadClick(const QString& champ) {
  piege([this, &champ] {
    // Each sort starts from the list's query: a search stays, the last sort alone applies.
    if (const auto r = das::requeteTriee({SQL, SQLParams}, champ)) ouvrirListe(*r);
  });
}

// position_ is remembered here so that stockerTotaux can return to this line after the list is
// reopened. The title reads, for example, "3 sur 12" for the third of twelve rows.
void frmlndas::DataGrid1_RowColChange() {
  piege([this] {
    platform::Recordset& rs = lignes();
    if (!rs.isOpen() || rs.absolutePosition() < 1) return;
    changeSal();
    const int position = rs.absolutePosition();
    Frame2->setTitle(QStringLiteral("Détail Ligne Das   :   ") + QLatin1Char(' ') + QString::number(position) +
                     QStringLiteral("   sur  ") + QLatin1Char(' ') + QString::number(rs.recordCount()));
    position_ = position;
  });
}

// The add window is given this window and is told whether rs_sal holds any employees before it is
// shown modally.
void frmlndas::cmdajt_Click() {
  piege([this] {
    reprendre(false);
    common::Programme& m = programme();
    auto* f = m.obtenir<frm_add_lndas>(QStringLiteral("frm_add_lndas"));
    f->setLignes(this);
    f->preparer(!m.rs_sal.empty());
    platform::ui().showModal(f);
  });
}

// Stops when reprendre reports that the selected line was lost. Otherwise the modification window
// is filled from the current row of rs_lndas.
void frmlndas::cmdmod_Click() {
  piege([this] {
    if (!reprendre(true)) return;
    common::Programme& m = programme();
    auto* f = m.obtenir<frm_modif_lndas>(QStringLiteral("frm_modif_lndas"));
    f->setLignes(this);
    f->remplir(lignes());
    platform::ui().showModal(f);
  });
}

void frmlndas::DataGrid1_DblClick() {
  piege([this] {
    platform::Recordset& rs = lignes();
    // A double-click on a closed or empty list does nothing.
    if (rs.isOpen() && !rs.empty()) cmdmod_Click();
  });
}

// Deletes the current row after confirmation. The commands are disabled once the last line is
// gone, and totaux recomputes the totals with its own error box.
void frmlndas::cmdsup_Click() {
  piege([this] {
    if (!reprendre(true)) return;
    if (platform::MsgBox(QStringLiteral("Confirmez la suppression de cette ligne DAS ?"), Buttons::OkCancel, Icon::None,
                         QStringLiteral("Suppression")) != Answer::Ok)
      return;
    platform::Recordset& rs = lignes();
    rs.deleteCurrent();
    if (rs.empty()) activerCommandes(false);
    totaux();
  });
}

void frmlndas::cmdclose_Click() {
  // One click, one box: the first step that fails keeps the window open.
  closeAsked([this] {
    // The totals are read first: a file another copy holds stops the
    // closing before the list is opened again, and the list stays shown.
    das::calculerTotaux(programme().cnx, decl_);
    // Shows all lines again before the totals are stored, so that the list left behind is not a
    // search or a sort.
    reinit();
    stockerTotaux();
  });
}

// However the window closes, its declaration's totals are stored once more.
void frmlndas::closingWork() { stockerTotaux(); }

// Releases propres_ and unbinds the grid when the window is unloaded.
void frmlndas::onUnload() {
  propres_.release();
  DataGrid1->setDataSource(nullptr);
}
