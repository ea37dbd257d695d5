/*
 * Implements the lines window of one CI declaration over the shared Rs_LnCi held by the program
 * object. Ouvrir stores the declaration and its query and binds the grid. The search, the sort and
 * the reset each reopen Rs_LnCi through ci::OuvrirLignes with another query, then bind again
 * through Relier. A row change records the 1-based position that totaux later returns to. Adding
 * opens a modal window with emptied boxes, and changing opens one filled in its load step.
 * Closing, whichever way, recomputes the totals into the header row.
 */
#include "ci/frm_ln_ci.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ci/ci_widgets.h"
#include "ci/frm_add_ln_ci.h"
#include "ci/frm_modif_ln_ci.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/lines_window_controls.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace {
// Every handler reaches the shared recordsets and the connection through this one program object.
common::Programme& principal() { return *common::Principal(); }
}  // namespace

frmlnCi::frmlnCi(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmlnCi"));
  setWindowTitle(QStringLiteral("Modification et saisie des déclarations chômage intempérie"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedBorder();

  // The employer's name and address may each hold a line break: LabCot has
  // room for three lines, taken from the grid.
  auto* recherche =
      placer(new QGroupBox(QStringLiteral("Rechercher"), this), QStringLiteral("FrameRecherche"), 120, 60, 9180, 1380);
  placer(new QLabel(QStringLiteral("Numéro de salarié"), recherche), QString(), 120, 330, 1740, 255);
  // The three returned widgets are tied to the members in the order of their rectangles: number
  // box, search button, reset button.
  std::tie(num_salarieedit, Cmdchr, cmdend) = registres::creerRechercheLignes(
      recherche, {1920, 300, 1560, 315}, {3600, 300, 1300, 375}, {5000, 300, 1300, 375});
  LabCot = placer(new QLabel(recherche), QStringLiteral("LabCot"), 120, 705, 8940, 585);

  FrameLignes =
      placer(new QGroupBox(QStringLiteral("Ligne Das"), this), QStringLiteral("FrameLignes"), 120, 1500, 9180, 4470);
  DataGrid1 = placer(new platform::DataGrid(FrameLignes), QStringLiteral("DataGrid1"), 120, 300, 8940, 4050);

  auto* salarie =
      placer(new QGroupBox(QStringLiteral("Salarié"), this), QStringLiteral("FrameSalarie"), 120, 6030, 5400, 960);
  LabNom = placer(new QLabel(salarie), QStringLiteral("LabNom"), 120, 300, 5160, 255);
  LabPrenom = placer(new QLabel(salarie), QStringLiteral("LabPrenom"), 120, 600, 5160, 255);

  std::tie(cmdajt, cmdmod, cmdsup, cmdclose) = registres::creerCommandesLignes(
      this, {5700, 6060, 1700, 375}, {7560, 6060, 1700, 375}, {5700, 6520, 1700, 375}, {7560, 6520, 1700, 375});

  connect(Cmdchr, &QPushButton::clicked, this, &frmlnCi::Cmdchr_Click);
  // The reset button lists every line of the declaration again, which drops a search and a sort.
  connect(cmdend, &QPushButton::clicked, this, &frmlnCi::reinit);
  connect(DataGrid1, &platform::DataGrid::headClick, this, &frmlnCi::DataGrid1_HeadClick);
  connect(DataGrid1, &platform::DataGrid::rowColChange, this, &frmlnCi::DataGrid1_RowColChange);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &frmlnCi::cmdmod_Click);
  connect(cmdajt, &QPushButton::clicked, this, &frmlnCi::cmdajt_Click);
  connect(cmdmod, &QPushButton::clicked, this, &frmlnCi::cmdmod_Click);
  connect(cmdsup, &QPushButton::clicked, this, &frmlnCi::cmdsup_Click);
  connect(cmdclose, &QPushButton::clicked, this, platform::callback([this] { cmdclose_Click(); }));

  // Load step (the declaration comes with Ouvrir).
  setSizeTwips(9550, 7400);
  Centrer_Feuille(this);
}

// Rs_LnCi belongs to the program object and outlives this window, so the grid is detached from it
// first.
frmlnCi::~frmlnCi() { DataGrid1->setDataSource(nullptr); }

void frmlnCi::Ouvrir(const ci::DeclarationCi& declaration, const ci::RequeteLignes& requete) {
  common::Programme& m = principal();
  declaration_ = declaration;
  SQL = requete;
  // With position_ at 0, revenirSurLaLigne does nothing until a row change records a real
  // position.
  position_ = 0;
  LabNom->clear();
  LabPrenom->clear();
  LabCot->setText(ci::LibelleEmployeur(m.cnx, declaration.employeur).value_or(QString()));
  Relier();
  // Rs_LnCi is already open on the caller's query, so its emptiness decides the two buttons
  // without a new read.
  const bool lignes = !m.Rs_LnCi.empty();
  cmdmod->setEnabled(lignes);
  cmdsup->setEnabled(lignes);
}

void frmlnCi::ReferenceChangee(const QString& ancienne, const QString& nouvelle) {
  // The references are compared trimmed, so a padded stored value still matches; a notice for
  // another declaration is ignored.
  if (vb::Trim(declaration_.reference) != vb::Trim(ancienne)) return;
  declaration_.reference = nouvelle;
  // The stored query's first parameter takes the new reference, so a later sort, built from SQL,
  // runs on the moved declaration.
  if (!SQL.params.isEmpty()) SQL.params[0] = nouvelle;
  Relier();
}

void frmlnCi::DatesChantierChangees(const QString& reference, const QDate& arret, const QDate& reprise) {
  if (vb::Trim(declaration_.reference) != vb::Trim(reference)) return;
  // Only the stored dates change: the list is neither reopened nor bound again.
  declaration_.arret = arret;
  declaration_.reprise = reprise;
}

void frmlnCi::Relier() {
  DataGrid1->setDataSource(&principal().Rs_LnCi);
  DataGrid1->refresh();
  DataGrid1->setEnabled(true);
}

void frmlnCi::reinit() {
  ci::piege([this] { relireLignes(); });
}

// SQL becomes the full list query again, replacing a search query, so the next sort covers every
// line.
void frmlnCi::relireLignes() {
  common::Programme& m = principal();
  SQL = ci::RequeteListe(declaration_.reference);
  ci::OuvrirLignes(m.Rs_LnCi, m.cnx, SQL);
  // Relier runs only when the reopened list has lines.
  if (!m.Rs_LnCi.empty()) Relier();
}

void frmlnCi::Cmdchr_Click() {
  ci::piege([this] {
    common::Programme& m = principal();
    // The reset button becomes usable even when the search below does not run.
    cmdend->setEnabled(true);
    // A search needs lines to search in and a numeric text: for example "123" runs, while "12a" or
    // an empty box does nothing.
    if (m.Rs_LnCi.empty() || !vb::IsNumeric(num_salarieedit->text())) return;
    SQL = ci::RequeteRecherche(declaration_.reference, num_salarieedit->text());
    ci::OuvrirLignes(m.Rs_LnCi, m.cnx, SQL);
    Relier();
  });
}

void frmlnCi::DataGrid1_HeadClick(const QString& champ) {
  ci::piege([&] {
    common::Programme& m = principal();
    if (!m.Rs_LnCi.isOpen() || !m.Rs_LnCi.hasField(champ)) return;
    // The sort is built on the query in SQL but is not stored there, so each header click sorts
    // the list or search result afresh by one column; a closed list or an unknown column is
    // ignored.
    ci::OuvrirLignes(m.Rs_LnCi, m.cnx, ci::RequeteTriee(SQL, champ));
    Relier();
  });
}

void frmlnCi::DataGrid1_RowColChange() {
  ci::piege([this] {
    platform::Recordset& rs = principal().Rs_LnCi;
    if (!rs.isOpen()) return;
    const int position = rs.absolutePosition();
    // A position below 1 means no current row, and the title and the stored position are left as
    // they were.
    if (position < 1) return;
    changeSal();
    // For example, the third of twelve lines gives "Détail Ligne Das   :   3   sur  12".
    FrameLignes->setTitle(QStringLiteral("Détail Ligne Das   :   %1   sur  %2").arg(position).arg(rs.recordCount()));
    position_ = position;
  });
}

void frmlnCi::changeSal() {
  ci::piege([this] {
    common::Programme& m = principal();
    platform::Recordset& rs = m.Rs_LnCi;
    if (rs.empty() || rs.absolutePosition() < 1) return;
    const QVariant numero = rs.field(QStringLiteral("N_SecSoc"));
    // A line with a blank employee number, or whose employee cannot be read, leaves the labels
    // showing what they held before.
    if (vb::Trim(vb::textOr(numero)).isEmpty()) return;
    const auto s = ci::LireSalarie(m.cnx, numero.toString(), rs.field(QStringLiteral("Cpt_z")).toInt());
    if (!s) return;
    LabNom->setText(QStringLiteral("Nom      :") + s->nom);
    LabPrenom->setText(QStringLiteral("Prénom  : ") + s->prenom);
  });
}

void frmlnCi::totaux() {
  ci::piege([this] { stockerTotaux(); });
  // This runs outside piege, so the list returns to its line even when storing the totals failed.
  revenirSurLaLigne();
}

void frmlnCi::stockerTotaux() {
  common::Programme& m = principal();
  const ci::Totaux t = ci::CalculerTotaux(m.cnx, declaration_.reference);
  // st1 keeps the sum the computation found.
  st1 = t.somme;
  ci::EcrireTotaux(m.cnx, declaration_.reference, t);
  // The header rows are read again so that the header window shows the totals just written.
  m.rs_EntCi.readValuesAgain();
}

void frmlnCi::revenirSurLaLigne() {
  try {
    platform::Recordset& rs = principal().Rs_LnCi;
    // A std::exception thrown while repositioning is swallowed, so this last step never makes
    // totaux or the closing fail.
    if (rs.isOpen() && position_ >= 1 && !rs.empty()) rs.setAbsolutePosition(position_);
  } catch (const std::exception&) {
  }
}

void frmlnCi::cmdajt_Click() {
  ci::piege([this] {
    common::Programme& m = principal();
    // A window left from an earlier addition is unloaded, so each addition starts from a new one.
    if (platform::Form* ancienne = m.fenetre(QStringLiteral("frm_add_LnCi"))) ancienne->unload();
    auto* f = m.obtenir<frm_add_LnCi>(QStringLiteral("frm_add_LnCi"));
    f->Charger(this);
    // The amounts start at zero written in the locale's number format, and the hire date starts as
    // an empty mask.
    f->LblMontantIndemnise->setText(vb::localeNumberText(QStringLiteral("00000000.00")));
    f->TxtMtHoraire->setText(vb::localeNumberText(QStringLiteral("00000000.00")));
    f->MskDateEmbauche->setText(QStringLiteral("__/__/____"));
    f->afficherSalarie(QString(), QString(), QString());
    // Inserting is only possible when the employee recordset holds rows.
    f->cmdins->setEnabled(!m.rs_sal.empty());
    f->cpt = 1;
    f->clicins = false;
    platform::ui().showModal(f);
  });
}

void frmlnCi::cmdmod_Click() {
  ci::piege([this] {
    common::Programme& m = principal();
    platform::Recordset& rs = m.Rs_LnCi;
    // Nothing opens without a current line.
    if (!rs.isOpen() || rs.empty() || rs.absolutePosition() < 1) return;
    if (platform::Form* ancienne = m.fenetre(QStringLiteral("frm_modif_lnCi"))) ancienne->unload();
    auto* f = m.obtenir<frm_modif_lnCi>(QStringLiteral("frm_modif_lnCi"));
    // The line read again as the file holds it (the save compares against
    // it), and its employee: when one cannot be read, or is gone, the window
    // does not open.
    f->loadStep([&] { remplirModification(f, rs); });
    platform::ui().showModal(f);
  });
}

void frmlnCi::remplirModification(frm_modif_lnCi* f, platform::Recordset& rs) {
  common::Programme& m = principal();
  // The window takes hold of the line before the employee is checked, so the held row matches what
  // the save compares against.
  f->tenir(rs);
  const QString numero = vb::textOr(rs.field(QStringLiteral("N_SecSoc")));
  const auto s = ci::LireSalarie(m.cnx, numero, rs.field(QStringLiteral("Cpt_z")).toInt());
  // The thrown error stops the load step, and the window is not shown.
  if (!s)
    throw platform::VbError(
        platform::err::NoCurrentRecord,
        QStringLiteral("Le salarié %1 de cette ligne n'existe plus dans la table des salariés.").arg(vb::Trim(numero)));
  f->Charger(this);
  const auto remplir = [&rs](const char* champ, auto&& poser) {
    const QVariant v = rs.field(QString::fromLatin1(champ));
    // A null field leaves its box as it was.
    if (vb::isNull(v)) return;
    // A date field is written through FormatDate and any other value through CStr, so an hour
    // count of 39 shows as "39".
    poser(v.typeId() == QMetaType::QDate ? vb::FormatDate(v.toDate()) : vb::CStr(v));
  };
  remplir("date_arret", [f](const QString& t) { f->MskDateArret->setText(t); });
  remplir("date_reprise", [f](const QString& t) { f->MskDateReprise->setText(t); });
  remplir("date_embauche", [f](const QString& t) { f->MskDateEmbauche->setText(t); });
  remplir("Nb_heure", [f](const QString& t) { f->TxtNbHeure->setText(t); });
  remplir("Salaire_Horaire", [f](const QString& t) { f->TxtMtHoraire->setText(t); });
  remplir("Mt_Indemnise", [f](const QString& t) { f->LblMontantIndemnise->setText(t); });
  f->afficherSalarie(s->nom, s->prenom, vb::FormatDate(s->dateNaiss));
}

void frmlnCi::cmdsup_Click() {
  ci::piege([this] {
    platform::Recordset& rs = principal().Rs_LnCi;
    if (!rs.isOpen() || rs.empty() || rs.absolutePosition() < 1) return;
    if (platform::MsgBox(QStringLiteral("Confirmez la suppression de cette déclaration ?"), platform::Buttons::OkCancel,
                         platform::Icon::None, QStringLiteral("Suppression")) != platform::Answer::Ok)
      return;
    // The line is deleted only after the user answered OK.
    rs.deleteCurrent();
    if (rs.empty()) {
      cmdmod->setEnabled(false);
      cmdsup->setEnabled(false);
    }
    // The totals are recomputed before the current row is put right, and they first try to return
    // to the position stored before the deletion.
    totaux();
    // The line after the deleted one, or the last one, becomes current.
    if (!rs.empty() && rs.absolutePosition() < 1) rs.moveLast();
  });
}

void frmlnCi::cmdclose_Click() {
  // One click, one box: the first step that fails keeps the window open.
  closeAsked([this] {
    // The totals are read first: a file another copy holds stops the
    // closing before the list is opened again, and the list stays shown.
    ci::CalculerTotaux(principal().cnx, declaration_.reference);
    // Re-reading the list before storing the totals ends any search, so the window closes on every
    // line of the declaration.
    relireLignes();
    stockerTotaux();
    revenirSurLaLigne();
  });
}

// However the window closes, its declaration's totals are stored once more.
void frmlnCi::closingWork() {
  // The declaration is the one stored by Ouvrir, whichever header is selected meanwhile.
  stockerTotaux();
  revenirSurLaLigne();
}

// Detaching the grid on unload, as the destructor does, keeps it from pointing at Rs_LnCi once the
// window is gone.
void frmlnCi::onUnload() { DataGrid1->setDataSource(nullptr); }
