// Two copies of the program on one database file. Copy A's window checks a
// rule over other rows (an employee's DAS lines, one CI or DAC line per
// employee, a key no two rows share), then asks its question; copy B writes
// while the question waits (or, where nothing is asked, after A's check).
// A's save is then refused with the rule's own text in one box, shown once no
// transaction is open, and nothing of A is written: the file, read by copy B,
// holds B's row only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <thread>

#include "ci/ci_store.h"
#include "ci/frm_add_ln_ci.h"
#include "ci/frm_ent_ci.h"
#include "ci/frm_ln_ci.h"
#include "ci/frm_mod_entci.h"
#include "common/keys.h"
#include "common/transfer_window.h"
#include "dac/frm_add_lndac.h"
#include "dac/frmdecnom.h"
#include "dac/frmlndac.h"
#include "dac/lignes_dac.h"
#include "dac/transfert_dac.h"
#include "das/das_transfer.h"
#include "das/entete_das.h"
#include "das/frm_add_lndas.h"
#include "das/frmentdas.h"
#include "das/frmlndas.h"
#include "das/ligne_das.h"
#include "platform/data_grid.h"
#include "platform/mask_ed_box.h"
#include "platform/rule_write.h"
#include "platform/vb_values.h"
#include "registers/bank_rules.h"
#include "registers/campaign_rules.h"
#include "registers/employee_save.h"
#include "registers/employer_rules.h"
#include "registers/frm_imp.h"
#include "registers/frmsalarie.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/registers/employee_fixture.h"
#include "tests/registers/employee_rows.h"

using testing_support::StartedApp;

namespace {

// Checks that each save re-applies its rules at the moment it writes, when a second Connection on
// the same file (copy B) has changed rows since copy A's window checked them. RegleALEcriture
// drives the real windows and runs B's statements from the message hook when A's named question
// appears. EtapeALEcriture calls the database steps directly after B's writes and expects a
// platform::RuleRefusal. ClicSousVerrou and the transfer suites run B on its own thread holding
// the write lock (EcritureRetenue), so A's write has to wait and then meets B's committed rows.
// Shared helpers seed rows through app.cnx() and requery the main window's recordsets so that
// windows opened later list those rows, and each case ends by reading the file through a fresh
// Connection.
const QString kEmp = QStringLiteral("12345678");
// The employee number typed by copy A: ten digits followed by what Cle_SS returns for them. The
// entry helpers split it with left(10) and mid(10), so they expect the key to be everything after
// the tenth character.
const QString kNum = QStringLiteral("8512345678") + Cle_SS(QStringLiteral("8512345678"));
// A second number built the same way. Renumberings move an employee to it, and copy B's rows use
// it, so it has to differ from kNum for B's row not to clash with A's stored one.
const QString kNum2 = QStringLiteral("8512349999") + Cle_SS(QStringLiteral("8512349999"));
// The CI reference that B's Detail_CI rows and A's direct CI writes both name, so both land under
// the same header that avecCi creates.
const QString kRefCi = QStringLiteral("123456780000000001");

// Refusal texts are compared with == against the box or the exception, so every character counts,
// including the trailing blank at the end of this one.
const QString kDeuxLignes = QStringLiteral(
    "au moins deux lignes DAS existe déja pour ce salarié!, vous pouvez cumulé les assiettes et la durée travaillée "
    "en cas de plusieurs entrées/sorties durant la campagne ");
const QString kMemeDate =
    QStringLiteral("Erreur, Date Entrée/ sortie est la même sur une autre ligne, veuillez la corriger SVP!");
const QString kLigneCi = QStringLiteral("une ligne Ci existe déja pour ce salarié!");
const QString kLigneDac = QStringLiteral("Vous avez déja créer une ligne pour ce salarié, ajout impossible !");

// What went away, as the clerk is told when the write finds it gone.
const QString kEnteteDas = QStringLiteral("L'entête de cette DAS n'existe plus : la ligne ne peut pas être ajoutée.");
const QString kEnteteCi = QStringLiteral(
    "L'entête de cette déclaration CI n'existe plus : un autre poste ou une autre copie du programme l'a supprimée ou "
    "lui a donné une autre référence. La ligne n'a pas été ajoutée.");
const QString kEnteteDac = QStringLiteral(
    "L'entête de cette DAC n'existe plus : un autre poste ou une autre copie du programme l'a supprimée. La ligne n'a "
    "pas été ajoutée.");
// The refusal shown when an employee's row has gone. %1 receives the full number as A typed it,
// for example kNum in the DAS, CI and DAC parent cases.
QString salarieParti(const QString& num) {
  return QStringLiteral(
             "Le salarié %1 n'existe plus dans la table des salariés : un autre poste ou une autre copie du programme "
             "l'a supprimé ou lui a donné un autre numéro. Rien n'a été enregistré.")
      .arg(num);
}
// Same as salarieParti, for an employer whose row was deleted or renumbered. The cases pass kEmp,
// the number A's header or declaration still names.
QString employeurParti(const QString& num) {
  return QStringLiteral(
             "L'employeur %1 n'existe plus dans la table des employeurs : un autre poste ou une autre copie du "
             "programme l'a supprimé ou lui a donné un autre numéro. Rien n'a été enregistré.")
      .arg(num);
}
// The text expected when copy B has stored another employee with the same bank account that A's
// new employee carries.
const QString kCompteBancaire =
    QStringLiteral("Ce compte bancaire est affecté à un autre employé, vous ne pouvez l'affecter à cet employé !");
// Count template: kNombre.arg("ligne_das") gives "select count(*) from ligne_das". It is used
// wherever the expected state is that A wrote nothing, the value being "0".
const QString kNombre = QStringLiteral("select count(*) from %1");

// Looks up an open window by its object name and casts it. qobject_cast yields nullptr for a
// missing window or another class, which the callers' ASSERT_TRUE checks catch before the widgets
// are used.
template <class F>
F* fenetre(StartedApp& app, const char* nom) {
  return qobject_cast<F*>(app.main().fenetre(QString::fromLatin1(nom)));
}

// ---- Rows written by copy A before its window opens.

void employeur(StartedApp& app) {
  // The employer kEmp is bound as a parameter. rs_emp is requeried so the combo boxes and windows
  // opened afterwards list it.
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, "
                                   "'SARL DU SUD', 'ALGER', '0661000000', '')"),
                    {kEmp});
  app.main().rs_emp.requery();
}

// Writes the nationality rows and then employee kNum, born in commune 1601. rs_nat and rs_sal are
// requeried so the windows' employee look-ups find him.
void salarie(StartedApp& app) {
  employee_rows::ajouterNationalites(app.cnx());
  employee_rows::Ligne l;
  l.num = kNum;
  l.communeNaiss = QStringLiteral("1601");
  employee_rows::ajouter(app.cnx(), l);
  app.main().rs_nat.requery();
  app.main().rs_sal.requery();
}

// The DAS setting: employer, the 2010 campaign, employee kNum, and one principal header (Type 1)
// of kEmp for 2010 with one employee. The "wdas" menu item is enabled by hand so that ajoutDas and
// saisirEnteteDas can trigger it.
void avecDas(StartedApp& app) {
  employeur(app);
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'campagne 2010')"));
  app.main().rs_annee.requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
  salarie(app);
  app.cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values "
                                   "(?, 2010, 1, 1000, 1)"),
                    {kEmp});
  app.main().rs_EntDas.requery();
}

// One DAS line of kNum under header kEmp/2010/type 1, with 5 days. The chained arg calls fill %1
// and %2 first, then %3, then %4 and %5. For example, ligneDas(4000, "2010-05-02", "S") writes
// sal_annuel 4000, date_es '2010-05-02' and type_date_es 'S'.
QString ligneDas(double salaire, const char* date, const char* mouvement) {
  return QStringLiteral(
             "insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, nbj_travail, "
             "type_dure, date_es, type_date_es, Confirme, MotifDuree) values ('%1', 1, '%2', 2010, 1, %3, 5, 'J', "
             "'%4', '%5', 'N', '')")
      .arg(kNum, kEmp)
      .arg(salaire)
      .arg(QLatin1String(date), QLatin1String(mouvement));
}

// The DAC setting: employer, employee, period 2024T1 in state 'N', and the principal DAC header
// (Type_Dac 1) of kEmp for that period. Both recordsets are requeried for the windows.
void avecDac(StartedApp& app) {
  employeur(app);
  salarie(app);
  app.cnx().execute(QStringLiteral("insert into Periode (Code, Etat) values ('2024T1', 'N')"));
  app.cnx().execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                                   "Effectif_Reel, Type_Dac) values (?, '2024T1', 1000, 1, 0, 1)"),
                    {kEmp});
  app.main().rs_periode.requery();
  app.main().rs_EntDac.requery();
}

// One DAC line of kNum in 2024T1, type 1, entering on 2024-01-02 with 22 days. Only the amount
// varies between cases.
QString ligneDac(double assiette) {
  return QStringLiteral(
             "insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, Assiette, NBJT, "
             "Type_Nbjt, Date_ES, Type_ES) values ('%1', 1, '2024T1', 1, '%2', %3, 22, 'J', '2024-01-02', "
             "'E')")
      .arg(kNum, kEmp)
      .arg(assiette);
}

// The clock is set to 2009-03-01 before the CI header is written and before any CI window opens,
// so date checks made through app.ui() run against that day.
void avecCi(StartedApp& app) {
  employeur(app);
  salarie(app);
  app.ui().setToday(QDate(2009, 3, 1));
  ci_fixture::entete(app.cnx(), ci_fixture::Entete{});
  app.main().rs_EntCi.requery();
}

// ---- The windows, opened as a clerk opens them.

frm_add_lndas* ajoutDas(StartedApp& app) {
  app.main().item(QStringLiteral("wdas"))->trigger();
  auto* f = fenetre<frmentdas>(app, "frmentdas");
  const QModelIndex cellule = f->DataGrid1->model()->index(0, 0);
  QTest::mouseClick(f->DataGrid1->viewport(), Qt::LeftButton, {}, f->DataGrid1->visualRect(cellule).center());
  QApplication::processEvents();
  f->DataGrid1_DblClick();
  fenetre<frmlndas>(app, "frmlndas")->cmdajt->click();
  return fenetre<frm_add_lndas>(app, "frm_add_lndas");
}

