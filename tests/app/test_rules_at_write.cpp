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
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

#include "ci/ci_store.h"
#include "ci/frm_add_ln_ci.h"
#include "ci/frm_ent_ci.h"
#include "ci/frm_ln_ci.h"
#include "common/keys.h"
#include "dac/frm_add_lndac.h"
#include "dac/frmdecnom.h"
#include "dac/frmlndac.h"
#include "dac/lignes_dac.h"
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
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/registers/employee_fixture.h"
#include "tests/registers/employee_rows.h"

using testing_support::StartedApp;

namespace {

const QString kEmp = QStringLiteral("12345678");
const QString kNum = QStringLiteral("8512345678") + Cle_SS(QStringLiteral("8512345678"));
const QString kNum2 = QStringLiteral("8512349999") + Cle_SS(QStringLiteral("8512349999"));
const QString kRefCi = QStringLiteral("123456780000000001");

const QString kDeuxLignes = QStringLiteral(
    "au moins deux lignes DAS existe déja pour ce salarié!, vous pouvez cumulé les assiettes et la durée travaillée "
    "en cas de plusieurs entrées/sorties durant la campagne ");
const QString kMemeDate =
    QStringLiteral("Erreur, Date Entrée/ sortie est la même sur une autre ligne, veuillez la corriger SVP!");
const QString kLigneCi = QStringLiteral("une ligne Ci existe déja pour ce salarié!");
const QString kLigneDac = QStringLiteral("Vous avez déja créer une ligne pour ce salarié, ajout impossible !");

template <class F>
F* fenetre(StartedApp& app, const char* nom) {
  return qobject_cast<F*>(app.main().fenetre(QString::fromLatin1(nom)));
}

// ---- Rows written by copy A before its window opens.

void employeur(StartedApp& app) {
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, "
                                   "'SARL DU SUD', 'ALGER', '0661000000', '')"),
                    {kEmp});
  app.main().rs_emp.requery();
}

void salarie(StartedApp& app) {
  employee_rows::ajouterNationalites(app.cnx());
  employee_rows::Ligne l;
  l.num = kNum;
  l.communeNaiss = QStringLiteral("1601");
  employee_rows::ajouter(app.cnx(), l);
  app.main().rs_nat.requery();
  app.main().rs_sal.requery();
}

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

QString ligneDas(double salaire, const char* date, const char* mouvement) {
  return QStringLiteral(
             "insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, nbj_travail, "
             "type_dure, date_es, type_date_es, Confirme, MotifDuree) values ('%1', 1, '%2', 2010, 1, %3, 5, 'J', "
             "'%4', '%5', 'N', '')")
      .arg(kNum, kEmp)
      .arg(salaire)
      .arg(QLatin1String(date), QLatin1String(mouvement));
}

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

QString ligneDac(double assiette) {
  return QStringLiteral(
             "insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, Assiette, NBJT, "
             "Type_Nbjt, Date_ES, Type_ES) values ('%1', 1, '2024T1', 1, '%2', %3, 22, 'J', '2024-01-02', "
             "'E')")
      .arg(kNum, kEmp)
      .arg(assiette);
}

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
  app.main().item(QStringLiteral("wTraitCi"))->trigger();
  auto* f = fenetre<FrmEntCi>(app, "FrmEntCi");
  f->DataGrid1->selectRow(0);
  f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2));
  f->cmddetail->click();
  fenetre<frmlnCi>(app, "frmlnCi")->cmdajt->click();
  auto* a = fenetre<frm_add_LnCi>(app, "frm_add_LnCi");
  ASSERT_TRUE(a);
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
  app.main().rs_EntDac.setAbsolutePosition(1);
  emit f->DataGrid1->rowColChange();
  f->cmddetail->click();
  fenetre<frmlndac>(app, "frmlndac")->cmdajt->click();
  auto* a = fenetre<frm_add_Lndac>(app, "frm_add_Lndac");
  ASSERT_TRUE(a);
  a->DataGrid1->selectRow(0);
  a->CmdAff->click();
  ASSERT_TRUE(a->Frame1->isEnabled()) << app.ui().texts().join(u'|').toStdString();
  a->champs.CmbES->setCurrentIndex(a->champs.CmbES->findText(QStringLiteral("Entree")));
  a->champs.MskDateES->setText(QStringLiteral("02/01/2024"));
  a->champs.TxtAssiette->setText(QString::fromLatin1(assiette));
  a->champs.CmbDT->setCurrentIndex(a->champs.CmbDT->findText(QStringLiteral("Jours")));
  a->champs.TxtNbJT->setText(QStringLiteral("22"));
}

