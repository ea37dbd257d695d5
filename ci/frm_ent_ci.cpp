/*
 * Builds the MDI window that lists CI declaration headers from the shared rs_EntCi recordset and
 * enters new ones. The upper frame collects a header. cmdajt_Click checks it with ci::Verif_entete
 * and confirms the employer is in rs_emp. It reads every value before adding the header through
 * ci::AjouterEntete, then requeries. The grid shows rs_EntCi with the columns of kColonnes. The
 * command frame (lines, modify, delete, export) is enabled only after a grid row is touched or a
 * header is added. The totals boxes follow the recordset's current row through its signals. The
 * menu action wTraitCi is disabled while the window exists and enabled again by onUnload.
 */
#include "ci/frm_ent_ci.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ci/ci_export.h"
#include "ci/ci_store.h"
#include "ci/ci_widgets.h"
#include "ci/frm_ln_ci.h"
#include "ci/frm_mod_entci.h"
#include "common/main1.h"
#include "common/programme.h"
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

// Shortcut to the shared program state that holds the connection and the recordsets.
common::Programme& principal() { return *common::Principal(); }

// The grid's designed columns, in order: caption, bound field and picture.
const struct {
  // Header caption, read as UTF-8 because several carry accents.
  const char* legende;
  // Recordset field name looked up by fieldIndex; a field the recordset lacks is skipped.
  const char* champ;
  // Display picture, or nullptr to keep the grid's own format for that column.
  const char* image;
  int largeur;  // twips
} kColonnes[] = {
    {"Identifiant", "n_identifiant", nullptr, 2040},
    {"N° SS", "n_employeur", nullptr, 1200},
    {"D.Arrêt", "date_arret", nullptr, 1200},
    {"D.Reprise", "date_reprise", nullptr, 1200},
    {"Effectif", "Effect_mis_arret", nullptr, 900},
    // An amount of twelve digits and an agency name of thirty characters whole.
    {"Montant", "Montant_indemnise", "#,##0.00", 1800},
    {"Charge 26 %", "ChargePat", "#,##0.00", 1800},
    {"Charge 12.21 %", "ChargeCp", "#,##0.00", 1800},
    {"Charge 0.375 %", "ChargeCi", "#,##0.00", 1800},
    {"total_calc", "total_calc", "#,##0", 1050},
    {"sum_calc", "sum_calc", "#,##0.00", 1800},
    {"N° Compte", "NCompteBnq", nullptr, 2400},
    {"Agence bancaire", "LibAgBnq", nullptr, 3000},
    {"N° Télephone", "Telephone", nullptr, 1350},
    {"Heures trv / semaine", "HTS", nullptr, 1800},
};

// The unfilled picture of a date box, restored by ViderSaisie.
const QString kDateVide = QStringLiteral("__/__/____");

}  // namespace