// "Ajouter": 3000 for 5 days, leaving on the date given.
void saisirLigneDas(StartedApp& app, const char* date) {
  frm_add_lndas* a = ajoutDas(app);
  ASSERT_TRUE(a);
  // The number goes in two parts, ten digits and then the key. Each LostFocus handler is called
  // directly, so the window's own look-ups run as they would when a clerk leaves the field.
  a->num_saledit->setText(kNum.left(10));
  a->num_saledit_LostFocus();
  a->mskcle->setText(kNum.mid(10));
  a->mskcle_LostFocus();
  a->sal_annueledit->setText(QStringLiteral("3000"));
  a->setduree(5, QStringLiteral("J"));
  a->choisirMouvement(das::Mouvement::Sortie);
  a->dateBox->setText(QString::fromLatin1(date));
}

void creerDas(StartedApp& app) { fenetre<frm_add_lndas>(app, "frm_add_lndas")->cmdok->click(); }

// The CI entry window of the only declaration, the employee and the line
// typed; the hours as given.
void saisirLigneCi(StartedApp& app, const char* heures) {
  // The row is selected and column 2 of row 0 made current before "cmddetail", because the detail
  // button acts on the grid's current row.
  app.main().item(QStringLiteral("wTraitCi"))->trigger();
  auto* f = fenetre<FrmEntCi>(app, "FrmEntCi");
  f->DataGrid1->selectRow(0);
  f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2));
  f->cmddetail->click();
  fenetre<frmlnCi>(app, "frmlnCi")->cmdajt->click();
  auto* a = fenetre<frm_add_LnCi>(app, "frm_add_LnCi");
  ASSERT_TRUE(a);
  // Sends a FocusOut event to the widget, which runs the window's focus-out checks without moving
  // real focus. This works the same under an offscreen test run.
  auto quitter = [](QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  };
  a->num_saledit->setText(kNum.left(10));
  quitter(a->num_saledit);
  a->mskcle->setText(kNum.mid(10));
  quitter(a->mskcle);
  a->MskDateEmbauche->setText(QStringLiteral("01/03/2005"));
  quitter(a->MskDateReprise);
  a->TxtNbHeure->setText(QString::fromLatin1(heures));
  quitter(a->TxtNbHeure);
  a->TxtMtHoraire->setText(QStringLiteral("150"));
  quitter(a->TxtMtHoraire);
}

void creerCi(StartedApp& app) { fenetre<frm_add_LnCi>(app, "frm_add_LnCi")->cmdok->click(); }

// The DAC entry window of the only declaration, its only employee chosen
// with ">>" (the window's check of a line already there passes), the line
// typed with the amount given.
void saisirLigneDac(StartedApp& app, const char* assiette) {
  app.main().item(QStringLiteral("wTraitDecNom"))->trigger();
  auto* f = fenetre<frmDecNom>(app, "frmDecNom");
  // Absolute position 1 puts the header recordset on its first row. The emitted rowColChange makes
  // the window take that header as the chosen one, as a grid click would.
  app.main().rs_EntDac.setAbsolutePosition(1);
  emit f->DataGrid1->rowColChange();
  f->cmddetail->click();
  fenetre<frmlndac>(app, "frmlndac")->cmdajt->click();
  auto* a = fenetre<frm_add_Lndac>(app, "frm_add_Lndac");
  ASSERT_TRUE(a);
  a->DataGrid1->selectRow(0);
  a->CmdAff->click();
  // Frame1 is enabled only once the employee chosen with ">>" has been accepted. When it is not,
  // every recorded box text is printed to show which check stopped it.
  ASSERT_TRUE(a->Frame1->isEnabled()) << app.ui().texts().join(u'|').toStdString();
  a->champs.CmbES->setCurrentIndex(a->champs.CmbES->findText(QStringLiteral("Entree")));
  a->champs.MskDateES->setText(QStringLiteral("02/01/2024"));
  a->champs.TxtAssiette->setText(QString::fromLatin1(assiette));
  a->champs.CmbDT->setCurrentIndex(a->champs.CmbDT->findText(QStringLiteral("Jours")));
  a->champs.TxtNbJT->setText(QStringLiteral("22"));
}

void creerDac(StartedApp& app) { fenetre<frm_add_Lndac>(app, "frm_add_Lndac")->cmdok->click(); }

// A new header of the employer for 2010, typed in the header window;
// complementary when asked (the employer has no principal one: a question).
void saisirEnteteDas(StartedApp& app, bool complementaire) {
  // Opens the header window and fills employer, year, sums and the complementary box. Nothing is
  // saved until creerEnteteDas clicks "cmdajt".
  app.main().item(QStringLiteral("wdas"))->trigger();
  auto* f = fenetre<frmentdas>(app, "frmentdas");
  ASSERT_TRUE(f);
  f->cmbemp->setCurrentIndex(f->cmbemp->findText(kEmp));
  f->cmbannee->setCurrentIndex(f->cmbannee->findText(QStringLiteral("2010")));
  f->cmplCheck->setChecked(complementaire);
  f->sumEdit->setText(QStringLiteral("1000"));
  f->total_salEdit->setText(QStringLiteral("00001"));
}

void creerEnteteDas(StartedApp& app) { fenetre<frmentdas>(app, "frmentdas")->cmdajt->click(); }

// Like avecDas but without employee or header, for the cases that create a DAS header themselves.
void employeurEtAnnee(StartedApp& app) {
  employeur(app);
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'campagne 2010')"));
  app.main().rs_annee.requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
}

// ---- The cases.

// Copy B's statements, run in order.
struct Ecritures : QStringList {
  Ecritures(const QString& sql) : QStringList{sql} {}  // NOLINT: one statement reads as itself
  Ecritures(std::initializer_list<QString> sql) : QStringList(sql) {}
};

// One window case. preparer seeds rows, saisir opens and fills the window, enregistrer clicks
// save. pendant is the start of the question during which B writes. refus is the exact text of the
// single box expected after it. etat is SQL that B reads afterwards, and attendu its value as a
// string.
struct Cas {
  const char* nom;
  std::function<void(StartedApp&)> preparer;
  std::function<void(StartedApp&)> saisir;       // the window opened and filled (its own checks before the save)
  std::function<void(StartedApp&)> enregistrer;  // the save
  // The question during which copy B writes; none: B writes after the
  // window's own check, before the save.
  QString pendant;
  Ecritures parB;  // copy B's writes
  QString refus;
  QString etat;     // read by copy B afterwards
  QString attendu;  // B's row only
};

// Lists DAS lines in insertion order as salary@date. printf '%.0f' drops decimals, so rows of 1000
// and 4000 read "1000@2009-09-01 4000@2010-05-02".
const QString kLignesDas = QStringLiteral(
    "select group_concat(printf('%.0f@%s', sal_annuel, date_es), ' ') from (select * from ligne_das order by rowid)");
// DAC lines as number|amount. These cases expect one line, so the missing order does not matter.
const QString kLignesDac =
    QStringLiteral("select group_concat(printf('%s|%.0f', NumSalarie, Assiette), ' ') from Ligne_Dac");
// CI lines as number|hours. The '%d' prints B's 24 hours as "24", which tells it apart from A's
// 201 or 40.
const QString kLignesCi =
    QStringLiteral("select group_concat(printf('%s|%d', N_SecSoc, Nb_Heure), ' ') from Detail_CI");

const Cas kCas[] = {
    // The employee has one line; A adds a second, B another while A's
    // mean-salary question waits.
    {"DasDeuxLignes",
     [](StartedApp& app) {
       avecDas(app);
       // The employee's existing line, entering on 2009-09-01. With B's line added while the
       // question waits, the employee has two lines before A's save writes, and the two-lines rule
       // applies.
       app.cnx().execute(ligneDas(1000, "2009-09-01", "E"));
     },
     [](StartedApp& app) { saisirLigneDas(app, "01/05/2010"); }, creerDas,
     QStringLiteral("le salaire déclaré mensuel moyen est de : "), ligneDas(4000, "2010-05-02", "S"), kDeuxLignes,
     kLignesDas, QStringLiteral("1000@2009-09-01 4000@2010-05-02")},
    // No line yet; A and B each add one leaving on the same day.
    {"DasMemeDate", [](StartedApp& app) { avecDas(app); }, [](StartedApp& app) { saisirLigneDas(app, "01/05/2010"); },
     creerDas, QStringLiteral("le salaire déclaré mensuel moyen est de : "), ligneDas(4000, "2010-05-01", "S"),
     kMemeDate, kLignesDas, QStringLiteral("4000@2010-05-01")},
    // 201 hours: the question comes before the window's own look-up.
    {"CiUneLigneParSalarie", avecCi, [](StartedApp& app) { saisirLigneCi(app, "201"); }, creerCi,
     QStringLiteral("le nombre d'heures à indemniser est supérieur à 200"),
     QStringLiteral("insert into Detail_CI values ('%1', '%2', 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, 150, "
                    "2700)")
         .arg(kRefCi, kNum),
     kLigneCi, kLignesCi, kNum + QStringLiteral("|24")},
    // The employee was free when A chose it; B adds its line while A's SMIG
    // question waits.
    {"DacSousLeSmig", avecDac, [](StartedApp& app) { saisirLigneDac(app, "1000"); }, creerDac,
     QStringLiteral("l'assiette déclarée est en dessous du SMIG"), ligneDac(5000), kLigneDac, kLignesDac,
     kNum + QStringLiteral("|5000")},
    // The same line by both copies, nothing asked: once the raw « Error 40002 ».
    {"DacMemeLigne", avecDac, [](StartedApp& app) { saisirLigneDac(app, "50000"); }, creerDac, QString(),
     ligneDac(5000), kLigneDac, kLignesDac, kNum + QStringLiteral("|5000")},
    // A new employee without any account: the question waits, B stores an
    // employee under the same number.
    {"SalarieMemeNumero", [](StartedApp&) {}, [](StartedApp&) {},
     [](StartedApp& app) {
       // No bank and no postal account, so the save asks its account question. The assertion makes
       // sure the fixture's number is kNum, the number B then stores first.
       EmployeeInput e = employee_fixture::national();
       e.banque = kSansCompteBancaire;
       e.ccp.clear();
       ASSERT_EQ(e.numSS + e.cle, kNum);
       enregistrerNouveauSalarie(e, app.cnx(), app.main().rs_sal);
     },
     QStringLiteral("Etes vous sur que ce salarié ne possède pas de numéros de compte CCP ou bancaire ?"),
     QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom) values ('%1', 1, 'COPIE', 'B')").arg(kNum),
     QStringLiteral("Ce Numéro de Salarié Existe Déja!"),
     QStringLiteral("select group_concat(Num_Salarie || '|' || nom, ' ') from salarie"),
     kNum + QStringLiteral("|COPIE")},
    // A stored employee renumbered: B stores an employee under the new number
    // while the account question waits; A keeps its number (shown again).
    {"SalarieNouveauNumero", salarie, [](StartedApp&) {},
     [](StartedApp& app) {
       // The first stored employee is held as the modification window holds it. The save is then
       // asked to move him from kNum to kNum2, which B takes while the question waits.
       platform::HeldRow ligne;
       app.main().rs_sal.moveFirst();
       ligne.hold(app.main().rs_sal);
       EmployeeInput e = employee_fixture::national();
       e.numSS = kNum2.left(10);
       e.cle = kNum2.mid(10);
       e.banque = kSansCompteBancaire;
       e.ccp.clear();
       enregistrerSalarieModifie(e, kNum.left(10), kNum.mid(10), app.cnx(), ligne, app.main().rs_sal);
       // After the refusal the input is set back to the number still stored, which is the number
       // the window shows again.
       EXPECT_EQ(e.numSS + e.cle, kNum);
     },
     QStringLiteral(" Etes vous sur que ce salarié ne possède pas de numéro de compte CCP ou bancaire ?"),
     QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom) values ('%1', 1, 'COPIE', 'B')").arg(kNum2),
     QStringLiteral("Ce numéro est déja affecté à un autre employé, modification N° SS non autorisée!"),
     QStringLiteral("select group_concat(Num_Salarie || '|' || nom, ' ') from (select * from salarie order by nom)"),
     kNum + QStringLiteral("|BENALI ") + kNum2 + QStringLiteral("|COPIE")},
};

