/*
 * Runs the entry window for new lines of one DAC declaration. The upper grid lists every employee,
 * and choosing one (the >> button, a double click, or the Chercher picker) goes through choisir,
 * which refuses an employee already in the declaration and otherwise unlocks the entry frame.
 * Créer validates the five fields, adds the line, refreshes the shared and local lists and resets
 * the frame, keeping any field whose lock box is checked. preparer must run before Créer, since it
 * sets the declaration and opens the recordset that cmdok_Click requeries.
 */
#include "dac/frm_add_lndac.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "dac/frmlndac.h"
#include "dac/lignes_dac.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/rule_write.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

frm_add_Lndac::frm_add_Lndac(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frm_add_Lndac"));
  setWindowTitle(QStringLiteral("Saisie des déclarations nominatives"));

  FramSalarie = placer(new QGroupBox(QStringLiteral("Fichier Employés"), this), QStringLiteral("FramSalarie"), 120, 60,
                       5520, 2460);
  DataGrid1 = placer(new platform::DataGrid(FramSalarie), QStringLiteral("DataGrid1"), 120, 285, 5280, 2055);
  Frame3 = placer(new QGroupBox(this), QStringLiteral("Frame3"), 5760, 60, 1740, 2460);
  CmdAff = placer(new QPushButton(QStringLiteral(">>"), Frame3), QStringLiteral("CmdAff"), 120, 720, 1500, 375);
  cmdins =
      placer(new QPushButton(QStringLiteral("Chercher ..."), Frame3), QStringLiteral("cmdins"), 120, 1320, 1500, 375);
  cmdins->setToolTip(QStringLiteral("pour inserer le numéro d'un salarié existant"));

  Frame1 = placer(new QGroupBox(this), QStringLiteral("Frame1"), 120, 2580, 7380, 2580);
  // The name and first name share the top row; the birth date heads the
  // column of the buttons.
  Lab_nom = placer(new QLabel(QStringLiteral("-"), Frame1), QStringLiteral("Lab_nom"), 120, 180, 3780, 255);
  lab_prenom = placer(new QLabel(QStringLiteral("-"), Frame1), QStringLiteral("lab_prenom"), 4020, 180, 3240, 255);
  Lab_date_naiss =
      placer(new QLabel(QStringLiteral("-"), Frame1), QStringLiteral("Lab_date_naiss"), 5160, 570, 2100, 255);
  // The field rows start at 540 and step by 400 (540, 940, 1340, 1740, 2140), and the lock boxes
  // below follow these rows.
  champs = dac::construireChamps(Frame1, {.gaucheEtiquette = 120,
                                          .largeurEtiquette = 1920,
                                          .gaucheChamp = 2100,
                                          .largeurChamp = 1800,
                                          .haut = 540,
                                          .pas = 400});
  auto verrou = [this](const char* nom, int rang, QWidget* champ) {
    // 570 + rang * 400 puts each box 30 below its field's top, level with the field's label: rank
    // 2 lands at 1370, beside the amount at 1340.
    auto* c = placer(new QCheckBox(Frame1), QString::fromLatin1(nom), 4020, 570 + rang * 400, 300, 255);
    c->setToolTip(QStringLiteral("Cochez pour garder cette valeur pour la ligne suivante"));
    // A checked box disables its field so the kept value cannot change, and choisir's focus loop
    // skips it; the field is the connection's context, so the connection ends with the field.
    connect(c, &QCheckBox::toggled, champ, platform::callback([champ](bool coche) { champ->setEnabled(!coche); }));
    return c;
  };
  ChkDE = verrou("ChkDE", 0, champs.CmbES);
  ChkDA = verrou("ChkDA", 1, champs.MskDateES);
  ChKDR = verrou("ChKDR", 2, champs.TxtAssiette);
  ChKNbh = verrou("ChKNbh", 3, champs.CmbDT);
  ChkMth = verrou("ChkMth", 4, champs.TxtNbJT);
  cmdok = placer(new QPushButton(QStringLiteral("Créer"), Frame1), QStringLiteral("cmdok"), 5160, 960, 1800, 375);
  cmdok->setToolTip(QStringLiteral("pour créer la nouvelle ligne DAS"));
  CmdInit =
      placer(new QPushButton(QStringLiteral("&Annuler"), Frame1), QStringLiteral("CmdInit"), 5160, 1560, 1800, 375);

  FramDec = placer(new QGroupBox(QStringLiteral("Déclaration crées"), this), QStringLiteral("FramDec"), 120, 5220, 7380,
                   2040);
  DataGrid2 = placer(new platform::DataGrid(FramDec), QStringLiteral("DataGrid2"), 120, 285, 7140, 1635);
  Frame2 = placer(new QGroupBox(this), QStringLiteral("Frame2"), 120, 7320, 7380, 600);
  cmdanul = placer(new QPushButton(QStringLiteral("Fermer"), Frame2), QStringLiteral("cmdanul"), 5760, 150, 1500, 375);
  cmdanul->setToolTip(QStringLiteral("pour fermer cette fenêtre sans créer de nouvelle ligne DAS"));

  connect(CmdAff, &QPushButton::clicked, this, &frm_add_Lndac::CmdAff_Click);
  connect(DataGrid1, &platform::DataGrid::dblClick, this, &frm_add_Lndac::CmdAff_Click);
  connect(cmdins, &QPushButton::clicked, this, &frm_add_Lndac::cmdins_Click);
  connect(cmdok, &QPushButton::clicked, this, &frm_add_Lndac::cmdok_Click);
  connect(CmdInit, &QPushButton::clicked, this, platform::callback([this] { CmdInit_Click(); }));
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { cmdanul_Click(); }));

  // Load step.
  setFixedBorder();
  setSizeTwips(7630, 8060);
  Centrer_Feuille(this);
  Charger_Salaries();
  numChoisi_.clear();
  Vider_Champs();
  // Stays disabled until choisir enables it after an employee is chosen.
  Frame1->setEnabled(false);
}