FrmEntCi::FrmEntCi(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("FrmEntCi"));
  setWindowTitle(QStringLiteral("Déclaration arrêt de chantier(s)"));
  setMdiChild(true);
  setFixedBorder();
  common::Programme& m = principal();

  // Entry frame: two columns of captions and boxes, drawn for the captions
  // to show whole at the interface font.
  FrameSaisie = placer(
      new QGroupBox(QStringLiteral("Veuillez introduire le numéro employeur et l'identifiant du dossier CI"), this),
      QStringLiteral("FrameSaisie"), 60, 30, 8940, 2820);
  QGroupBox* f = FrameSaisie;
  // In each column, captions sit at x 120 or 4020 and boxes at 2400 or 6840, 1440 wide. Rows start
  // at y 300, 360 twips apart; for example, row 3 is at 300 + 3 × 360 = 1380.
  const ci::Rangees g{f, 120, 2400, 1440, 300, 360};   // left column
  const ci::Rangees d{f, 4020, 6840, 1440, 300, 360};  // right column
  g.legende(QStringLiteral("N° Employeur :"), 0);
  cmbemp = g.boite(new QComboBox(f), QStringLiteral("cmbemp"), 0);
  d.legende(QStringLiteral("Référence :"), 0);
  // The reference box has no mask and holds up to 18 characters, in a 1950-wide box rather than
  // the column width.
  MskReference =
      ci::boiteMasquee(f, QStringLiteral("MskReference"), QString(), QLatin1Char(' '), 18, d.boites, d.y(0), 1950, 300);
  g.legende(QStringLiteral("Date Arrêt :"), 1);
  MskDateArret = g.date(QStringLiteral("MskDateArret"), 1);
  d.legende(QStringLiteral("Date Reprise :"), 1);
  MskDateReprise = d.date(QStringLiteral("MskDateReprise"), 1);
  g.legende(QStringLiteral("Nombre Salariés :"), 2);
  // A five-position box with blank prompts; ViderSaisie resets it to "00000".
  total_salEdit = ci::boiteMasquee(f, QStringLiteral("total_salEdit"), QStringLiteral("99999"), QLatin1Char(' '), 5,
                                   g.boites, g.y(2), g.largeur, 300);
  d.legende(QStringLiteral("H.Semaine :"), 2);
  CmbHS = d.boite(new QComboBox(f), QStringLiteral("CmbHS"), 2, 0, 900);
  // Only three weekly-hour choices are offered; none is selected until the user picks one.
  CmbHS->addItems({QStringLiteral("40"), QStringLiteral("44"), QStringLiteral("48")});
  g.legende(QStringLiteral("Montant  des indemnités :"), 3);
  sumEdit = g.montant(QStringLiteral("sumEdit"), 3);
  d.legende(QStringLiteral("Charges VELMORANT 12.21 % :"), 3);
  SS1221 = d.montant(QStringLiteral("SS1221"), 3);
  g.legende(QStringLiteral("Charges SS 26 % :"), 4);
  SS26 = g.montant(QStringLiteral("SS26"), 4);
  d.legende(QStringLiteral("Charges VELMORANT 0.375 % :"), 4);
  SS0375 = d.montant(QStringLiteral("SS0375"), 4);
  g.legende(QStringLiteral("Banque"), 5, 780);
  // The bank combo sits at x 960, 900 wide, after the 780-wide caption. The LibBnq label follows
  // at x 1950.
  CmbBnq = g.boite(new QComboBox(f), QStringLiteral("CmbBnq"), 5, 960, 900);
  // Shows the chosen bank's abbreviation, as filled by CmbBnq_Click.
  LibBnq = placer(new QLabel(QStringLiteral("---"), f), QStringLiteral("LibBnq"), 1950, g.y(5) + 30, 1950, 255);
  d.legende(QStringLiteral("Agence"), 5, 780);
  // The agency code box is placed by hand at 4860 so the agency name box fits from 5700 on the
  // same row.
  MskAgbnq = ci::boiteMasquee(f, QStringLiteral("MskAgbnq"), QStringLiteral("#####"), QLatin1Char('_'), 5, 4860, d.y(5),
                              780, 300);
  txtAgBnq = d.boite(new QLineEdit(f), QStringLiteral("txtAgBnq"), 5, 5700, 3090);
  g.legende(QStringLiteral("N° de compte bancaire"), 6);
  // Twenty '#' positions with '_' prompts, matching the 20 '_' that ViderSaisie restores.
  MskNCompteBnq = ci::boiteMasquee(f, QStringLiteral("MskNCompteBnq"), QString(20, QLatin1Char('#')), QLatin1Char('_'),
                                   20, g.boites, g.y(6), 2250, 300);
  registres::placer(new QLabel(QStringLiteral("Téléphone :"), f), QString(), 5460, d.y(6) + 30, 1200, 255);
  TxtTelephone = d.boite(new QLineEdit(f), QStringLiteral("TxtTelephone"), 6, 0, 1950);
  // The phone is not typed: cmbemp_Click fills it from the chosen employer's record.
  TxtTelephone->setEnabled(false);

  // Beside the entry frame, under it.
  cmdajt =
      placer(new QPushButton(QStringLiteral("Ajouter Entête"), this), QStringLiteral("cmdajt"), 5700, 2880, 1620, 360);
  Command1 =
      placer(new QPushButton(QStringLiteral("&Fermer"), this), QStringLiteral("Command1"), 7380, 2880, 1620, 360);

  // List.
  auto* liste = placer(new QGroupBox(QStringLiteral("Détail Lignes CI :"), this), QStringLiteral("FrameListe"), 60,
                       3300, 8940, 1950);
  DataGrid1 = placer(new platform::DataGrid(liste), QStringLiteral("DataGrid1"), 120, 300, 8700, 1200);
  placer(new QLabel(QStringLiteral("Cumul Salaires :"), liste), QString(), 120, 1590, 1500, 255);
  calcsumEdit = placer(new QLineEdit(liste), QStringLiteral("calcsumEdit"), 1680, 1560, 1950, 300);
  placer(new QLabel(QStringLiteral("Nombre Salariés :"), liste), QString(), 3840, 1590, 1620, 255);
  calcsalEdit = placer(new QLineEdit(liste), QStringLiteral("calcsalEdit"), 5520, 1560, 1050, 300);
  // The two totals boxes only display what afficherTotaux writes.
  for (QLineEdit* b : {calcsumEdit, calcsalEdit}) {
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
  }

  // Commands.
  FrameCommandes = placer(new QGroupBox(this), QStringLiteral("FrameCommandes"), 60, 5295, 8940, 1005);
  QGroupBox* c = FrameCommandes;
  cmddetail = placer(new QPushButton(QStringLiteral("Saisie et Modification Lignes"), c), QStringLiteral("cmddetail"),
                     120, 150, 2880, 375);
  cmdmod =
      placer(new QPushButton(QStringLiteral("Modifier Entête"), c), QStringLiteral("cmdmod"), 3060, 150, 1860, 375);
  cmdDelete =
      placer(new QPushButton(QStringLiteral("Supprimer Entête"), c), QStringLiteral("cmdDelete"), 4980, 150, 1920, 375);
  cmdexpor =
      placer(new QPushButton(QStringLiteral("Exporter Fichier"), c), QStringLiteral("cmdexpor"), 6960, 150, 1860, 375);
  chkChemin = placer(new QCheckBox(QStringLiteral("Figer le Chemin d'Exportation"), c), QStringLiteral("chkChemin"),
                     5700, 600, 3120, 300);

  // Load step.
  FrameCommandes->setEnabled(false);
  // The grid binds to the shared rs_EntCi; the destructor unbinds it.
  DataGrid1->setDataSource(&m.rs_EntCi);
  DataGrid1->refresh();
  // The columns are set up after the refresh, once the grid's model exists for the open recordset.
  AppliquerColonnes();
  afficherTotaux();
  setSizeTwips(9190, 6800);
  Centrer_Feuille(this);
  MskDateArret->setText(kDateVide);
  MskDateReprise->setText(kDateVide);
  CmbHS->setCurrentIndex(-1);
  // Lists that cannot be read: the window does not open (one box).
  loadStep([&] {
    CmbBnq->clear();
    // An empty rs_Banque leaves the bank list blank and its cursor untouched.
    if (!m.rs_Banque.empty()) {
      common::RemplirListe(CmbBnq, m.rs_Banque, QStringLiteral("Code"));
      m.rs_Banque.moveFirst();
    }
    CmbBnq->setCurrentIndex(-1);
    common::RemplirListe(cmbemp, m.rs_emp, QStringLiteral("num_emp"));
    cmbemp->setCurrentIndex(-1);
    // With no header there is no declaration to open, so the lines command is off.
    if (m.rs_EntCi.empty()) cmddetail->setEnabled(false);
  });
  // wTraitCi stays disabled for the life of this window; onUnload enables it again.
  if (QAction* item = m.item(QStringLiteral("wTraitCi"))) item->setEnabled(false);

  // The lists are filled: their choices from now on are the user's.
  connect(cmbemp, &QComboBox::currentIndexChanged, this, &FrmEntCi::cmbemp_Click);
  connect(CmbBnq, &QComboBox::currentIndexChanged, this, &FrmEntCi::CmbBnq_Click);
  ci::surSortie(MskAgbnq, [this] {
    // A '_' left in the agency box means fewer than five digits were typed. The warning then
    // returns the focus to the box.
    if (!MskAgbnq->Text().contains(QLatin1Char('_'))) return;
    Avertir(QStringLiteral("Le code agence bancaire doit être sur 5 positions, compléter par des 0 à gauche SVP"));
    registres::rendreFocus(MskAgbnq);
  });
  ci::selectionnerSurEntree(MskReference);
  ci::selectionnerSurEntree(total_salEdit);
  // Each charge box is paired with its rate and its kind of warning.
  const struct {
    platform::AmountBox* boite;
    double taux;
    ci::BoiteMontant genre;
  } charges[] = {{SS26, ci::kTauxChargePat, ci::BoiteMontant::Charge26},
                 {SS1221, ci::kTauxChargeCp, ci::BoiteMontant::Charge1221},
                 {SS0375, ci::kTauxChargeCi, ci::BoiteMontant::Charge0375}};
  for (const auto& ch : charges) {
    platform::AmountBox* b = ch.boite;
    const double taux = ch.taux;
    // On every focus gain the box's text is replaced by the charge proposed from the current
    // indemnity amount at its rate.
    registres::surPriseFocus(b, [this, b, taux] { b->setText(ci::PropositionCharge(sumEdit->text(), taux)); });
    const ci::BoiteMontant genre = ch.genre;
    // b and genre are captured by value, so each box's handler keeps its own kind.
    ci::surSortie(b, [b, genre] {
      if (const QString a = ci::AvertissementMontant(genre, b->text()); !a.isEmpty()) Avertir(a);
    });
  }
  // The indemnity amount gets the same warning check on leaving, under its own kind.
  ci::surSortie(sumEdit, [this] {
    if (const QString a = ci::AvertissementMontant(ci::BoiteMontant::Somme, sumEdit->text()); !a.isEmpty()) Avertir(a);
  });
  connect(cmdajt, &QPushButton::clicked, this, platform::callback([this] { cmdajt_Click(); }));
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(cmdDelete, &QPushButton::clicked, this, &FrmEntCi::cmdDelete_Click);
  // The button opens the lines window modally and a grid double-click opens it modelessly; each
  // also uses its own column order.
  connect(cmddetail, &QPushButton::clicked, this, platform::callback([this] { OuvrirLignes(true); }));
  connect(DataGrid1, &platform::DataGrid::dblClick, this, platform::callback([this] { OuvrirLignes(false); }));
  connect(cmdmod, &QPushButton::clicked, this, &FrmEntCi::cmdmod_Click);
  connect(cmdexpor, &QPushButton::clicked, this, platform::callback([this] { cmdexpor_Click(); }));
  // A row change, or a click on another cell of the same row, as the old
  // grid reported both.
  connect(DataGrid1, &platform::DataGrid::rowColChange, this,
          platform::callback([this] { FrameCommandes->setEnabled(true); }));
  // Either signal is enough to enable the commands.
  connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          platform::callback([this] { FrameCommandes->setEnabled(true); }));
  // Each reset of the grid's model reruns the column setup, so captions, pictures, widths and
  // order hold for the new rows.
  connect(DataGrid1->model(), &QAbstractItemModel::modelReset, this,
          platform::callback([this] { AppliquerColonnes(); }));
  // A move or a row change shows the new current header's totals; a reset refreshes or clears
  // them.
  for (auto signal : {&platform::Recordset::currentChanged, &platform::Recordset::rowChanged})
    connect(&m.rs_EntCi, signal, this, platform::callback([this] { afficherTotaux(); }));
  connect(&m.rs_EntCi, &platform::Recordset::reset, this, platform::callback([this] { afficherTotaux(); }));
}