// What a line or a header names goes away while A's question waits.
const Cas kParents[] = {
    // B makes the header complementary: it becomes number 2 and its line follows.
    {"DasLigneEnteteRenumerote",
     [](StartedApp& app) {
       avecDas(app);
       app.cnx().execute(ligneDas(1000, "2009-09-01", "E"));
     },
     [](StartedApp& app) { saisirLigneDas(app, "01/05/2010"); },
     creerDas,
     QStringLiteral("le salaire déclaré mensuel moyen est de : "),
     {QStringLiteral("update entete_das set Type = 2"), QStringLiteral("update ligne_das set type_das = 2")},
     kEnteteDas,
     QStringLiteral("select group_concat(type_das || '@' || sal_annuel, ' ') from ligne_das"),
     QStringLiteral("2@1000.0")},
    {"DasLigneEnteteSupprimee",
     avecDas,
     [](StartedApp& app) { saisirLigneDas(app, "01/05/2010"); },
     creerDas,
     QStringLiteral("le salaire déclaré mensuel moyen est de : "),
     {QStringLiteral("delete from entete_das")},
     kEnteteDas,
     kNombre.arg(QStringLiteral("ligne_das")),
     QStringLiteral("0")},
    {"DasLigneSalarieSupprime",
     avecDas,
     [](StartedApp& app) { saisirLigneDas(app, "01/05/2010"); },
     creerDas,
     QStringLiteral("le salaire déclaré mensuel moyen est de : "),
     {QStringLiteral("delete from salarie")},
     salarieParti(kNum),
     kNombre.arg(QStringLiteral("ligne_das")),
     QStringLiteral("0")},
    {"DasLigneSalarieRenumerote",
     avecDas,
     [](StartedApp& app) { saisirLigneDas(app, "01/05/2010"); },
     creerDas,
     QStringLiteral("le salaire déclaré mensuel moyen est de : "),
     {QStringLiteral("update salarie set Num_Salarie = '%1'").arg(kNum2)},
     salarieParti(kNum),
     kNombre.arg(QStringLiteral("ligne_das")),
     QStringLiteral("0")},
    {"CiLigneEnteteSupprimee",
     avecCi,
     [](StartedApp& app) { saisirLigneCi(app, "201"); },
     creerCi,
     QStringLiteral("le nombre d'heures à indemniser est supérieur à 200"),
     {QStringLiteral("delete from Entete_CI")},
     kEnteteCi,
     kNombre.arg(QStringLiteral("Detail_CI")),
     QStringLiteral("0")},
    // Nothing asked: B deletes the header while the entry window is open.
    {"CiLigneEnteteSupprimeeFenetreOuverte",
     avecCi,
     [](StartedApp& app) { saisirLigneCi(app, "24"); },
     creerCi,
     QString(),
     {QStringLiteral("delete from Entete_CI")},
     kEnteteCi,
     kNombre.arg(QStringLiteral("Detail_CI")),
     QStringLiteral("0")},
    {"DacLigneEnteteSupprimee",
     avecDac,
     [](StartedApp& app) { saisirLigneDac(app, "1000"); },
     creerDac,
     QStringLiteral("l'assiette déclarée est en dessous du SMIG"),
     {QStringLiteral("delete from Entete_Dac")},
     kEnteteDac,
     kNombre.arg(QStringLiteral("Ligne_Dac")),
     QStringLiteral("0")},
    {"DacLigneSalarieSupprime",
     avecDac,
     [](StartedApp& app) { saisirLigneDac(app, "1000"); },
     creerDac,
     QStringLiteral("l'assiette déclarée est en dessous du SMIG"),
     {QStringLiteral("delete from salarie")},
     salarieParti(kNum),
     kNombre.arg(QStringLiteral("Ligne_Dac")),
     QStringLiteral("0")},
    // A moves the site's stop a day later and types a charge that raises its
    // question; B adds a line stopped on the former day while it waits.
    {"EnteteCiModifieeLigneArrivee",
     avecCi,
     [](StartedApp& app) {
       app.main().item(QStringLiteral("wTraitCi"))->trigger();
       auto* f = fenetre<FrmEntCi>(app, "FrmEntCi");
       const QModelIndex cellule = f->DataGrid1->model()->index(0, 2);
       QTest::mouseClick(f->DataGrid1->viewport(), Qt::LeftButton, {}, f->DataGrid1->visualRect(cellule).center());
       QApplication::processEvents();
       f->cmdmod->click();
       auto* m = fenetre<frm_mod_entci>(app, "frm_mod_entci");
       ASSERT_TRUE(m);
       m->MskDateArret->setText(QStringLiteral("06/01/2009"));
       m->SS26->setText(QStringLiteral("1"));
     },
     [](StartedApp& app) { fenetre<frm_mod_entci>(app, "frm_mod_entci")->cmdok->click(); },
     QStringLiteral("le montant des charges SS 26% est incorrecte, "),
     {QStringLiteral("insert into Detail_CI values ('%1', '%2', 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, 150, "
                     "2700)")
          .arg(kRefCi, kNum)},
     QStringLiteral("La ligne du salarié %1 (BENALI AHMED) est arrêtée le 05/01/2009, avant la date d'arrêt du "
                    "chantier (06/01/2009) : corrigez cette ligne ou la date d'arrêt SVP !")
         .arg(kNum),
     QStringLiteral("select date_arret || '|' || ChargePat || '|' || (select count(*) from Detail_CI) from Entete_CI"),
     QStringLiteral("2009-01-05|780.13|1")},
    // A complementary header without a principal one: B deletes the employer
    // while the question waits.
    {"EnteteDasEmployeurSupprime",
     employeurEtAnnee,
     [](StartedApp& app) { saisirEnteteDas(app, true); },
     creerEnteteDas,
     QStringLiteral("Cet employeur ne possede pas de Das principale"),
     {QStringLiteral("delete from employeur")},
     employeurParti(kEmp),
     kNombre.arg(QStringLiteral("entete_das")),
     QStringLiteral("0")},
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping the
// struct's bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class RegleALEcriture : public ::testing::TestWithParam<Cas> {
 protected:
  // The comma makes typed amounts read the same in every case. A null QChar is set in the
  // destructor so the setting does not carry over to the next test.
  RegleALEcriture() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~RegleALEcriture() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

// B opens the file after preparer, so it sees A's rows. When no question is named, B writes right
// after saisir, between the window's own checks and the click on save.
TEST_P(RegleALEcriture, TheOtherCopysRowStaysAndTheRuleSaysSo) {
  const Cas& c = GetParam();
  c.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  c.saisir(app);
  if (c.pendant.isEmpty())
    for (const QString& sql : c.parB) b.execute(sql);

  // Boxes shown while filling the window are cleared, so only the save's boxes are counted below.
  app.ui().clear();
  bool ecrit = false;
  bool libre = false;
  int question = -1;
  // The first box starting with pendant records its own index (the box is already in messages,
  // hence size()-1) and runs B's statements once, guarded by ecrit. A refusal box is then used to
  // prove that copy B can start a write at once.
  app.ui().onMessage = [&](const platform::MessageRequest& r) {
    if (!c.pendant.isEmpty() && !ecrit && r.text.startsWith(c.pendant)) {
      question = int(app.ui().messages.size()) - 1;  // this box, already recorded
      for (const QString& sql : c.parB) b.execute(sql);
      ecrit = true;
    }
    if (r.text == c.refus) {
      // The box waits with no transaction open: copy B takes the file at once.
      b.beginWriteTrans();
      b.rollbackTrans();
      libre = true;
    }
  };
  c.enregistrer(app);
  app.ui().onMessage = nullptr;

  if (!c.pendant.isEmpty()) {
    ASSERT_TRUE(ecrit) << app.ui().texts().join(u'|').toStdString();
  }
  // What follows the question (or the save's every box): the rule's box alone.
  const auto boites = app.ui().messages.mid(question + 1);
  ASSERT_EQ(boites.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(boites[0].text, c.refus);
  EXPECT_EQ(boites[0].icon, platform::Icon::Warning);
  EXPECT_EQ(boites[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
  EXPECT_TRUE(libre);
  // B reads the state through its own connection, so a write A had kept uncommitted would not show
  // as stored.
  EXPECT_EQ(b.scalar(c.etat).toString(), c.attendu);
}

// Each case is named by its nom field, for example RegleALEcriture with DasMemeDate.
INSTANTIATE_TEST_SUITE_P(Fenetres, RegleALEcriture, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });
INSTANTIATE_TEST_SUITE_P(Parents, RegleALEcriture, ::testing::ValuesIn(kParents),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- Every save that checks a key or a line rule, at its database step: the
// window's check passed, then copy B wrote, then the step writes. Refused
// with the rule's own text (and its icon); nothing of A is written.

struct Etape {
  const char* nom;
  std::function<void(StartedApp&)> preparer;
  Ecritures parB;
  std::function<void(StartedApp&)> ecrire;
  QString refus;
  QString etat;
  QString attendu;
  platform::Icon icone = platform::Icon::Warning;
};

// Bank code 999, used as the row A later renames to 998.
void banque(StartedApp& app) {
  app.cnx().execute(QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('999', 'BNA', 'BANQUE')"));
  app.main().rs_Banque.requery();
}

// The modification window's held row: the first row of that query.
void tenir(StartedApp& app, platform::Recordset& rs, platform::HeldRow& ligne, const QString& sql) {
  rs.open(sql, app.cnx());
  rs.moveFirst();
  ligne.hold(rs);
}

// The only CI header modified as its window saves it: the reference and the
// stop date given, the resume date and the rest as they are (9 employees).
void modifierEnteteCi(StartedApp& app, const QString& reference, const QDate& arret) {
  platform::Recordset rs;
  platform::HeldRow ligne;
  // The old reference is always kRefCi and the resume date 2009-01-08. The field map also sets
  // Effect_Mis_arret to 9, so finding the fixture's own count left in the file shows that A's row
  // was not written.
  tenir(app, rs, ligne, QStringLiteral("select * from Entete_CI"));
  ci::EnregistrerModification(app.cnx(), ligne, app.main().Rs_LnCi, kRefCi, reference, arret, QDate(2009, 1, 8),
                              {{QStringLiteral("N_Identifiant"), reference},
                               {QStringLiteral("date_arret"), arret},
                               {QStringLiteral("Effect_Mis_arret"), 9}});
}

const Etape kEtapes[] = {
    {"LigneDasDeuxLignes",
     [](StartedApp& app) {
       avecDas(app);
       app.cnx().execute(ligneDas(1000, "2009-09-01", "E"));
     },
     ligneDas(4000, "2010-05-02", "S"),
     [](StartedApp& app) {
       // The same line as ligneDasDeA but without cpt_z, added for 2010 as leaving on 2010-05-01.
       // The string is the date as the clerk typed it.
       das::LigneDas l;
       l.num_salarie = kNum;
       l.declaration = {kEmp, 2010, 1};
       l.sal_annuel = 3000;
       l.date_es = QDate(2010, 5, 1);
       l.type_date_es = QStringLiteral("S");
       das::ajouterLigne(app.cnx(), l, QStringLiteral("01/05/2010"));
     },
     kDeuxLignes, kLignesDas, QStringLiteral("1000@2009-09-01 4000@2010-05-02")},
    {"LigneDasMemeDate", [](StartedApp& app) { avecDas(app); }, ligneDas(4000, "2010-05-01", "S"),
     [](StartedApp& app) {
       das::LigneDas l;
       l.num_salarie = kNum;
       l.declaration = {kEmp, 2010, 1};
       l.sal_annuel = 3000;
       l.date_es = QDate(2010, 5, 1);
       // The same day as B's line, 2010-05-01, which is what the same-date rule compares. No
       // movement type is set here.
       das::ajouterLigne(app.cnx(), l, QStringLiteral("01/05/2010"));
     },
     kMemeDate, kLignesDas, QStringLiteral("4000@2010-05-01")},
    {"LigneCi", avecCi,
     QStringLiteral("insert into Detail_CI values ('%1', '%2', 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, 150, "
                    "2700)")
         .arg(kRefCi, kNum),
     [](StartedApp& app) {
       // 40 hours for kNum. B's line of 24 hours is the one kLignesCi must find afterwards.
       ci::AjouterLigne(app.main().Rs_LnCi, app.cnx(),
                        {kRefCi, kNum, 1, QStringLiteral("01/03/2005"), QStringLiteral("05/01/2009"),
                         QStringLiteral("08/01/2009"), 40, 100, 3000});
     },
     kLigneCi, kLignesCi, kNum + QStringLiteral("|24")},
    {"LigneDac", avecDac, ligneDac(5000),
     [](StartedApp& app) {
       // The verdict of a valid check: the line of 2024-01-02, 22 days and amount 1000, entering.
       // B's 5000 is what must remain.
       dac::Verdict v;
       v.issue = dac::Verdict::Issue::Valide;
       v.date = QDate(2024, 1, 2);
       v.duree = 22;
       v.assiette = 1000;
       dac::ajouterLigne(app.cnx(), {kNum, 1, {kEmp, QStringLiteral("2024T1"), 1}}, v, dac::UniteDuree::Jours,
                         dac::Mouvement::Entree);
     },
     kLigneDac, kLignesDac, kNum + QStringLiteral("|5000")},
    {"Banque", [](StartedApp&) {},
     QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('999', 'CPA', 'COPIE B')"),
     [](StartedApp& app) {
       // A adds code 999 after B has taken it. Only B's row, 999|CPA, may be left.
       banque::Ajouter(app.cnx(), app.main().rs_Banque, banque::Preparer(QStringLiteral("999"), "BNA", "BANQUE A"));
     },
     banque::kCodeExiste,
     QStringLiteral("select group_concat(Code || '|' || Abreviat, ' ') from Banque where Code > '900'"),
     QStringLiteral("999|CPA")},
    {"BanqueCodeChange", banque,
     QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('998', 'CPA', 'COPIE B')"),
     [](StartedApp& app) {
       platform::Recordset rs;
       platform::HeldRow ligne;
       tenir(app, rs, ligne, QStringLiteral("select * from Banque where Code = '999'"));
       // A renames code 999 to 998, which B took in the meantime. The file keeps both rows
       // unchanged: "998|CPA 999|BNA".
       banque::Ecrire(app.cnx(), ligne, banque::Preparer(QStringLiteral("998"), "BNA", "BANQUE"));
     },
     banque::kCodeExisteModification,
     QStringLiteral("select group_concat(Code || '|' || Abreviat, ' ') from (select * from Banque where Code > '900' "
                    "order by Code)"),
     QStringLiteral("998|CPA 999|BNA")},
    {"Employeur", [](StartedApp&) {},
     QStringLiteral("insert into employeur (num_emp, rais_soc, adresse) values ('%1', 'COPIE B', 'ORAN')").arg(kEmp),
     [](StartedApp& app) {
       // A adds employer kEmp, which B has just stored. The file keeps B's row under that number.
       employeur::Ajouter(app.cnx(), app.main().rs_emp,
                          {kEmp, QStringLiteral("SARL A"), QStringLiteral("ALGER"), QString(), QString()});
     },
     employeur::kNumeroExiste, QStringLiteral("select group_concat(num_emp || '|' || rais_soc, ' ') from employeur"),
     kEmp + QStringLiteral("|COPIE B")},
    {"EmployeurNumeroChange", employeur,
     QStringLiteral("insert into employeur (num_emp, rais_soc, adresse) values ('87654321', 'COPIE B', 'ORAN')"),
     [](StartedApp& app) {
       platform::Recordset rs;
       platform::HeldRow ligne;
       tenir(app, rs, ligne, QStringLiteral("select * from employeur"));
       // A moves the stored employer to 87654321, which B has taken. Both rows stay as they were.
       employeur::Ecrire(
           app.cnx(), ligne,
           {QStringLiteral("87654321"), QStringLiteral("SARL A"), QStringLiteral("ALGER"), QString(), QString()});
     },
     employeur::kNumeroExisteModification,
     QStringLiteral("select group_concat(num_emp || '|' || rais_soc, ' ') from (select * from employeur order by "
                    "num_emp)"),
     kEmp + QStringLiteral("|SARL DU SUD 87654321|COPIE B")},
    {"Annee", [](StartedApp&) {}, QStringLiteral("insert into annee (annee, compagne) values (2010, 'copie B')"),
     [](StartedApp& app) {
       // A adds campaign 2010 after B; the campaign text must remain B's "copie B".
       campagne::AjouterAnnee(app.cnx(), app.main().rs_annee, 2010, QStringLiteral("du 01/07/2009 au 30/06/2010"));
     },
     campagne::kAnneeExiste, QStringLiteral("select group_concat(annee || '|' || compagne, ' ') from annee"),
     QStringLiteral("2010|copie B")},
    {"Periodes", [](StartedApp&) {}, QStringLiteral("insert into Periode (Code, Etat) values ('2011T3', 'O')"),
     [](StartedApp& app) {
       // Whatever codes CodesTrimestre yields, Periode must end with B's row alone, so none of A's
       // periods is kept when one of them is taken.
       campagne::AjouterPeriodes(app.cnx(), app.main().rs_periode,
                                 campagne::CodesTrimestre(QStringLiteral("2011"), QStringLiteral("T3")));
     },
     campagne::kPeriodeExiste, QStringLiteral("select group_concat(Code || '|' || Etat, ' ') from Periode"),
     QStringLiteral("2011T3|O")},
    {"EnteteDasPrincipale",
     [](StartedApp& app) {
       employeur(app);
       app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'c')"));
     },
     QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values ('%1', 2010, 1, "
                    "500, 5)")
         .arg(kEmp),
     [](StartedApp& app) {
       // A principal header of kEmp for 2010, added after B has stored one. B's values, Type 1
       // with 5 employees, are what must remain.
       das::ajouterEntete(app.cnx(), app.main().rs_EntDas, kEmp, 2010, false, {1000, 1});
     },
     das::kPrincipaleExiste, QStringLiteral("select group_concat(Type || '|' || total_salarie, ' ') from entete_das"),
     QStringLiteral("1|5")},
    // A complementary header becomes principal while B adds a principal one:
    // refused with the window's information box.
    {"EnteteDasDevientPrincipale",
     [](StartedApp& app) {
       employeur(app);
       app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'c')"));
       app.cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) "
                                        "values (?, 2010, 2, 1000, 1)"),
                         {kEmp});
     },
     QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values ('%1', 2010, 1, "
                    "500, 5)")
         .arg(kEmp),
     [](StartedApp& app) {
       // The complementary header is held and saved as principal while B has added a principal
       // one. Both headers stay as they were, "1|5 2|1", and the refusal carries the Information
       // icon.
       platform::Recordset rs;
       platform::HeldRow ligne;
       tenir(app, rs, ligne, QStringLiteral("select * from entete_das where Type = 2"));
       das::modifierEntete(app.cnx(), ligne, *das::lireEntete(ligne), false, false, {2000, 2});
     },
     das::kPrincipaleExisteModification,
     QStringLiteral("select group_concat(Type || '|' || total_salarie, ' ') from (select * from entete_das order by "
                    "Type)"),
     QStringLiteral("1|5 2|1"), platform::Icon::Information},
    {"EnteteDacPrincipale",
     [](StartedApp& app) {
       employeur(app);
       app.cnx().execute(QStringLiteral("insert into Periode (Code, Etat) values ('2024T1', 'N')"));
     },
     QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, Effectif_Reel, "
                    "Type_Dac) values ('%1', '2024T1', 500, 5, 0, 1)")
         .arg(kEmp),
     [](StartedApp& app) {
       // A principal DAC header for 2024T1, added after B's. B's header, with 5 employees, must be
       // the only one.
       dac::ValeursDeclarees v;
       v.assiette = 1000;
       v.effectif = 1;
       dac::ajouterEntete(app.cnx(), app.main().rs_EntDac, kEmp, QStringLiteral("2024T1"), false, v);
     },
     dac::kPrincipaleExiste,
     QStringLiteral("select group_concat(Type_Dac || '|' || Effectif_total, ' ') from Entete_Dac"),
     QStringLiteral("1|5")},
};

