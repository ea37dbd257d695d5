/*
 * Builds the DAS header window and runs its commands. The grid is bound to rs_EntDas, and the
 * current row of that recordset is the header enteteSelectionne reads, on which change, deletion,
 * opening of the lines and the cover print act. Creation checks the employer and year, numbers the
 * declaration through das::numeroterNouvelle, checks the amounts and writes with
 * das::ajouterEntete, then reads the list again and selects its last row. Most handlers run inside
 * piege, so a thrown std::exception becomes an error box instead of leaving the Qt slot. The main
 * window's "wdas" item is off while the window is loaded.
 */
#include "das/frmentdas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "das/das_print.h"
#include "das/entete_actions.h"
#include "das/frm_mod_ent.h"
#include "das/frmlndas.h"
#include "das/jaquette_cd.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/print_page.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/employer_rules.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using registres::placer;

namespace {

// The grid's seven designed columns, in the order of `entete_das`.
const QStringList kColonnes = {QStringLiteral("N° Employeur"),
                               QStringLiteral("Année"),
                               QStringLiteral("N° DAS"),
                               QStringLiteral("Montant des salaires"),
                               QStringLiteral("Nombre de salariés"),
                               QStringLiteral("sum_calc"),
                               QStringLiteral("total_calc")};
// Index of "Montant des salaires" in kColonnes, the column given its own number picture.
constexpr int kColonneMontant = 3;

common::Programme& programme() { return *common::Principal(); }

// How many rows Qt samples when sizing the columns to their contents.
constexpr int kLignesMesurees = 40;

// Runs the action and turns any std::exception into Affiche_Erreur's box, swallowing it;
// exceptions not derived from std::exception pass through.
template <typename F>
void piege(F action) {
  try {
    action();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

}  // namespace

frmentdas::frmentdas(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmentdas"));
  setWindowTitle(QStringLiteral("Entête DAS"));

  // ---- Frame1: a new header.
  Frame1 = placer(new QGroupBox(QStringLiteral("Veuillez introduire l'année et votre numéro employeur SVP ..."), this),
                  QStringLiteral("Frame1"), 120, 60, 7290, 1440);
  placer(new QLabel(QStringLiteral("N° Employeur :"), Frame1), QStringLiteral("Label2"), 180, 330, 1380, 255);
  cmbemp = placer(new QComboBox(Frame1), QStringLiteral("cmbemp"), 1620, 285, 1800, 315);
  cmbemp->setToolTip(QStringLiteral("Sélectionnez un numéro d'employeur"));
  placer(new QLabel(QStringLiteral("Année :"), Frame1), QStringLiteral("Label1"), 3720, 330, 1500, 255);
  cmbannee = placer(new QComboBox(Frame1), QStringLiteral("cmbannee"), 5340, 285, 1200, 315);
  cmbannee->setToolTip(QStringLiteral("Sélectionnez une année"));
  placer(new QLabel(QStringLiteral("Total Salaires :"), Frame1), QStringLiteral("Label3"), 180, 750, 1380, 255);
  sumEdit = placer(new platform::AmountBox(Frame1), QStringLiteral("sumEdit"), 1620, 705, 1800, 315);
  sumEdit->setMaxLength(15);
  // The picture's second section formats negative amounts, which are shown between parentheses.
  sumEdit->setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
  sumEdit->setToolTip(QStringLiteral("Saisissez le montant total des salaires pour cette DAS"));
  placer(new QLabel(QStringLiteral("Nombre Salariés :"), Frame1), QStringLiteral("label"), 3720, 750, 1560, 255);
  total_salEdit = placer(new platform::MaskEdBox(Frame1), QStringLiteral("total_salEdit"), 5340, 705, 1200, 315);
  // Five positions at most, so the employee count cannot exceed five digits; after a creation the
  // box is reset to "00000".
  total_salEdit->setMask(QStringLiteral("99999"));
  total_salEdit->setPromptChar(QLatin1Char(' '));
  total_salEdit->setMaxLength(5);
  total_salEdit->setToolTip(QStringLiteral("Saisissez le nombre de salariés de cette DAS"));
  cmplCheck = placer(new QCheckBox(QStringLiteral("DAS complémentaire"), Frame1), QStringLiteral("cmplCheck"), 180,
                     1080, 2400, 285);
  cmplCheck->setToolTip(QStringLiteral("Cochez si cette DAS est complémentaire"));

  // ---- Frame3: creation and closing.
  auto* frame3 = placer(new QGroupBox(this), QStringLiteral("Frame3"), 120, 1560, 2760, 1080);
  // Frame3's buttons act without a selected header, so they sit outside Frame5, which stays
  // disabled until a header is chosen.
  cmdajt =
      placer(new QPushButton(QStringLiteral("Ajouter Entête"), frame3), QStringLiteral("cmdajt"), 120, 180, 2520, 375);
  cmdajt->setToolTip(QStringLiteral("pour ajouter la nouvelle DAS"));
  Command1 =
      placer(new QPushButton(QStringLiteral("&Fermer"), frame3), QStringLiteral("Command1"), 120, 600, 2520, 375);
  Command1->setToolTip(QStringLiteral("pour fermer cette fenêtre"));

  // ---- Frame4: the totals computed on the lines.
  auto* frame4 = placer(new QGroupBox(this), QStringLiteral("Frame4"), 3000, 1560, 4410, 1080);
  placer(new QLabel(QStringLiteral("Cumul Salaires :"), frame4), QStringLiteral("Label4"), 120, 240, 1500, 255);
  calcsumEdit = placer(new QLineEdit(QStringLiteral("0"), frame4), QStringLiteral("calcsumEdit"), 1680, 195, 2610, 315);
  calcsumEdit->setReadOnly(true);
  calcsumEdit->setToolTip(QStringLiteral("Valeur calculée sur les lignes DAS pour le montant total des salaires"));
  placer(new QLabel(QStringLiteral("Nombre Salariés :"), frame4), QStringLiteral("Label5"), 120, 660, 1500, 255);
  calcsalEdit = placer(new QLineEdit(QStringLiteral("0"), frame4), QStringLiteral("calcsalEdit"), 1680, 615, 2610, 315);
  calcsalEdit->setReadOnly(true);
  calcsalEdit->setToolTip(QStringLiteral("Nombre de salariés dans cette DAS, calculé selon le nombre de lignes DAS"));

  // ---- Frame2: the headers.
  Frame2 =
      placer(new QGroupBox(QStringLiteral("Détail Lignes :"), this), QStringLiteral("Frame2"), 120, 2700, 7290, 2340);
  DataGrid1 = placer(new platform::DataGrid(Frame2), QStringLiteral("DataGrid1"), 120, 285, 7050, 1665);
  DataGrid1->setToolTip(QStringLiteral("Liste des DAS"));
  Label6 =
      placer(new QLabel(QStringLiteral("N° DAS= 1 pour les DAS principales, >1 pour les DAS complémentaires."), Frame2),
             QStringLiteral("Label6"), 120, 2010, 7050, 255);

  // ---- Frame5: the commands on the selected header.
  Frame5 = placer(new QGroupBox(this), QStringLiteral("Frame5"), 120, 5100, 7290, 1920);
  auto bouton = [this](const QString& texte, const QString& name, int left, int top, int width) {
    return placer(new QPushButton(texte, Frame5), name, left, top, width, 375);
  };
  cmddetail = bouton(QStringLiteral("Saisie et Modification Lignes"), QStringLiteral("cmddetail"), 120, 180, 3480);
  cmddetail->setToolTip(
      QStringLiteral("pour saisir et modifier les lignes DAS correspondant à l'en-tête DAS selectionnée plus haut"));
  cmdmod = bouton(QStringLiteral("Modifier Entête"), QStringLiteral("cmdmod"), 3690, 180, 1710);
  cmdmod->setToolTip(
      QStringLiteral("pour modifier le montant des salaires et le nombre de salariés saisis à la création de la DAS"));
  cmdDelete = bouton(QStringLiteral("Supprimer Entête"), QStringLiteral("cmdDelete"), 5490, 180, 1680);
  cmdexpor = bouton(QStringLiteral("Exporter Fichier"), QStringLiteral("cmdexpor"), 120, 615, 1710);
  chkChemin = placer(new QCheckBox(QStringLiteral("Figer le Chemin d'Exportation"), Frame5),
                     QStringLiteral("chkChemin"), 1920, 660, 3000, 285);
  Cmdprint = bouton(QStringLiteral("Imprimer Entête"), QStringLiteral("Cmdprint"), 120, 1050, 1710);
  CmdPrintLn = bouton(QStringLiteral("Imprimer lignes DAS"), QStringLiteral("CmdPrintLn"), 1920, 1050, 2160);
  CmdCD = bouton(QStringLiteral("Imprimer Jaquette CD"), QStringLiteral("CmdCD"), 4170, 1050, 2280);

  connect(cmdajt, &QPushButton::clicked, this, &frmentdas::cmdajt_Click);
  connect(Command1, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  connect(cmdDelete, &QPushButton::clicked, this, &frmentdas::cmdDelete_Click);
  connect(cmddetail, &QPushButton::clicked, this, platform::callback([this] { cmddetail_Click(); }));
  connect(cmdmod, &QPushButton::clicked, this, &frmentdas::cmdmod_Click);
  connect(CmdCD, &QPushButton::clicked, this, platform::callback([this] { CmdCD_Click(); }));
  // Export and the two print-outs live in das/entete_actions.h; piege catches what they throw.
  connect(cmdexpor, &QPushButton::clicked, this,
          platform::callback([this] { piege([this] { das::exporterDas(*this); }); }));
  connect(Cmdprint, &QPushButton::clicked, this,
          platform::callback([this] { piege([this] { das::imprimerEntete(*this); }); }));
  connect(CmdPrintLn, &QPushButton::clicked, this,
          platform::callback([this] { piege([this] { das::imprimerLignes(*this); }); }));
  connect(DataGrid1, &platform::DataGrid::dblClick, this, platform::callback([this] { DataGrid1_DblClick(); }));
  registres::surPerteFocus(sumEdit, [this] { sumEdit_LostFocus(); });
  // Selecting the whole count on entry lets typing replace it instead of inserting into the mask.
  registres::surPriseFocus(total_salEdit, [this] { total_salEdit->selectAll(); });

  // Load step.
  Frame5->setEnabled(false);
  lierGrille();
  setMdiChild(true);
  setFixedBorder();
  setSizeTwips(7635, 7545);
  Centrer_Feuille(this);
  // Without the main program object neither the lists nor the menu item are touched.
  if (common::Programme* m = common::Principal()) {
    // Lists that cannot be read: the window does not open (one box).
    loadStep([&] {
      afficherTotaux(FormatTotaux::Chargement);
      // An empty year list is not passed to RemplirListe here.
      if (!m->rs_annee.empty()) common::RemplirListe(cmbannee, m->rs_annee, QStringLiteral("annee"));
      common::RemplirListe(cmbemp, m->rs_emp, QStringLiteral("num_emp"));
      cmbannee->setCurrentIndex(-1);
      cmbemp->setCurrentIndex(-1);
      // With no header there is nothing for the detail button or Frame5 to act on.
      if (m->rs_EntDas.empty()) {
        cmddetail->setEnabled(false);
        Frame5->setEnabled(false);
      }
    });
    // Turned back on by onUnload.
    m->item(QStringLiteral("wdas"))->setEnabled(false);
  }
  // Filling the grid at load is not a selection: the commands wait for one,
  // a click on the row shown first included.
  connect(DataGrid1, &platform::DataGrid::rowColChange, this, platform::callback([this] { DataGrid1_RowColChange(); }));
}

// The grid is detached from rs_EntDas both at unload and at destruction, whichever comes first.
frmentdas::~frmentdas() { DataGrid1->setDataSource(nullptr); }

void frmentdas::onUnload() {
  DataGrid1->setDataSource(nullptr);
  if (common::Programme* m = common::Principal()) m->item(QStringLiteral("wdas"))->setEnabled(true);
}

// Binds the seven columns of kColonnes to rs_EntDas and gives the amount column its
// thousands-grouped picture.
void frmentdas::lierGrille() {
  common::Programme* m = common::Principal();
  if (!m) return;
  registres::lierGrille(DataGrid1, m->rs_EntDas, kColonnes);
  DataGrid1->setColumnFormat(kColonneMontant, QStringLiteral("### ### ### ###.##"));
  // Widths from the first rows only: a list may hold many thousands.
  DataGrid1->horizontalHeader()->setResizeContentsPrecision(kLignesMesurees);
  DataGrid1->resizeColumnsToContents();
}

// Rewinds rs_annee before filling; unlike the constructor's load step it fills the year list even
// when rs_annee is empty and leaves Frame5 as it is.
void frmentdas::remplirListes() {
  common::Programme& m = programme();
  loadStep([&] {
    if (!m.rs_annee.empty()) m.rs_annee.moveFirst();
    common::RemplirListe(cmbannee, m.rs_annee, QStringLiteral("annee"));
    common::RemplirListe(cmbemp, m.rs_emp, QStringLiteral("num_emp"));
    cmbannee->setCurrentIndex(-1);
    cmbemp->setCurrentIndex(-1);
    if (m.rs_EntDas.empty()) cmddetail->setEnabled(false);
  });
}

// None only when there is no main program object; otherwise whatever das::lireEntete makes of the
// current row of rs_EntDas.
std::optional<das::EnteteDas> frmentdas::enteteSelectionne() const {
  common::Programme* m = common::Principal();
  if (!m) return std::nullopt;
  return das::lireEntete(m->rs_EntDas);
}

bool frmentdas::cheminFige() const { return chkChemin->isChecked(); }

// A null computed total shows as empty text, ParDefaut prints the plain double through CStr, and
// with no selected header both boxes read "0".
void frmentdas::afficherTotaux(FormatTotaux format) {
  const auto e = enteteSelectionne();
  if (!e) {
    calcsumEdit->setText(QStringLiteral("0"));
    calcsalEdit->setText(QStringLiteral("0"));
    return;
  }
  auto texte = [](const QVariant& v, const QString& picture) {
    if (vb::isNull(v)) return QString();
    return picture.isEmpty() ? vb::CStr(v.toDouble()) : vb::Format(v.toDouble(), picture);
  };
  switch (format) {
    case FormatTotaux::Chargement:
      calcsumEdit->setText(texte(e->sum_calc, QStringLiteral("## ### ### ### ###.00")));
      calcsalEdit->setText(texte(e->total_calc, QString()));
      break;
    case FormatTotaux::Selection:
      calcsumEdit->setText(texte(e->sum_calc, QStringLiteral("### ### ### ###.00")));
      calcsalEdit->setText(texte(e->total_calc, QStringLiteral("### ###")));
      break;
    case FormatTotaux::ParDefaut:
      calcsumEdit->setText(texte(e->sum_calc, QString()));
      calcsalEdit->setText(texte(e->total_calc, QString()));
      break;
  }
}

void frmentdas::sumEdit_LostFocus() {
  if (!vb::IsNumeric(sumEdit->text()))
    platform::MsgBox(QStringLiteral("Veuillez saisir un nombre, comme montant total des salaires annuels SVP !"),
                     Buttons::Ok, Icon::Warning, common::AppTitle);
}

// Any row or column move enables Frame5, even before the empty check; on an empty list the totals
// keep their text.
void frmentdas::DataGrid1_RowColChange() {
  Frame5->setEnabled(true);
  piege([this] {
    if (programme().rs_EntDas.empty()) return;
    afficherTotaux(FormatTotaux::Selection);
  });
}

void frmentdas::cmdajt_Click() {
  piege([this] {
    common::Programme& m = programme();
    const QString emp = cmbemp->currentText();
    const QString annee = cmbannee->currentText();
    // 1-3. The employer and the year.
    if (emp.isEmpty() || annee.isEmpty()) {
      Avertir(QStringLiteral("Veuillez spécifier une année et un numéro d'employeur SVP"));
      return;
    }
    if (m.rs_emp.empty()) {
      Avertir(QStringLiteral("Il n'y a pas d'employeur!"));
      return;
    }
    // Position moves rs_emp while searching; the former position is put back only when it was a
    // valid 1-based row, so a row outside 1..recordCount is not restored.
    const int avant = m.rs_emp.absolutePosition();
    // Found when Position returns a positive position.
    const bool trouve = employeur::Position(m.rs_emp, emp) > 0;
    if (avant >= 1 && avant <= m.rs_emp.recordCount()) m.rs_emp.setAbsolutePosition(avant);
    if (!trouve) {
      Avertir(QStringLiteral("Ce numéro d'employeur n'éxiste pas"));
      return;
    }
    // 4-5. The declaration number.
    const int an = vb::CInt(annee);
    const bool complementaire = cmplCheck->isChecked();
    // Numbered from the declaration types already stored for this employer and year: a principal
    // that already exists refuses a new one, and a complementary without a principal asks first.
    das::Numerotation n = das::numeroterNouvelle(das::typesExistants(m.cnx, emp, an), complementaire);
    if (n.issue == das::IssueNumero::PrincipaleExiste) {
      Avertir(das::kPrincipaleExiste);
      return;
    }
    if (n.issue == das::IssueNumero::Question &&
        platform::MsgBox(QStringLiteral("Cet employeur ne possede pas de Das principale pour cet exercice, \r voulez "
                                        "vous tout de même saisir une Das complémentaire ?"),
                         Buttons::YesNo, Icon::Information, common::AppTitle, 2) != Answer::Yes)
      return;
    // Holds the proposed number until ajouterEntete returns the one actually written.
    typeDas = int16_t(n.numero);
    // 6. The amounts.
    const auto montants = das::verifierMontantsCreation(sumEdit->text(), total_salEdit->Text());
    if (const QString* refus = std::get_if<QString>(&montants)) {
      Avertir(*refus);
      return;
    }
    // 7-8.
    // Numbered again at the write: another copy may have added a header
    // while the question waited.
    typeDas =
        int16_t(das::ajouterEntete(m.cnx, m.rs_EntDas, emp, an, complementaire, std::get<das::Montants>(montants)));
    // The list is read again to show the new header, and its last row becomes the selection.
    m.rs_EntDas.requery();
    m.rs_EntDas.moveLast();
    cmddetail->setEnabled(true);
    Frame5->setEnabled(true);
    // The entry fields are cleared for the next header, the count back to "00000".
    cmbemp->setCurrentIndex(-1);
    cmbannee->setCurrentIndex(-1);
    sumEdit->clear();
    total_salEdit->setText(QStringLiteral("00000"));
  });
}

void frmentdas::cmdDelete_Click() {
  piege([this] {
    common::Programme& m = programme();
    // The question comes before anything is read, so it is asked even when no header is selected.
    if (platform::MsgBox(QStringLiteral("Confirmez la suppression ? "), Buttons::OkCancel, Icon::None,
                         QStringLiteral("Confirmation")) != Answer::Ok)
      return;
    const auto e = enteteSelectionne();
    if (!e) throw platform::VbError(platform::err::NoCurrentRecord, QStringLiteral("Aucune entête sélectionnée."));
    // The rule is checked here to warn before deleting, and passed again to SupprimerCourante so
    // it is checked at the write too.
    const platform::WriteRule sansLignes = das::regleSansLignes(e->declaration());
    if (const QString refus = sansLignes(m.cnx); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    platform::Recordset& rs = m.rs_EntDas;
    registres::SupprimerCourante(m.cnx, rs, {sansLignes});
    // Deleting the last header turns the commands off and sets both totals back to "0".
    if (rs.empty()) {
      cmddetail->setEnabled(false);
      Frame5->setEnabled(false);
      afficherTotaux(FormatTotaux::Selection);
      return;
    }
    // The header that followed the deleted one is selected (the last one when it was the last).
    rs.moveNext();
    if (rs.eof()) rs.moveLast();
  });
}

void frmentdas::cmddetail_Click() { ouvrirLignes(true); }

void frmentdas::DataGrid1_DblClick() { ouvrirLignes(false); }

// Publishes employer, year and number of the selected header in ent_emp, ent_annee and typeDas
// before opening the lines window, which reads them.
void frmentdas::ouvrirLignes(bool modal) {
  piege([this, modal] {
    common::Programme& m = programme();
    const auto e = enteteSelectionne();
    // With no header selected, a lines window already loaded is closed instead.
    if (!e) {
      if (platform::Form* lignes = m.fenetre(QStringLiteral("frmlndas"))) lignes->unload();
      return;
    }
    ent_emp = e->num_emp;
    ent_annee = int16_t(e->annee);
    typeDas = int16_t(e->Type);
    auto* lignes = m.obtenir<frmlndas>(QStringLiteral("frmlndas"));
    lignes->ouvrir(e->declaration());
    // A lines window already shown without waiting is hidden first, so it can be shown again as
    // modal.
    if (modal) {
      if (lignes->isVisible()) lignes->hide();
      platform::ui().showModal(lignes);
      return;
    }
    // Qt applies a modality change only when a window is shown, so it is set only on a hidden
    // window; an open one is just brought forward.
    if (!lignes->isVisible()) lignes->setWindowModality(Qt::NonModal);
    lignes->show();
    lignes->raise();
    lignes->activateWindow();
  });
}

void frmentdas::cmdmod_Click() {
  piege([this] {
    common::Programme& m = programme();
    const auto e = enteteSelectionne();
    if (!e) throw platform::VbError(platform::err::NoCurrentRecord, QStringLiteral("Aucune entête sélectionnée."));
    // The change window reads the current header row again itself; it needs no copy of e.
    auto* f = m.obtenir<frm_mod_ent>(QStringLiteral("frm_mod_ent"));
    f->ouvrir(m.rs_EntDas);
    platform::ui().showModal(f);
  });
}

void frmentdas::CmdCD_Click() {
  piege([this] {
    common::Programme& m = programme();
    const auto e = enteteSelectionne();
    if (!e) throw platform::VbError(platform::err::NoCurrentRecord, QStringLiteral("Aucune entête sélectionnée."));
    // Records the number of the header whose cover is printed.
    typeDas = int16_t(e->Type);
    const auto donnees = das::lireJaquette(*m.cmd, m.cnx, e->declaration());
    // Empty data means the employer of the declaration was not found.
    if (donnees.isEmpty()) {
      Avertir(QStringLiteral("L'employeur de cette DAS est introuvable : la jaquette ne peut pas être imprimée."));
      return;
    }
    // QPointer becomes null once the preview widget is destroyed.
    apercuJaquette =
        platform::print::openPreview(das::jaquette(donnees, das::logoFonds()), this, das::annoncesImpression());
  });
}