frm_add_Lndac::~frm_add_Lndac() {
  // The grids are child widgets destroyed after the members, so they are detached before
  // rsSalaries_ and rsLignes_ are freed with the object.
  DataGrid1->setDataSource(nullptr);
  DataGrid2->setDataSource(nullptr);
}

void frm_add_Lndac::onUnload() {
  // Detaches before resetting, so neither grid points at a freed recordset.
  DataGrid1->setDataSource(nullptr);
  DataGrid2->setDataSource(nullptr);
  rsSalaries_.reset();
  rsLignes_.reset();
}

void frm_add_Lndac::preparer(frmlndac* lignes) {
  lignes_ = lignes;
  decl_ = lignes->declaration();
  // The list needs decl_, so it loads only here and not in the constructor.
  Charger_Lignes();
}

void frm_add_Lndac::Charger_Salaries() {
  rsSalaries_ = std::make_unique<platform::Recordset>();
  // Sorted by name, first name and birth date; cpt_z stays hidden in the grid but is read by
  // CmdAff_Click.
  rsSalaries_->open(
      QStringLiteral(
          "select Num_Salarie, cpt_z, Nom, Prenom, Date_naiss from salarie order by Nom, Prenom, Date_naiss"),
      common::Principal()->cnx);
  DataGrid1->setDataSource(rsSalaries_.get());
  DataGrid1->refresh();
  dac::dessinerColonnes(
      DataGrid1, {{"Num_Salarie", "N° SS"}, {"Nom", "Nom"}, {"Prenom", "Prenom"}, {"Date_naiss", "D.Naissance"}});
}