// A line's declaration and employee, a header's employer, an employer's
// number and a transfer's destination, each changed by B after the window's
// check: the database step refuses.
das::LigneDas ligneDasDeA() {
  // A's DAS line for the parent cases: kNum with cpt_z 1, header kEmp/2010/type 1, leaving on
  // 2010-05-01 with 3000.
  das::LigneDas l;
  l.num_salarie = kNum;
  l.cpt_z = 1;
  l.declaration = {kEmp, 2010, 1};
  l.sal_annuel = 3000;
  l.date_es = QDate(2010, 5, 1);
  l.type_date_es = QStringLiteral("S");
  return l;
}
// A's CI line of 40 hours under kRefCi, used where B removes the header or renumbers the employee.
void ajouterLigneCiDeA(StartedApp& app) {
  ci::AjouterLigne(app.main().Rs_LnCi, app.cnx(),
                   {kRefCi, kNum, 1, QStringLiteral("01/03/2005"), QStringLiteral("05/01/2009"),
                    QStringLiteral("08/01/2009"), 40, 100, 3000});
}
dac::Verdict verdictDac() {
  dac::Verdict v;
  v.issue = dac::Verdict::Issue::Valide;
  v.date = QDate(2024, 1, 2);
  v.duree = 22;
  v.assiette = 1000;
  return v;
}
// A's DAC line of kNum under kEmp/2024T1/type 1, entering as verdictDac says.
void ajouterLigneDacDeA(StartedApp& app) {
  dac::ajouterLigne(app.cnx(), {kNum, 1, {kEmp, QStringLiteral("2024T1"), 1}}, verdictDac(), dac::UniteDuree::Jours,
                    dac::Mouvement::Entree);
}
// Two campaigns with their principal headers: the line of 2009, none in 2010.
void deuxCampagnesDas(StartedApp& app) {
  // ligneDas writes the line under 2010, and the update moves it to 2009. It rewrites every line,
  // which is only the one line here, so 2009 gets kNum's line and 2010 none.
  avecDas(app);
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2009, 'campagne 2009')"));
  app.cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values "
                                   "(?, 2009, 1, 1000, 1)"),
                    {kEmp});
  app.cnx().execute(ligneDas(1000, "2009-03-01", "E"));
  app.cnx().execute(QStringLiteral("update ligne_das set annee = 2009"));
}
// The DAC declaration of 2024T1 with its line, and the principal header of 2024T2.
void deuxPeriodesDac(StartedApp& app) {
  // The 2024T1 declaration with kNum's line of 1000, then period 2024T2 and its principal header
  // as the transfer's destination.
  avecDac(app);
  app.cnx().execute(ligneDac(1000));
  app.cnx().execute(QStringLiteral("insert into Periode (Code, Etat) values ('2024T2', 'N')"));
  app.cnx().execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                                   "Effectif_Reel, Type_Dac) values (?, '2024T2', 1000, 1, 0, 1)"),
                    {kEmp});
}