// The grid stops referring to the shared recordset before the window goes.
FrmEntCi::~FrmEntCi() { DataGrid1->setDataSource(nullptr); }

void FrmEntCi::onUnload() {
  // This enables again the action the constructor disabled.
  if (common::Programme* m = common::Principal())
    if (QAction* item = m->item(QStringLiteral("wTraitCi"))) item->setEnabled(true);
}

// Only the designed columns show, in their order, under their captions.
void FrmEntCi::AppliquerColonnes() {
  // Nothing is set up until the grid has an open data source.
  platform::Recordset* rs = DataGrid1->dataSource();
  if (!rs || !rs->isOpen()) return;
  QHeaderView* entete = DataGrid1->horizontalHeader();
  int place = 0;
  for (const auto& c : kColonnes) {
    const int logique = rs->fieldIndex(QString::fromLatin1(c.champ));
    // A missing field takes no visual place, so the later columns still pack from the left.
    if (logique < 0) continue;
    DataGrid1->setColumnCaption(logique, QString::fromUtf8(c.legende));
    if (c.image) DataGrid1->setColumnFormat(logique, QString::fromLatin1(c.image));
    DataGrid1->setColumnWidthTwips(logique, c.largeur);
    // Each column found moves to the next visual place: 0, 1, 2 and so on. Columns not listed
    // therefore end up after all the designed ones.
    entete->moveSection(entete->visualIndex(logique), place++);
  }
}