void frm_add_Lndac::Charger_Lignes() {
  // A line whose employee is missing from salarie is not listed.
  rsLignes_ = std::make_unique<platform::Recordset>();
  // The bound values follow the where clause's order: employer, type, period. The birth date comes
  // from SQL as day/month/year text.
  rsLignes_->open(
      QStringLiteral("select s.Num_Salarie, s.nom, s.Prenom, l.Assiette, l.NBJT, l.Type_Nbjt, l.Type_ES, l.Date_ES, "
                     "strftime('%d/%m/%Y', s.date_naiss) as date_naiss, l.NumEmployeur, l.Periode, l.Type_Dac "
                     "from Ligne_Dac l inner join salarie s on s.Num_Salarie = l.NumSalarie and s.cpt_z = l.cpt_z "
                     "where trim(l.NumEmployeur) = ? and l.Type_Dac = ? and l.Periode = ? "
                     "order by s.Nom, s.Prenom, s.date_naiss"),
      common::Principal()->cnx, {decl_.employeur, decl_.type, decl_.periode});
  DataGrid2->setDataSource(rsLignes_.get());
  DataGrid2->refresh();
  dac::dessinerColonnes(DataGrid2, {{"Num_Salarie", "N° SS"},
                                    {"nom", "Nom"},
                                    {"Prenom", "Prenom"},
                                    {"Assiette", "Assiette", "### ### ### ##0.00"},
                                    {"NBJT", "Durée"},
                                    {"Type_Nbjt", "Type"},
                                    {"date_naiss", "D.Naissance"},
                                    {"Date_ES", "Date E/S"},
                                    {"Type_ES", "Type E/S"}});
}

bool frm_add_Lndac::choisir(const QString& num, int compteur, const QString& nom, const QString& prenom,
                            const QVariant& naissance) {
  // A refusal leaves the window as it was, with the employee grid still usable.
  if (const QString doublon = dac::refusLigneExistante(common::Principal()->cnx, decl_, num, compteur);
      !doublon.isEmpty()) {
    Avertir(doublon);
    return false;
  }
  Lab_nom->setText(QStringLiteral("Nom : ") + nom);
  lab_prenom->setText(QStringLiteral("Prénom : ") + prenom);
  Lab_date_naiss->setText(QStringLiteral("Date.Naiss : ") + dac::texteLie(dac::dateLue(naissance)));
  numChoisi_ = num;
  // numChoisi_ and cpt hold the chosen employee's key for Valider_Saisie, dansAutreDeclaration and
  // ajouterLigne.
  cpt = compteur;
  Frame1->setEnabled(true);
  Frame3->setEnabled(false);
  FramSalarie->setEnabled(false);
  // The first field that a lock box does not freeze takes the focus.
  for (QWidget* w : std::initializer_list<QWidget*>{champs.CmbES, champs.MskDateES, champs.TxtAssiette, champs.CmbDT,
                                                    champs.TxtNbJT, cmdok})
    if (w->isEnabled()) {
      w->setFocus();
      break;
    }
  return true;
}