// Each declaration with its line of kNum, and copy A's modification of
// that line through the window's held row.
void avecLigneDas(StartedApp& app) {
  avecDas(app);
  app.cnx().execute(ligneDas(1000, "2009-09-01", "E"));
}
// A raises the existing line to 2000. When refused, the line must keep the 1000 that avecLigneDas
// wrote.
void modifierLigneDasDeA(StartedApp& app) {
  platform::Recordset rs;
  platform::HeldRow ligne;
  tenir(app, rs, ligne, QStringLiteral("select * from ligne_das"));
  das::Modification m;
  m.sal_annuel = 2000;
  m.nbj_travail = 5;
  m.type_dure = QStringLiteral("J");
  das::modifierLigne(app.cnx(), ligne, m);
}
void avecLigneCi(StartedApp& app) {
  avecCi(app);
  ci_fixture::Ligne l;
  l.numero = kNum;
  ci_fixture::ligne(app.cnx(), l);
}
// A changes the line to 30 hours. When refused, the stored line must still read the fixture's 24.
void modifierLigneCiDeA(StartedApp& app) {
  platform::Recordset rs;
  platform::HeldRow ligne;
  tenir(app, rs, ligne, QStringLiteral("select * from Detail_CI"));
  ci::ModifierLigne(app.cnx(), ligne,
                    {kRefCi, kNum, 1, QStringLiteral("01/03/2005"), QStringLiteral("05/01/2009"),
                     QStringLiteral("08/01/2009"), 30, 100, 3000});
}
void avecLigneDac(StartedApp& app) {
  avecDac(app);
  app.cnx().execute(ligneDac(5000));
}
// A rewrites the line with verdictDac's amount of 1000. When refused, B's reading must still be
// the 5000 that avecLigneDac wrote.
void modifierLigneDacDeA(StartedApp& app) {
  platform::Recordset rs;
  platform::HeldRow ligne;
  tenir(app, rs, ligne, QStringLiteral("select * from Ligne_Dac"));
  dac::modifierLigne(app.cnx(), ligne, verdictDac(), dac::UniteDuree::Jours, dac::Mouvement::Entree);
}