void FrmEntCi::afficherTotaux() {
  platform::Recordset& rs = principal().rs_EntCi;
  QString somme, nombre;
  // Any std::exception while reading leaves both boxes blank; nothing is reported.
  try {
    // Totals show only when a row is current (absolutePosition from 1); otherwise both boxes are
    // cleared.
    if (rs.isOpen() && rs.absolutePosition() >= 1) {
      const QVariant s = rs.field(QStringLiteral("sum_calc"));
      // A null sum stays blank; otherwise it is shown in space-separated digit groups with two
      // decimals.
      if (!vb::isNull(s)) somme = vb::Format(vb::CDbl(s), QStringLiteral("## ### ### ### ###.00"));
      nombre = vb::textOr(rs.field(QStringLiteral("total_calc")));
    }
  } catch (const std::exception&) {
  }
  calcsumEdit->setText(somme);
  calcsalEdit->setText(nombre);
}

// A snapshot of the entry for ci::Verif_entete; a combo with no selection gives an empty string
// rather than its text.
ci::SaisieEntete FrmEntCi::saisie() const {
  ci::SaisieEntete s;
  s.employeur = cmbemp->currentIndex() >= 0 ? cmbemp->currentText() : QString();
  s.reference = MskReference->Text();
  s.banque = CmbBnq->currentIndex() >= 0 ? CmbBnq->currentText() : QString();
  s.compte = MskNCompteBnq->Text();
  s.codeAgence = MskAgbnq->Text();
  s.libelleAgence = txtAgBnq->text();
  s.dateArret = MskDateArret->Text();
  s.dateReprise = MskDateReprise->Text();
  s.montant = sumEdit->text();
  s.charge26 = SS26->text();
  s.charge1221 = SS1221->text();
  s.charge0375 = SS0375->text();
  s.effectif = total_salEdit->Text();
  s.heures = CmbHS->currentIndex() >= 0 ? CmbHS->currentText() : QString();
  s.telephone = TxtTelephone->text();
  return s;
}