void creerDac(StartedApp& app) { fenetre<frm_add_Lndac>(app, "frm_add_Lndac")->cmdok->click(); }

// ---- The cases.

struct Cas {
  const char* nom;
  std::function<void(StartedApp&)> preparer;
  std::function<void(StartedApp&)> saisir;       // the window opened and filled (its own checks before the save)
  std::function<void(StartedApp&)> enregistrer;  // the save
  // The question during which copy B writes; none: B writes after the
  // window's own check, before the save.
  QString pendant;
  QString parB;  // copy B's write
  QString refus;
  QString etat;     // read by copy B afterwards
  QString attendu;  // B's row only
};

const QString kLignesDas = QStringLiteral(
    "select group_concat(printf('%.0f@%s', sal_annuel, date_es), ' ') from (select * from ligne_das order by rowid)");
const QString kLignesDac =
    QStringLiteral("select group_concat(printf('%s|%.0f', NumSalarie, Assiette), ' ') from Ligne_Dac");
const QString kLignesCi =
    QStringLiteral("select group_concat(printf('%s|%d', N_SecSoc, Nb_Heure), ' ') from Detail_CI");

const Cas kCas[] = {
    // The employee has one line; A adds a second, B another while A's
    // mean-salary question waits.
    {"DasDeuxLignes",
     [](StartedApp& app) {
       avecDas(app);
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
       platform::HeldRow ligne;
       app.main().rs_sal.moveFirst();
       ligne.hold(app.main().rs_sal);
       EmployeeInput e = employee_fixture::national();
       e.numSS = kNum2.left(10);
       e.cle = kNum2.mid(10);
       e.banque = kSansCompteBancaire;
       e.ccp.clear();
       enregistrerSalarieModifie(e, kNum.left(10), kNum.mid(10), app.cnx(), ligne, app.main().rs_sal);
       EXPECT_EQ(e.numSS + e.cle, kNum);
     },
     QStringLiteral(" Etes vous sur que ce salarié ne possède pas de numéro de compte CCP ou bancaire ?"),
     QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom) values ('%1', 1, 'COPIE', 'B')").arg(kNum2),
     QStringLiteral("Ce numéro est déja affecté à un autre employé, modification N° SS non autorisée!"),
     QStringLiteral("select group_concat(Num_Salarie || '|' || nom, ' ') from (select * from salarie order by nom)"),
     kNum + QStringLiteral("|BENALI ") + kNum2 + QStringLiteral("|COPIE")},
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class RegleALEcriture : public ::testing::TestWithParam<Cas> {
 protected:
  RegleALEcriture() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~RegleALEcriture() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

TEST_P(RegleALEcriture, TheOtherCopysRowStaysAndTheRuleSaysSo) {
  const Cas& c = GetParam();
  c.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  c.saisir(app);
  if (c.pendant.isEmpty()) b.execute(c.parB);

  app.ui().clear();
  bool ecrit = false;
  bool libre = false;
  int question = -1;
  app.ui().onMessage = [&](const platform::MessageRequest& r) {
    if (!c.pendant.isEmpty() && !ecrit && r.text.startsWith(c.pendant)) {
      question = int(app.ui().messages.size()) - 1;  // this box, already recorded
      b.execute(c.parB);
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
  EXPECT_EQ(b.scalar(c.etat).toString(), c.attendu);
}

INSTANTIATE_TEST_SUITE_P(Fenetres, RegleALEcriture, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- Every save that checks a key or a line rule, at its database step: the
// window's check passed, then copy B wrote, then the step writes. Refused
// with the rule's own text (and its icon); nothing of A is written.

struct Etape {
  const char* nom;
  std::function<void(StartedApp&)> preparer;
  QString parB;
  std::function<void(StartedApp&)> ecrire;
  QString refus;
  QString etat;
  QString attendu;
  platform::Icon icone = platform::Icon::Warning;
};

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

const Etape kEtapes[] = {
    {"LigneDasDeuxLignes",
     [](StartedApp& app) {
       avecDas(app);
       app.cnx().execute(ligneDas(1000, "2009-09-01", "E"));
     },
     ligneDas(4000, "2010-05-02", "S"),
     [](StartedApp& app) {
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
       das::ajouterLigne(app.cnx(), l, QStringLiteral("01/05/2010"));
     },
     kMemeDate, kLignesDas, QStringLiteral("4000@2010-05-01")},
    {"LigneCi", avecCi,
     QStringLiteral("insert into Detail_CI values ('%1', '%2', 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, 150, "
                    "2700)")
         .arg(kRefCi, kNum),
     [](StartedApp& app) {
       ci::AjouterLigne(app.main().Rs_LnCi, app.cnx(),
                        {kRefCi, kNum, 1, QStringLiteral("01/03/2005"), QStringLiteral("05/01/2009"),
                         QStringLiteral("08/01/2009"), 40, 100, 3000});
     },
     kLigneCi, kLignesCi, kNum + QStringLiteral("|24")},
    {"LigneDac", avecDac, ligneDac(5000),
     [](StartedApp& app) {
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
       banque::Ecrire(app.cnx(), ligne, banque::Preparer(QStringLiteral("998"), "BNA", "BANQUE"));
     },
     banque::kCodeExisteModification,
     QStringLiteral("select group_concat(Code || '|' || Abreviat, ' ') from (select * from Banque where Code > '900' "
                    "order by Code)"),
     QStringLiteral("998|CPA 999|BNA")},
    {"Employeur", [](StartedApp&) {},
     QStringLiteral("insert into employeur (num_emp, rais_soc, adresse) values ('%1', 'COPIE B', 'ORAN')").arg(kEmp),
     [](StartedApp& app) {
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
       campagne::AjouterAnnee(app.cnx(), app.main().rs_annee, 2010, QStringLiteral("du 01/07/2009 au 30/06/2010"));
     },
     campagne::kAnneeExiste, QStringLiteral("select group_concat(annee || '|' || compagne, ' ') from annee"),
     QStringLiteral("2010|copie B")},
    {"Periodes", [](StartedApp&) {}, QStringLiteral("insert into Periode (Code, Etat) values ('2011T3', 'O')"),
     [](StartedApp& app) {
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
       dac::ValeursDeclarees v;
       v.assiette = 1000;
       v.effectif = 1;
       dac::ajouterEntete(app.cnx(), app.main().rs_EntDac, kEmp, QStringLiteral("2024T1"), false, v);
     },
     dac::kPrincipaleExiste,
     QStringLiteral("select group_concat(Type_Dac || '|' || Effectif_total, ' ') from Entete_Dac"),
     QStringLiteral("1|5")},
};

void PrintTo(const Etape& e, std::ostream* os) { *os << e.nom; }

class EtapeALEcriture : public ::testing::TestWithParam<Etape> {
 protected:
  EtapeALEcriture() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~EtapeALEcriture() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

TEST_P(EtapeALEcriture, RefusedWithTheRulesTextAndNothingWritten) {
  const Etape& e = GetParam();
  e.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  b.execute(e.parB);
  try {
    e.ecrire(app);
    FAIL() << "written";
  } catch (const platform::RuleRefusal& r) {
    EXPECT_EQ(r.description(), e.refus);
    EXPECT_EQ(r.icon(), e.icone);
  }
  EXPECT_EQ(b.scalar(e.etat).toString(), e.attendu);
  // Nothing left open: the other copy writes at once.
  b.beginWriteTrans();
  b.rollbackTrans();
}

INSTANTIATE_TEST_SUITE_P(Etapes, EtapeALEcriture, ::testing::ValuesIn(kEtapes),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