const Etape kEtapesParents[] = {
    {"LigneDasEnteteRenumerotee",
     avecDas,
     {QStringLiteral("update entete_das set Type = 2"), QStringLiteral("update ligne_das set type_das = 2")},
     [](StartedApp& app) { das::ajouterLigne(app.cnx(), ligneDasDeA(), QStringLiteral("01/05/2010")); },
     kEnteteDas,
     kNombre.arg(QStringLiteral("ligne_das")),
     QStringLiteral("0")},
    {"LigneDasSalarieRenumerote",
     avecDas,
     {QStringLiteral("update salarie set Num_Salarie = '%1'").arg(kNum2)},
     [](StartedApp& app) { das::ajouterLigne(app.cnx(), ligneDasDeA(), QStringLiteral("01/05/2010")); },
     salarieParti(kNum),
     kNombre.arg(QStringLiteral("ligne_das")),
     QStringLiteral("0")},
    {"ModificationLigneDasSalarieSupprime",
     avecLigneDas,
     {QStringLiteral("delete from salarie")},
     modifierLigneDasDeA,
     salarieParti(kNum),
     QStringLiteral("select sal_annuel from ligne_das"),
     QStringLiteral("1000")},
    // Another copy changed the header's number only (the lines stay under the former one).
    {"ModificationLigneDasEnteteRenumerotee",
     avecLigneDas,
     {QStringLiteral("update entete_das set Type = 2")},
     modifierLigneDasDeA,
     QStringLiteral("L'entête de cette DAS n'existe plus : la ligne ne peut pas être modifiée."),
     QStringLiteral("select sal_annuel from ligne_das"),
     QStringLiteral("1000")},
    {"ModificationLigneCiEnteteSupprimee",
     avecLigneCi,
     {QStringLiteral("delete from Entete_CI")},
     modifierLigneCiDeA,
     QStringLiteral("L'entête de cette déclaration CI n'existe plus : un autre poste ou une autre copie du programme "
                    "l'a supprimée ou lui a donné une autre référence. La ligne n'a pas été modifiée."),
     QStringLiteral("select Nb_Heure from Detail_CI"),
     QStringLiteral("24")},
    {"ModificationLigneDacEnteteSupprimee",
     avecLigneDac,
     {QStringLiteral("delete from Entete_Dac")},
     modifierLigneDacDeA,
     QStringLiteral("L'entête de cette DAC n'existe plus : un autre poste ou une autre copie du programme l'a "
                    "supprimée. La ligne n'a pas été modifiée."),
     QStringLiteral("select Assiette from Ligne_Dac"),
     QStringLiteral("5000")},
    {"LigneCiEnteteSupprimee",
     avecCi,
     {QStringLiteral("delete from Entete_CI")},
     ajouterLigneCiDeA,
     kEnteteCi,
     kNombre.arg(QStringLiteral("Detail_CI")),
     QStringLiteral("0")},
    {"LigneCiSalarieRenumerote",
     avecCi,
     {QStringLiteral("update salarie set Num_Salarie = '%1'").arg(kNum2)},
     ajouterLigneCiDeA,
     salarieParti(kNum),
     kNombre.arg(QStringLiteral("Detail_CI")),
     QStringLiteral("0")},
    // An employee's delete looks at DAS lines only: B may delete him while
    // A's modification window is open on his CI line.
    {"ModificationLigneCiSalarieSupprime",
     avecLigneCi,
     {QStringLiteral("delete from salarie")},
     modifierLigneCiDeA,
     salarieParti(kNum),
     QStringLiteral("select Nb_Heure from Detail_CI"),
     QStringLiteral("24")},
    {"LigneDacEnteteSupprimee",
     avecDac,
     {QStringLiteral("delete from Entete_Dac")},
     ajouterLigneDacDeA,
     kEnteteDac,
     kNombre.arg(QStringLiteral("Ligne_Dac")),
     QStringLiteral("0")},
    {"LigneDacSalarieSupprime",
     avecDac,
     {QStringLiteral("delete from salarie")},
     ajouterLigneDacDeA,
     salarieParti(kNum),
     kNombre.arg(QStringLiteral("Ligne_Dac")),
     QStringLiteral("0")},
    {"ModificationLigneDacSalarieSupprime",
     avecLigneDac,
     {QStringLiteral("delete from salarie")},
     modifierLigneDacDeA,
     salarieParti(kNum),
     QStringLiteral("select Assiette from Ligne_Dac"),
     QStringLiteral("5000")},
    {"EnteteDasEmployeurRenumerote",
     employeurEtAnnee,
     {QStringLiteral("update employeur set num_emp = '87654321'")},
     [](StartedApp& app) {
       // A adds a principal header for kEmp after B has renumbered that employer. Nothing may be
       // written under the number that has gone.
       das::ajouterEntete(app.cnx(), app.main().rs_EntDas, kEmp, 2010, false, {1000, 1});
     },
     employeurParti(kEmp),
     kNombre.arg(QStringLiteral("entete_das")),
     QStringLiteral("0")},
    {"EnteteCiEmployeurSupprime",
     employeur,
     {QStringLiteral("delete from employeur")},
     [](StartedApp& app) {
       // A adds a CI header naming kEmp after B has deleted the employer. Entete_CI must stay
       // empty.
       ci::AjouterEntete(app.cnx(), app.main().rs_EntCi, kEmp,
                         {{QStringLiteral("N_Identifiant"), kRefCi}, {QStringLiteral("N_employeur"), kEmp}});
     },
     employeurParti(kEmp),
     kNombre.arg(QStringLiteral("Entete_CI")),
     QStringLiteral("0")},
    {"EnteteDacEmployeurSupprime",
     employeur,
     {QStringLiteral("delete from employeur")},
     [](StartedApp& app) {
       dac::ValeursDeclarees v;
       v.assiette = 1000;
       v.effectif = 1;
       dac::ajouterEntete(app.cnx(), app.main().rs_EntDac, kEmp, QStringLiteral("2024T1"), false, v);
     },
     employeurParti(kEmp),
     kNombre.arg(QStringLiteral("Entete_Dac")),
     QStringLiteral("0")},
    // B's CI header names the employer while A renumbers it.
    {"EmployeurRenumeroteNommeParUneDeclaration",
     employeur,
     {QStringLiteral("insert into Entete_CI (N_Identifiant, N_employeur) values ('%1', '%2')").arg(kRefCi, kEmp)},
     [](StartedApp& app) {
       // A renumbers the employer while B's CI header names it. The employer keeps kEmp and its
       // name.
       platform::Recordset rs;
       platform::HeldRow ligne;
       tenir(app, rs, ligne, QStringLiteral("select * from employeur"));
       employeur::Ecrire(
           app.cnx(), ligne,
           {QStringLiteral("87654321"), QStringLiteral("SARL A"), QStringLiteral("ALGER"), QString(), QString()});
     },
     QStringLiteral("Des déclarations (DAS, CI ou DAC) portent le numéro de cet employeur : son numéro ne peut pas "
                    "être modifié."),
     QStringLiteral("select num_emp || '|' || rais_soc from employeur"),
     kEmp + QStringLiteral("|SARL DU SUD")},
    // A moves the site's stop a day later; B adds a line stopped on the
    // former day.
    {"ModificationEnteteCiLigneArrivee",
     avecCi,
     {QStringLiteral("insert into Detail_CI values ('%1', '%2', 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, 150, "
                     "2700)")
          .arg(kRefCi, kNum)},
     [](StartedApp& app) { modifierEnteteCi(app, kRefCi, QDate(2009, 1, 6)); },
     QStringLiteral("La ligne du salarié %1 (BENALI AHMED) est arrêtée le 05/01/2009, avant la date d'arrêt du "
                    "chantier (06/01/2009) : corrigez cette ligne ou la date d'arrêt SVP !")
         .arg(kNum),
     QStringLiteral("select date_arret || '|' || (select count(*) from Detail_CI) from Entete_CI"),
     QStringLiteral("2009-01-05|1")},
    // B's header takes the reference A gives its own: stored as typed, or
    // with a blank after it (the lines find their declaration trimmed).
    {"ModificationEnteteCiReferencePrise",
     avecCi,
     {QStringLiteral("insert into Entete_CI (N_Identifiant, N_employeur) values ('123456780000000002', '%1')")
          .arg(kEmp)},
     [](StartedApp& app) { modifierEnteteCi(app, QStringLiteral("123456780000000002"), QDate(2009, 1, 5)); },
     ci::kReferencePrise,
     QStringLiteral(
         "select group_concat(N_Identifiant || '|' || ifnull(Effect_Mis_arret, ''), ' ') from (select * from "
         "Entete_CI order by rowid)"),
     QStringLiteral("123456780000000001|2 123456780000000002|")},
    {"ModificationEnteteCiReferencePriseAvecUnBlanc",
     avecCi,
     {QStringLiteral("insert into Entete_CI (N_Identifiant, N_employeur) values ('12345678000000002 ', '%1')")
          .arg(kEmp)},
     [](StartedApp& app) { modifierEnteteCi(app, QStringLiteral("12345678000000002"), QDate(2009, 1, 5)); },
     ci::kReferencePrise,
     QStringLiteral(
         "select group_concat(N_Identifiant || '|' || ifnull(Effect_Mis_arret, ''), ' ') from (select * from "
         "Entete_CI order by rowid)"),
     QStringLiteral("123456780000000001|2 12345678000000002 |")},
    // B adds a line to the destination year after A's transfer checked it.
    {"TransfertDasLignesArrivees",
     deuxCampagnesDas,
     {ligneDas(4000, "2010-05-02", "S")},
     [](StartedApp& app) {
       // The source is the 2009 lines of kEmp. The rule copies to 2010, where B's line has arrived
       // in the meantime, so the copy is refused and only B's 4000 is in 2010.
       platform::Recordset source;
       source.openWhole(das_transfert::requeteLignes(), app.cnx(), {2009, kEmp});
       das_transfert::copier(app.cnx(), source, 2010, {das_transfert::regle(kEmp, 1, 0, 2010)});
     },
     QStringLiteral(" Existence de Lignes DAS  pour cette campagne, transfert non effectué !"),
     QStringLiteral("select group_concat(sal_annuel, ' ') from ligne_das where annee = 2010"),
     QStringLiteral("4000.0")},
    // B deletes the destination's header after A's transfer checked it.
    {"TransfertDacEnteteSupprimee",
     deuxPeriodesDac,
     {QStringLiteral("delete from Entete_Dac where Periode = '2024T2'")},
     [](StartedApp& app) {
       // cible is opened with "where 0", which gives Ligne_Dac's columns and no rows. It receives
       // the copy into 2024T2, whose header B has deleted.
       platform::Recordset source, cible;
       source.openWhole(dac::requeteSource(), app.cnx(), {QStringLiteral("2024T1"), kEmp});
       cible.open(QStringLiteral("select * from Ligne_Dac where 0"), app.cnx());
       dac::copierLignes(app.cnx(), source, cible, QStringLiteral("2024T2"),
                         {dac::regleTransfert({kEmp, 1, 0, QStringLiteral("2024T2")})});
     },
     QStringLiteral("Veuillez enregistrer l'entête DAC en premier, avant d'effectuer le transfert des écritures !"),
     QStringLiteral("select count(*) from Ligne_Dac where Periode = '2024T2'"),
     QStringLiteral("0")},
};

void PrintTo(const Etape& e, std::ostream* os) { *os << e.nom; }