bool FrmEntCi::Verif_entete() {
  // The refusal carries a message and the object name of the box to focus; either may be empty.
  const ci::Refus r = ci::Verif_entete(saisie(), platform::ui().today());
  if (r.ok) return true;
  if (!r.message.isEmpty()) Avertir(r.message);
  if (!r.focus.isEmpty())
    if (auto* w = findChild<QWidget*>(r.focus)) w->setFocus();
  return false;
}

void FrmEntCi::cmbemp_Click() {
  ci::piege([this] {
    TxtTelephone->clear();
    if (cmbemp->currentIndex() >= 0) {
      platform::Recordset& rs = principal().rs_emp;
      // recordCount is read only for a non-empty recordset; positions run from 1.
      const int n = rs.empty() ? 0 : rs.recordCount();
      for (int i = 1; i <= n; ++i) {
        // The scan visits every row and leaves rs_emp on its last row; with duplicate numbers the
        // last match wins.
        rs.setAbsolutePosition(i);
        if (vb::textOr(rs.field(QStringLiteral("num_emp"))) == cmbemp->currentText())
          TxtTelephone->setText(vb::textOr(rs.field(QStringLiteral("tel"))));
      }
    }
    // The focus moves on after any employer change, including the reset to no selection in
    // ViderSaisie.
    MskDateArret->setFocus();
  });
}