void frm_add_Lndac::CmdAff_Click() {
  try {
    // Refused when the employee list is missing or empty, or when its position is below 1, so no
    // current row is read.
    if (!rsSalaries_ || rsSalaries_->empty() || rsSalaries_->absolutePosition() < 1) {
      Avertir(QStringLiteral("Veullez créer les employés en premier SVP!"));
      return;
    }
    platform::Recordset& rs = *rsSalaries_;
    // cpt_z is read with the number because an employee is keyed by both.
    choisir(vb::textOr(rs.field(QStringLiteral("Num_Salarie"))), rs.field(QStringLiteral("cpt_z")).toInt(),
            vb::textOr(rs.field(QStringLiteral("Nom"))), vb::textOr(rs.field(QStringLiteral("Prenom"))),
            rs.field(QStringLiteral("Date_naiss")));
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_add_Lndac::cmdins_Click() {
  try {
    frm_ins_num_sal* picker = frm_ins_num_sal::obtenir();
    picker->init();
    platform::ui().showModal(picker);
    // The picker reports through static members, which are read only after its modal loop has
    // returned with ok set.
    if (!frm_ins_num_sal::ok) return;
    const QString num = frm_ins_num_sal::num;
    const int compteur = frm_ins_num_sal::cpt;
    platform::Recordset rs;
    rs.open(QStringLiteral("select nom, prenom, date_naiss from salarie where num_salarie = ? and cpt_z = ?"),
            common::Principal()->cnx, {vb::Trim(num), compteur});
    QString nom, prenom;
    QVariant naissance;
    // With no matching employee the labels show empty names, and choisir still runs its duplicate
    // check.
    if (!rs.empty()) {
      rs.moveFirst();
      nom = vb::textOr(rs.field(0));
      prenom = vb::textOr(rs.field(1));
      naissance = rs.field(2);
    }
    choisir(num, compteur, nom, prenom, naissance);
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

bool frm_add_Lndac::Valider_Saisie() {
  // The verdict is kept in dernier_ because ajouterLigne stores values from it after the
  // other-declaration question.
  dernier_ = dac::Valider_Saisie(dac::lireSaisie(champs, numChoisi_, decl_.periode), dac::FenetreLigne::Saisie,
                                 dac::demanderOuiNon);
  switch (dernier_.issue) {
    case dac::Verdict::Issue::Valide:
      return true;
    case dac::Verdict::Issue::Refusee:
      Avertir(dernier_.message);
      break;
    case dac::Verdict::Issue::Abandonnee:
      // An abandoned entry resets the frame and returns to employee choice.
      CmdInit_Click();
      break;
    // Non keeps the entry as typed and shows no message.
    case dac::Verdict::Issue::Non:
      break;
  }
  return false;
}

void frm_add_Lndac::cmdok_Click() {
  try {
    common::Programme* m = common::Principal();
    // The header is checked first, since it may no longer exist; in that case nothing is validated
    // or asked.
    if (const QString refus = dac::refusEnteteDisparue(m->cnx, decl_); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    if (!Valider_Saisie()) return;
    if (dac::dansAutreDeclaration(m->cnx, decl_, numChoisi_, cpt) &&
        !dac::demanderOuiNon(
            QStringLiteral("Ce salarié existe dans une autre déclaration pour le même employeur et pour la même "
                           "période, voulez vous l'enregistrer dans cette DAC complémentaire ?")))
      return;
    // The fields are read again only for the unit and movement, which ajouterLigne takes beside
    // the verdict.
    const dac::SaisieLigne s = dac::lireSaisie(champs, numChoisi_, decl_.periode);
    dac::ajouterLigne(m->cnx, {numChoisi_, cpt, decl_}, dernier_, s.unite, s.mouvement);
    // The main program's shared list of lines is refreshed as well as this window's own grid, then
    // the frame is reset for the next employee with locked values kept.
    dac::relire(m->rs_lndac);
    rsLignes_->requery();
    CmdInit_Click();
  } catch (const platform::RuleRefusal& e) {
    // Another copy gave the employee a line meanwhile: the rule's own box.
    Affiche_Erreur(e);
  } catch (const std::exception& e) {
    // An error that is not a VbError shows the number 0 in the box.
    const auto* v = dynamic_cast<const platform::VbError*>(&e);
    platform::MsgBox(QStringLiteral("Error ") + QString::number(v ? v->number() : 0) + QStringLiteral(" (") +
                         platform::describe(e) + QStringLiteral(") in procedure cmdok_Click of Feuille frm_add_LnDac"),
                     platform::Buttons::Ok, platform::Icon::None, common::AppTitle);
  }
}

void frm_add_Lndac::CmdInit_Click() {
  // Undoes choisir: the entry frame locks again and employee choice reopens.
  Frame1->setEnabled(false);
  Frame3->setEnabled(true);
  FramSalarie->setEnabled(true);
  Lab_nom->clear();
  lab_prenom->clear();
  Lab_date_naiss->clear();
  numChoisi_.clear();
  Vider_Champs();
}

void frm_add_Lndac::Vider_Champs() {
  // Only unlocked fields are emptied; the amount and duration go back to 0, not to blank.
  if (!ChkDE->isChecked()) champs.CmbES->setCurrentIndex(-1);
  if (!ChkDA->isChecked()) champs.MskDateES->setText(dac::kDateVide);
  if (!ChKDR->isChecked()) champs.TxtAssiette->setText(QStringLiteral("0"));
  if (!ChKNbh->isChecked()) champs.CmbDT->setCurrentIndex(-1);
  if (!ChkMth->isChecked()) champs.TxtNbJT->setText(QStringLiteral("0"));
}

void frm_add_Lndac::cmdanul_Click() {
  // The lines window lists all lines again; when that fails the window stays.
  QPointer<frmlndac> lignes = lignes_;
  // The guard skips the reinit if the lines window is destroyed before the close completes.
  closeAsked([lignes] {
    if (lignes) lignes->reinit();
  });
}