class EtapeALEcriture : public ::testing::TestWithParam<Etape> {
 protected:
  EtapeALEcriture() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~EtapeALEcriture() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

// B's statements run and commit before ecrire. If ecrire returns, FAIL reports "written". Any
// exception other than RuleRefusal leaves the test as an error.
TEST_P(EtapeALEcriture, RefusedWithTheRulesTextAndNothingWritten) {
  const Etape& e = GetParam();
  e.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  for (const QString& sql : e.parB) b.execute(sql);
  try {
    e.ecrire(app);
    FAIL() << "written";
  } catch (const platform::RuleRefusal& r) {
    EXPECT_EQ(r.description(), e.refus);
    EXPECT_EQ(r.icon(), e.icone);
  }
  // The state is read whether or not the refusal matched, so a partial write by A shows up as
  // well.
  EXPECT_EQ(b.scalar(e.etat).toString(), e.attendu);
  // Nothing left open: the other copy writes at once.
  b.beginWriteTrans();
  b.rollbackTrans();
}

INSTANTIATE_TEST_SUITE_P(Etapes, EtapeALEcriture, ::testing::ValuesIn(kEtapes),
                         [](const auto& info) { return std::string(info.param.nom); });
INSTANTIATE_TEST_SUITE_P(Parents, EtapeALEcriture, ::testing::ValuesIn(kEtapesParents),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- A click's check passes while copy B holds the write lock with its
// rows not yet committed; B commits while A waits for the lock to write. The
// window's write, once it holds the lock, finds B's rows and refuses: one
// box with the rule's text, and the file as B left it.

// Copy B on a thread of its own: its statements written under the write
// lock, committed a moment after the constructor returns.
class EcritureRetenue {
 public:
  // Copy B on its own thread opens the file, takes the write lock and runs its statements. It
  // signals, waits 300 ms and commits. The constructor returns only after the signal, so A's next
  // click meets a lock held over rows not yet committed. pret lives on the constructor's stack;
  // the thread uses it only up to set_value, which happens before the wait ends.
  EcritureRetenue(const QString& chemin, const QStringList& sql) {
    std::promise<void> pret;
    std::future<void> attente = pret.get_future();
    fil_ = std::thread([chemin, sql, &pret] {
      platform::Connection b;
      b.open(chemin);
      b.beginWriteTrans();
      for (const QString& s : sql) b.execute(s);
      pret.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      b.commitTrans();
    });
    attente.wait();
  }
  // Joining means the end of the scope waits for B's commit, so whatever is read afterwards
  // includes B's rows.
  ~EcritureRetenue() { fil_.join(); }
  EcritureRetenue(const EcritureRetenue&) = delete;
  EcritureRetenue& operator=(const EcritureRetenue&) = delete;

 private:
  std::thread fil_;
};

// A click case: preparer seeds rows and opens the window on the right row, cliquer presses the
// button, and B's statements are held uncommitted during the click.
struct Clic {
  const char* nom;
  std::function<void(StartedApp&)> preparer;  // rows, and the window opened where it stands
  Ecritures parB;
  std::function<void(StartedApp&)> cliquer;
  QString refus;
  QString etat;
  QString attendu;
};

// kEntetes.arg("DAS") gives "Impossible de supprimer l'entête, supprimez ses lignes DAS d'abord!".
// The DAC case spells its text in full.
const QString kEntetes = QStringLiteral("Impossible de supprimer l'entête, supprimez ses lignes %1 d'abord!");

const Clic kClics[] = {
    {"SuppressionSalarie",
     [](StartedApp& app) {
       avecDas(app);
       app.main().item(QStringLiteral("wsal"))->trigger();
     },
     ligneDas(1000, "2009-09-01", "E"),
     [](StartedApp& app) { fenetre<frmsalarie>(app, "frmsalarie")->cmdsup->click(); },
     QStringLiteral("Il Existe Une ou Plusieurs Lignes DAS pour ce Salarié, Supprimez Les d'abord"),
     QStringLiteral("select (select count(*) from salarie) || '|' || (select count(*) from ligne_das)"),
     QStringLiteral("1|1")},
    {"SuppressionEnteteDas",
     [](StartedApp& app) {
       avecDas(app);
       app.main().item(QStringLiteral("wdas"))->trigger();
       auto* f = fenetre<frmentdas>(app, "frmentdas");
       const QModelIndex cellule = f->DataGrid1->model()->index(0, 0);
       QTest::mouseClick(f->DataGrid1->viewport(), Qt::LeftButton, {}, f->DataGrid1->visualRect(cellule).center());
       QApplication::processEvents();
     },
     ligneDas(1000, "2009-09-01", "E"),
     [](StartedApp& app) { fenetre<frmentdas>(app, "frmentdas")->cmdDelete->click(); },
     kEntetes.arg(QStringLiteral("DAS")),
     QStringLiteral("select (select count(*) from entete_das) || '|' || (select count(*) from ligne_das)"),
     QStringLiteral("1|1")},
    {"SuppressionEnteteCi",
     [](StartedApp& app) {
       avecCi(app);
       app.main().item(QStringLiteral("wTraitCi"))->trigger();
       auto* f = fenetre<FrmEntCi>(app, "FrmEntCi");
       f->DataGrid1->selectRow(0);
       f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2));
     },
     QStringLiteral("insert into Detail_CI values ('%1', '%2', 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, 150, "
                    "2700)")
         .arg(kRefCi, kNum),
     [](StartedApp& app) { fenetre<FrmEntCi>(app, "FrmEntCi")->cmdDelete->click(); },
     kEntetes.arg(QStringLiteral("CI")),
     QStringLiteral("select (select count(*) from Entete_CI) || '|' || (select count(*) from Detail_CI)"),
     QStringLiteral("1|1")},
    {"SuppressionEnteteDac",
     [](StartedApp& app) {
       avecDac(app);
       app.main().item(QStringLiteral("wTraitDecNom"))->trigger();
       app.main().rs_EntDac.setAbsolutePosition(1);
       emit fenetre<frmDecNom>(app, "frmDecNom")->DataGrid1->rowColChange();
     },
     ligneDac(5000), [](StartedApp& app) { fenetre<frmDecNom>(app, "frmDecNom")->cmdDelete->click(); },
     QStringLiteral("Impossible de supprimer l'entête DAC, supprimez ses lignes DAC d'abord!"),
     QStringLiteral("select (select count(*) from Entete_Dac) || '|' || (select count(*) from Ligne_Dac)"),
     QStringLiteral("1|1")},
    {"SuppressionEmployeur",
     [](StartedApp& app) {
       employeurEtAnnee(app);
       app.main().item(QStringLiteral("wImp"))->trigger();
       // The employer recordset is put on its first row, which is the row the window's delete
       // button acts on.
       app.main().rs_emp.moveFirst();
     },
     QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values ('%1', 2010, 1, "
                    "500, 5)")
         .arg(kEmp),
     [](StartedApp& app) { fenetre<Frm_imp>(app, "Frm_imp")->suppBtn->click(); },
     QStringLiteral("Il existe une ou plusieurs en-têtes DAS pour cet employeur, supprimez les d'abord"),
     QStringLiteral("select (select count(*) from employeur) || '|' || (select count(*) from entete_das)"),
     QStringLiteral("1|1")},
    // Two copies add an employee with one bank account.
    {"SalarieCompteDUnAutre", [](StartedApp& app) { employee_rows::ajouterNationalites(app.cnx()); },
     QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, num_cpt_banc) values ('%1', 1, 'AUTRE', "
                    "'PERSONNE', '%2')")
         .arg(kNum2, employee_fixture::ribValide()),
     [](StartedApp& app) {
       EmployeeInput e = employee_fixture::national();
       // The fixture's employee with its bank account. B has stored kNum2 with
       // employee_fixture::ribValide() while A's write waited, so only B's employee remains.
       enregistrerNouveauSalarie(e, app.cnx(), app.main().rs_sal);
     },
     kCompteBancaire, QStringLiteral("select group_concat(nom, ' ') from salarie"), QStringLiteral("AUTRE")},
    {"EnteteDasEmployeurRenumerote",
     [](StartedApp& app) {
       employeurEtAnnee(app);
       saisirEnteteDas(app, false);
     },
     QStringLiteral("update employeur set num_emp = '87654321'"), creerEnteteDas, employeurParti(kEmp),
     kNombre.arg(QStringLiteral("entete_das")), QStringLiteral("0")},
};

void PrintTo(const Clic& c, std::ostream* os) { *os << c.nom; }