void FrmEntCi::CmbBnq_Click() {
  ci::piege([this] {
    LibBnq->clear();
    // With no bank chosen the label stays empty.
    if (CmbBnq->currentIndex() < 0) return;
    platform::Recordset& rs = principal().rs_Banque;
    const int n = rs.empty() ? 0 : rs.recordCount();
    for (int i = 1; i <= n; ++i) {
      rs.setAbsolutePosition(i);
      if (vb::textOr(rs.field(QStringLiteral("Code"))) == CmbBnq->currentText())
        LibBnq->setText(vb::Trim(vb::textOr(rs.field(QStringLiteral("Abreviat")))));
    }
  });
}

void FrmEntCi::cmdajt_Click() {
  common::Programme& m = principal();
  try {
    if (!Verif_entete()) return;
    if (m.rs_emp.empty()) {
      Avertir(QStringLiteral("Il n'y a pas d'employeur!"));
      return;
    }
    // The employer cursor is saved and restored around Position so the search leaves it where it
    // was. A result of 0 means the employer was not found.
    const int memo = m.rs_emp.absolutePosition();
    const int trouve = registres::Position(m.rs_emp, QStringLiteral("num_emp"), cmbemp->currentText());
    if (memo >= 1) m.rs_emp.setAbsolutePosition(memo);
    if (trouve == 0) {
      Avertir(QStringLiteral("Ce numéro d'employeur n'éxiste pas"));
      return;
    }
    // Every value is read before the row is begun: a reading that fails
    // leaves nothing pending.
    const ci::Champs champs{
        {QStringLiteral("N_Identifiant"), MskReference->Text()},
        {QStringLiteral("N_employeur"), cmbemp->currentText()},
        {QStringLiteral("Effect_Mis_arret"), vb::CInt(total_salEdit->Text())},
        {QStringLiteral("Montant_Indemnise"), vb::CDbl(sumEdit->text())},
        {QStringLiteral("date_arret"), MskDateArret->Text()},
        {QStringLiteral("Date_reprise"), MskDateReprise->Text()},
        {QStringLiteral("HTS"), vb::Trim(CmbHS->currentText())},
        {QStringLiteral("ChargePat"), vb::CDbl(SS26->text())},
        {QStringLiteral("ChargeCp"), vb::CDbl(SS1221->text())},
        {QStringLiteral("ChargeCi"), vb::CDbl(SS0375->text())},
        {QStringLiteral("NCompteBnq"), MskNCompteBnq->Text()},
        {QStringLiteral("LibAgBnq"), vb::Left(vb::Trim(txtAgBnq->text()), 30)},
        {QStringLiteral("Telephone"), vb::Left(vb::Trim(TxtTelephone->text()), 10)},
    };
    // Any std::exception up to here shows the error box and leaves the entry filled for
    // correction.
    ci::AjouterEntete(m.cnx, m.rs_EntCi, cmbemp->currentText(), champs);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return;
  }
  ci::piege([&] {
    // After the requery the last row becomes current, the commands open up and the entry is
    // emptied for the next header. A failure here does not undo the add.
    m.rs_EntCi.requery();
    m.rs_EntCi.moveLast();
    FrameCommandes->setEnabled(true);
    cmddetail->setEnabled(true);
    ViderSaisie();
  });
}