class ClicSousVerrou : public ::testing::TestWithParam<Clic> {
 protected:
  ClicSousVerrou() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~ClicSousVerrou() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

// Boxes from preparer are cleared. B is constructed and joined inside the inner scope, so by the
// time the state is read B has committed.
TEST_P(ClicSousVerrou, TheWriteFindsTheOtherCopysRows) {
  const Clic& c = GetParam();
  c.preparer(app);
  app.ui().clear();
  {
    EcritureRetenue b(app.cnx().path(), c.parB);
    c.cliquer(app);
  }
  // The questions the click asks first (its confirmation), then the rule's box alone.
  QList<testing_support::ShownMessage> boites;
  // Only boxes with a single Ok button are kept. That drops the click's confirmation questions and
  // leaves the rule's box, which must be alone.
  for (const auto& m : app.ui().messages)
    if (m.buttons == platform::Buttons::Ok) boites << m;
  ASSERT_EQ(boites.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(boites[0].text, c.refus);
  EXPECT_EQ(boites[0].icon, platform::Icon::Warning);
  platform::Connection b;
  b.open(app.cnx().path());
  EXPECT_EQ(b.scalar(c.etat).toString(), c.attendu);
}

INSTANTIATE_TEST_SUITE_P(Fenetres, ClicSousVerrou, ::testing::ValuesIn(kClics),
                         [](const auto& info) { return std::string(info.param.nom); });

// A transfer while another copy writes waits the busy time, as every other
// write does, then copies.
TEST(TransfertSousVerrou, WaitsForTheOtherCopyThenCopies) {
  StartedApp app;
  deuxCampagnesDas(app);
  platform::Recordset source;
  source.openWhole(das_transfert::requeteLignes(), app.cnx(), {2009, kEmp});
  {
    EcritureRetenue b(app.cnx().path(), {QStringLiteral("insert into annee (annee, compagne) values (2030, 'B')")});
    EXPECT_EQ(das_transfert::copier(app.cnx(), source, 2010, {das_transfert::regle(kEmp, 1, 0, 2010)}), 1);
  }
  platform::Connection b;
  b.open(app.cnx().path());
  EXPECT_EQ(b.scalar(QStringLiteral("select count(*) from ligne_das where annee = 2010")).toInt(), 1);
  EXPECT_EQ(b.scalar(QStringLiteral("select count(*) from annee where annee = 2030")).toInt(), 1);
}

// ---- A transfer copies what it showed, and only while that still holds.
// Copy A shows its source lines ("Afficher"); copy B then changes them or
// their employees, either before A's click or while A's write waits for the
// lock. A's "Transférer" is refused with one box, nothing is copied, and the
// file holds B's rows only.

const QString kNum3 = QStringLiteral("8512347777") + Cle_SS(QStringLiteral("8512347777"));

// When B's change lands: committed before A's click, or held by EcritureRetenue while A's write
// waits for the lock.
enum class Quand { AvantLeClic, PendantLAttente };
enum class Transfert { Das, Dac };

// The second employee, with his line in the source.
void secondSalarie(StartedApp& app, const QString& ligne) {
  employee_rows::Ligne l;
  l.num = kNum2;
  l.nom = QStringLiteral("HADDAD");
  l.communeNaiss = QStringLiteral("1601");
  employee_rows::ajouter(app.cnx(), l);
  app.cnx().execute(ligne);
  app.main().rs_sal.requery();
}

// A source line of the 2009 campaign, entering, for the number given. kEmp is the employer, type 1
// and 5 days.
QString ligneDasSource(const QString& num, double salaire, const char* date) {
  return QStringLiteral(
             "insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, nbj_travail, "
             "type_dure, date_es, type_date_es, Confirme, MotifDuree) values ('%1', 1, '%2', 2009, 1, %3, 5, 'J', "
             "'%4', 'E', 'N', '')")
      .arg(num, kEmp)
      .arg(salaire)
      .arg(QLatin1String(date));
}

// A source line of 2024T1 for the number given, type 1, 22 days, entering on the given date.
QString ligneDacSource(const QString& num, double assiette, const char* date) {
  return QStringLiteral(
             "insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, Assiette, NBJT, "
             "Type_Nbjt, Date_ES, Type_ES) values ('%1', 1, '2024T1', 1, '%2', %3, 22, 'J', '%4', 'E')")
      .arg(num, kEmp)
      .arg(assiette)
      .arg(QLatin1String(date));
}

// The window opened, employer and source chosen, the lines shown, the
// destination chosen: what a clerk does before "Transférer".
QPushButton* transfertAffiche(StartedApp& app, Transfert t) {
  // Builds both employees' source lines and opens the transfer window. It chooses kEmp and the
  // source, clicks "Afficher" and expects the two lines shown, then chooses the destination. The
  // returned "cmdTransf" button is what each case clicks.
  const bool das = t == Transfert::Das;
  if (das) {
    deuxCampagnesDas(app);
    secondSalarie(app, ligneDasSource(kNum2, 2000, "2009-06-01"));
    app.main().rs_annee.requery();
  } else {
    deuxPeriodesDac(app);
    secondSalarie(app, ligneDacSource(kNum2, 2000, "2024-02-01"));
    app.main().rs_periode.requery();
  }
  app.main().item(das ? QStringLiteral("wTransfLgDas") : QStringLiteral("wTransLgDac"))->trigger();
  QWidget* f = app.main().fenetre(das ? QStringLiteral("frmexpdas") : QStringLiteral("frmexpdac"));
  auto choisir = [f](const char* liste, const char* texte) {
    auto* c = f->findChild<QComboBox*>(QString::fromLatin1(liste));
    c->setCurrentIndex(c->findText(QString::fromLatin1(texte)));
  };
  choisir("cmbemp", "12345678");
  choisir(das ? "cmbannee" : "CmbPeriode", das ? "2009" : "2024T1");
  f->findChild<QPushButton*>(QStringLiteral("CmdAfficher"))->click();
  EXPECT_EQ(f->findChild<platform::DataGrid*>(QStringLiteral("DataGrid2"))->model()->rowCount(), 2);
  choisir(das ? "CmbAnneeDest" : "CmbPeriodeDest", das ? "2010" : "2024T2");
  return f->findChild<QPushButton*>(QStringLiteral("cmdTransf"));
}

// One transfer case: which transfer, when B's statements land, B's statements, and the expected
// box text. An empty refus means the copy must go through.
struct ChangementSource {
  const char* nom;
  Transfert transfert;
  Quand quand;
  QStringList parB;  // copy B's statements, in one transaction
  QString refus;     // empty: the transfer goes through
};

// What copy B does to the source, for each transfer: the table's rows are
// each of these, before the click and during the wait.
struct Changement {
  const char* nom;
  QStringList das;
  QStringList dac;  // none: not a case of the DAC transfer
  QString refus;
};

const Changement kChangements[] = {
    {"LigneSupprimee",
     {QStringLiteral("delete from ligne_das where num_salarie = '%1'").arg(kNum2)},
     {QStringLiteral("delete from Ligne_Dac where NumSalarie = '%1'").arg(kNum2)},
     common::kSourceChangee},
    {"LigneModifiee",
     {QStringLiteral("update ligne_das set sal_annuel = 2500 where num_salarie = '%1'").arg(kNum2)},
     {QStringLiteral("update Ligne_Dac set Assiette = 2500 where NumSalarie = '%1'").arg(kNum2)},
     common::kSourceChangee},
    // Only the movement's type: every column counts.
    {"LigneModifieeSonMouvement",
     {QStringLiteral("update ligne_das set type_date_es = 'S' where num_salarie = '%1'").arg(kNum2)},
     {QStringLiteral("update Ligne_Dac set Type_ES = 'S' where NumSalarie = '%1'").arg(kNum2)},
     common::kSourceChangee},
    // (In the DAC, one line per employee and declaration: one of a
    // complementary declaration.)
    {"LigneAjoutee",
     {ligneDasSource(kNum, 500, "2009-11-01")},
     {ligneDacSource(kNum, 500, "2024-03-01").replace(QStringLiteral("'2024T1', 1,"), QStringLiteral("'2024T1', 2,"))},
     common::kSourceChangee},
    // As the program lets a clerk: the employee's last line, then the employee.
    {"SalarieSupprime",
     {QStringLiteral("delete from ligne_das where num_salarie = '%1'").arg(kNum2),
      QStringLiteral("delete from salarie where Num_Salarie = '%1'").arg(kNum2)},
     {QStringLiteral("delete from Ligne_Dac where NumSalarie = '%1'").arg(kNum2),
      QStringLiteral("delete from salarie where Num_Salarie = '%1'").arg(kNum2)},
     common::kSourceChangee},
    // A renumbering rewrites the employee's lines with him.
    {"SalarieRenumerote",
     {QStringLiteral("update salarie set Num_Salarie = '%1' where Num_Salarie = '%2'").arg(kNum3, kNum2),
      QStringLiteral("update ligne_das set num_salarie = '%1' where num_salarie = '%2'").arg(kNum3, kNum2)},
     {QStringLiteral("update salarie set Num_Salarie = '%1' where Num_Salarie = '%2'").arg(kNum3, kNum2),
      QStringLiteral("update Ligne_Dac set NumSalarie = '%1' where NumSalarie = '%2'").arg(kNum3, kNum2)},
     common::kSourceChangee},
    // An employee with DAC lines may go (only DAS lines keep him): the lines
    // shown are unchanged, their employee is not there any more.
    {"SalarieSupprimeSesLignesDacGardees",
     {},
     {QStringLiteral("delete from salarie where Num_Salarie = '%1'").arg(kNum2)},
     salarieParti(kNum2)},
    // Elsewhere: a line of another employer in the source, a campaign year.
    // The copy goes through.
    {"AilleursSeulement",
     {QStringLiteral("insert into annee (annee, compagne) values (2030, 'B')"),
      ligneDasSource(kNum, 700, "2009-04-01")
          .replace(QStringLiteral("'") + kEmp + QStringLiteral("'"), QStringLiteral("'87654321'"))},
     {QStringLiteral("insert into annee (annee, compagne) values (2030, 'B')"),
      ligneDacSource(kNum, 700, "2024-01-15")
          .replace(QStringLiteral("'") + kEmp + QStringLiteral("'"), QStringLiteral("'87654321'"))},
     QString()},
};

// Each change is crossed with both moments and with each transfer whose list is not empty. The
// eight changes give 7 × 4 + 1 × 2 = 30 cases, because SalarieSupprimeSesLignesDacGardees has no
// DAS statements.
std::vector<ChangementSource> changementsSource() {
  std::vector<ChangementSource> cas;
  for (const Changement& c : kChangements)
    for (Quand q : {Quand::AvantLeClic, Quand::PendantLAttente}) {
      if (!c.das.isEmpty()) cas.push_back({c.nom, Transfert::Das, q, c.das, c.refus});
      if (!c.dac.isEmpty()) cas.push_back({c.nom, Transfert::Dac, q, c.dac, c.refus});
    }
  return cas;
}

// The test name is the transfer, the change and the moment, for example
// "DasLigneSupprimeeAvantLeClic".
std::string nomCas(const ::testing::TestParamInfo<ChangementSource>& info) {
  const ChangementSource& c = info.param;
  return std::string(c.transfert == Transfert::Das ? "Das" : "Dac") + c.nom +
         (c.quand == Quand::AvantLeClic ? "AvantLeClic" : "PendantLAttente");
}

// Prints the same name that gtest shows, built from a TestParamInfo with index 0.
void PrintTo(const ChangementSource& c, std::ostream* os) { *os << nomCas({c, 0}); }

class TransfertCeQuiEstMontre : public ::testing::TestWithParam<ChangementSource> {
 protected:
  TransfertCeQuiEstMontre() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~TransfertCeQuiEstMontre() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

TEST_P(TransfertCeQuiEstMontre, CopiesOnlyWhatItShowedWhileItHolds) {
  const ChangementSource& c = GetParam();
  QPushButton* transferer = transfertAffiche(app, c.transfert);
  const bool das = c.transfert == Transfert::Das;
  const QString table = das ? QStringLiteral("ligne_das") : QStringLiteral("Ligne_Dac");
  const QString dans = das ? QStringLiteral("annee = 2010") : QStringLiteral("Periode = '2024T2'");
  // Lines in the destination: 2010 for the DAS, 2024T2 for the DAC. Both start empty.
  const QString destination = QStringLiteral("select count(*) from %1 where %2").arg(table, dans);
  // The destination's lines whose employee is not in the register.
  const QString orphelines = QStringLiteral(
                                 "select count(*) from %1 l where %2 and not exists (select 1 from salarie s where "
                                 "s.Num_Salarie = l.%3 and s.cpt_z = l.cpt_z)")
                                 .arg(table, dans, das ? QStringLiteral("num_salarie") : QStringLiteral("NumSalarie"));
  app.ui().clear();
  // Before the click, B commits in full, so the change is already in the file when A checks the
  // lines it showed.
  if (c.quand == Quand::AvantLeClic) {
    platform::Connection b;
    b.open(app.cnx().path());
    b.beginWriteTrans();
    for (const QString& sql : c.parB) b.execute(sql);
    b.commitTrans();
    transferer->click();
  } else {
    // While waiting, B still holds the lock when the click starts. A's write waits until B commits
    // and must then find the change.
    EcritureRetenue b(app.cnx().path(), c.parB);
    transferer->click();
  }
  // Read by copy B: no line of the destination names a missing employee.
  platform::Connection b;
  b.open(app.cnx().path());
  EXPECT_EQ(b.scalar(orphelines).toInt(), 0);
  if (c.refus.isEmpty()) {
    // Copied: both lines, and the success box.
    EXPECT_EQ(b.scalar(destination).toInt(), 2);
    ASSERT_FALSE(app.ui().messages.isEmpty());
    EXPECT_TRUE(app.ui().messages.last().text.startsWith(QStringLiteral("Transfert effectué avec succ")))
        << app.ui().texts().join(u'|').toStdString();
    return;
  }
  // Refused: exactly one box, the destination still empty, and the program still running.
  ASSERT_EQ(app.ui().messages.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(app.ui().messages[0].text, c.refus);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_EQ(b.scalar(destination).toInt(), 0);
  EXPECT_FALSE(app.ui().programEnded());
  // Changed lines: the window is back at its choice, to show them again.
  if (c.refus == common::kSourceChangee) {
    auto* fermer = transferer->parentWidget()->findChild<QPushButton*>(QStringLiteral("Command1"));
    EXPECT_EQ(fermer->text(), QStringLiteral("Fermer"));
    EXPECT_FALSE(transferer->isEnabled());
  }
}

// Cases come from changementsSource() and are named with nomCas.
INSTANTIATE_TEST_SUITE_P(Transferts, TransfertCeQuiEstMontre, ::testing::ValuesIn(changementsSource()), nomCas);

}  // namespace