void FrmEntCi::ViderSaisie() {
  cmbemp->setCurrentIndex(-1);
  // The amount boxes are cleared through their QLineEdit base.
  for (QLineEdit* b : {static_cast<QLineEdit*>(sumEdit), static_cast<QLineEdit*>(SS26), static_cast<QLineEdit*>(SS1221),
                       static_cast<QLineEdit*>(SS0375)})
    b->clear();
  // Each reset value matches its box's mask: five zeros for the count, 18 blanks for the
  // reference, 20 '_' for the account and five '_' for the agency.
  total_salEdit->setText(QStringLiteral("00000"));
  MskDateArret->setText(kDateVide);
  MskDateReprise->setText(kDateVide);
  CmbHS->setCurrentIndex(-1);
  MskReference->setText(QString(18, QLatin1Char(' ')));
  MskNCompteBnq->setText(QString(20, QLatin1Char('_')));
  // Clearing the bank choice runs CmbBnq_Click, which empties LibBnq; the next line then sets the
  // placeholder.
  CmbBnq->setCurrentIndex(-1);
  LibBnq->setText(QStringLiteral("--"));
  MskAgbnq->setText(QStringLiteral("_____"));
  txtAgBnq->clear();
  TxtTelephone->clear();
}

void FrmEntCi::cmdDelete_Click() {
  ci::piege([this] {
    common::Programme& m = principal();
    if (platform::MsgBox(QStringLiteral("Confirmez la suppression ? "), platform::Buttons::OkCancel,
                         platform::Icon::None, QStringLiteral("Confirmation")) != platform::Answer::Ok)
      return;
    platform::Recordset& rs = m.rs_EntCi;
    const QString reference = vb::textOr(rs.field(QStringLiteral("N_Identifiant")));
    // The same rule first gives the refusal message here and is then passed to SupprimerCourante
    // to hold at the delete itself.
    const platform::WriteRule sansLignes = ci::RegleSansLignes(reference);
    if (const QString refus = sansLignes(m.cnx); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    // The position is taken before the delete so a neighbour can become current. Deleting row 3 of
    // 5 makes the former row 4, now 3, current. Deleting row 5 of 5 makes the new last row, 4,
    // current.
    const int position = rs.absolutePosition();
    registres::SupprimerCourante(m.cnx, rs, {sansLignes});
    // A lines window left open on this declaration would add lines to no header.
    if (auto* lignes = qobject_cast<frmlnCi*>(m.fenetre(QStringLiteral("frmlnCi"))))
      if (vb::Trim(lignes->declaration().reference) == vb::Trim(reference)) lignes->unload();
    if (rs.empty()) {
      cmddetail->setEnabled(false);
      FrameCommandes->setEnabled(false);
      return;
    }
    // The header after the deleted one, or the last one, becomes current.
    rs.setAbsolutePosition(std::min(position, rs.recordCount()));
  });
}

void FrmEntCi::OuvrirLignes(bool modal) {
  ci::piege([this, modal] {
    common::Programme& m = principal();
    if (!modal && m.rs_EntCi.empty()) {
      // A double-click on an empty list closes any open lines window instead of opening one.
      if (platform::Form* lignes = m.fenetre(QStringLiteral("frmlnCi"))) lignes->unload();
      return;
    }
    platform::Recordset& rs = m.rs_EntCi;
    ci::DeclarationCi d;
    d.reference = vb::textOr(rs.field(QStringLiteral("N_Identifiant")));
    d.employeur = vb::textOr(rs.field(QStringLiteral("N_employeur")));
    d.arret = ci::DateDe(rs.field(QStringLiteral("date_arret"))).value_or(QDate());
    d.reprise = ci::DateDe(rs.field(QStringLiteral("Date_reprise"))).value_or(QDate());
    auto* lignes = m.obtenir<frmlnCi>(QStringLiteral("frmlnCi"));
    lignes->cmdend->setEnabled(false);
    // TmpIdentifiant keeps the reference of the declaration last opened.
    TmpIdentifiant = d.reference;
    const ci::RequeteLignes requete =
        ci::RequeteListe(d.reference, modal ? ci::OrdreColonnes::Bouton : ci::OrdreColonnes::DoubleClic);
    // Rs_LnCi is reopened on this declaration's lines before the lines window is given the
    // declaration and its query.
    ci::OuvrirLignes(m.Rs_LnCi, m.cnx, requete);
    lignes->Ouvrir(d, requete);
    common::Montrer(lignes, modal);
  });
}

void FrmEntCi::cmdmod_Click() {
  ci::piege([] {
    common::Programme& m = principal();
    platform::Recordset& rs = m.rs_EntCi;
    auto champ = [&rs](const char* nom) { return rs.field(QString::fromLatin1(nom)); };
    champ("N_Identifiant");  // fails when no header is current
    // An already open modify window is closed first, so the new one starts from the current
    // header.
    if (platform::Form* ancienne = m.fenetre(QStringLiteral("frm_mod_entci"))) ancienne->unload();
    auto* f = m.obtenir<frm_mod_entci>(QStringLiteral("frm_mod_entci"));
    // The header read again as the file holds it (the save compares against
    // it): when it cannot be read, or is gone, the window does not open.
    f->loadStep([&] { remplirModification(f, rs); });
    platform::ui().showModal(f);
  });
}

void FrmEntCi::remplirModification(frm_mod_entci* f, platform::Recordset& rs) {
  auto champ = [&rs](const char* nom) { return rs.field(QString::fromLatin1(nom)); };
  // tenir is given the recordset before any field is read into the boxes.
  f->tenir(rs);
  const QVariant reference = champ("N_Identifiant");
  f->sumedit->setText(vb::Format(vb::CDbl(champ("Montant_Indemnise")), QStringLiteral("## ### ### ###.00")));
  f->totaledit->setText(vb::CStr(champ("Effect_Mis_arret")));
  const QString ref = vb::Trim(vb::textOr(reference));
  // References shorter than 18 characters are padded to 18 by Completer_Tirets.
  f->Mskreference->setText(ref.size() < 18 ? Completer_Tirets(ref, 18) : ref);
  // Null charges show as "0", and a null account as 20 '_'.
  f->SS26->setText(vb::textOr(champ("ChargePat"), QStringLiteral("0")));
  f->SS1221->setText(vb::textOr(champ("ChargeCp"), QStringLiteral("0")));
  f->SS0375->setText(vb::textOr(champ("ChargeCi"), QStringLiteral("0")));
  f->MskDateArret->setText(vb::FormatDate(ci::DateDe(champ("date_arret")).value_or(QDate())));
  f->MskDateReprise->setText(vb::FormatDate(ci::DateDe(champ("Date_reprise")).value_or(QDate())));
  f->MskNCompteBnq->setText(vb::textOr(champ("NCompteBnq"), QString(20, QLatin1Char('_'))));
  f->txtAgBnq->setText(vb::textOr(champ("LibAgBnq")));
  // Index 0 is set first, then the match. An HTS value not in the list gives index -1, that is, no
  // selection; a null HTS searches for an empty text.
  f->CmbHS->setCurrentIndex(0);
  const QVariant hts = champ("HTS");
  f->CmbHS->setCurrentIndex(f->CmbHS->findText(vb::isNull(hts) ? QString() : vb::CStr(hts)));
}

void FrmEntCi::cmdexpor_Click() {
  ci::piege([this] {
    common::Programme& m = principal();
    ci::DemandeExport demande;
    // The header to export is read from rs_EntCi's current row.
    demande.entete = ci::LireEnteteExport(m.rs_EntCi);
    demande.cheminFige = chkChemin->isChecked();
    // Rs_LnCi holds the exported lines; an open lines window keeps its own
    // declaration's lines in its list.
    demande.relireLignes = [&m, reference = vb::textOr(demande.entete.reference)] {
      if (auto* lignes = qobject_cast<frmlnCi*>(m.fenetre(QStringLiteral("frmlnCi")))) {
        ci::OuvrirLignes(m.Rs_LnCi, m.cnx, lignes->SQL);
        lignes->Relier();
      } else {
        ci::OuvrirLignes(m.Rs_LnCi, m.cnx, ci::RequeteExport(reference));
      }
    };
    // ExporterFichier is handed the connection and the request, including the callback that
    // rereads Rs_LnCi.
    ci::ExporterFichier(m.cnx, demande);
  });
}
