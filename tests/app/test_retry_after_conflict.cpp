// Two copies on one database file: copy B changes a row while copy A's
// modification window shows it. A's save is refused with the French conflict
// box, and so is every retry of the same save (B's change stays); once the
// clerk closes and reopens the window, it shows B's values and its save keeps
// them. One row per window that saves through a recordset.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ci/frm_add_ln_ci.h"
#include "ci/frm_ent_ci.h"
#include "ci/frm_ln_ci.h"
#include "ci/frm_mod_entci.h"
#include "ci/frm_modif_ln_ci.h"
#include "common/keys.h"
#include "dac/frm_add_lndac.h"
#include "dac/frm_mod_dec_nom.h"
#include "dac/frm_modif_lndac.h"
#include "dac/frmdecnom.h"
#include "dac/frmlndac.h"
#include "das/frm_add_lndas.h"
#include "das/frm_mod_ent.h"
#include "das/frm_modif_lndas.h"
#include "das/frmentdas.h"
#include "das/frmlndas.h"
#include "platform/data_grid.h"
#include "platform/engine_error.h"
#include "platform/mask_ed_box.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/frm_bnq.h"
#include "registers/frm_imp.h"
#include "registers/frm_mod_sal.h"
#include "registers/frmsalarie.h"
#include "registers/mod_bnq.h"
#include "registers/mod_emp.h"
#include "registers/register_rules.h"
#include "registers/register_widgets.h"
#include "support/db_snapshot.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/registers/employee_rows.h"

using testing_support::StartedApp;

namespace {

const QString kEmp = QStringLiteral("12345678");
const QString kNum = QStringLiteral("8512345678") + Cle_SS(QStringLiteral("8512345678"));

struct Fenetre {
  const char* nom;
  std::function<void(StartedApp&)> preparer;        // the rows, written by copy A
  std::function<void(StartedApp&)> ouvrir;          // the modification window, opened as a clerk does
  std::function<void(StartedApp&)> enregistrer;     // a change typed in the open window, then its save
  std::function<void(StartedApp&)> fermer;          // the window closed
  std::function<void(platform::Connection&)> parB;  // copy B's change of another column
  QString requete;                                  // B's column, then A's, read by copy B
  QString initial;                                  // as prepared
  QString apresB;                                   // after B's change
  QString final;                                    // after the save of the reopened window
};
void PrintTo(const Fenetre& c, std::ostream* os) { *os << c.nom; }

template <class F>
F* fenetre(StartedApp& app, const char* nom) {
  return qobject_cast<F*>(app.main().fenetre(QString::fromLatin1(nom)));
}

// The modification windows open now, by name.
QStringList fenetresOuvertes(StartedApp& app) {
  QStringList out;
  for (const char* nom : {"frm_mod_sal", "mod_emp", "mod_bnq", "frm_mod_ent", "frm_modif_lndas", "frm_mod_Dec_Nom",
                          "frm_modif_lndac", "frm_mod_entci", "frm_modif_lnCi"})
    if (platform::Form* f = app.main().fenetre(QString::fromLatin1(nom)); f && f->isVisible())
      out << QString::fromLatin1(nom);
  return out;
}

void employeur(StartedApp& app) {
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, "
                                   "'SARL DU SUD', 'ALGER', '0661000000', '')"),
                    {kEmp});
  app.main().rs_emp.requery();
}

void annee(StartedApp& app) {
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'campagne 2010')"));
  app.main().rs_annee.requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
}

void salarie(StartedApp& app) {
  employee_rows::ajouterNationalites(app.cnx());
  employee_rows::Ligne l;
  l.num = kNum;
  l.communeNaiss = QStringLiteral("1601");
  employee_rows::ajouter(app.cnx(), l);
  app.cnx().execute(QStringLiteral("update salarie set adresse = 'ADRESSE'"));
  app.main().rs_nat.requery();
  app.main().rs_sal.requery();
}

void enteteDas(StartedApp& app) {
  app.cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values "
                                   "(?, 2010, 1, 1000, 1)"),
                    {kEmp});
  app.main().rs_EntDas.requery();
}

// The header window, its only header selected by a click in its grid.
frmentdas* entetesDas(StartedApp& app) {
  if (!app.main().fenetre(QStringLiteral("frmentdas"))) app.main().item(QStringLiteral("wdas"))->trigger();
  auto* f = fenetre<frmentdas>(app, "frmentdas");
  const QModelIndex cellule = f->DataGrid1->model()->index(0, 0);
  QTest::mouseClick(f->DataGrid1->viewport(), Qt::LeftButton, {}, f->DataGrid1->visualRect(cellule).center());
  QApplication::processEvents();
  return f;
}

void enteteDac(StartedApp& app) {
  employeur(app);
  app.cnx().execute(QStringLiteral("insert into Periode (Code, Etat) values ('2024T1', 'N')"));
  app.cnx().execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                                   "Effectif_Reel, Type_Dac) values (?, '2024T1', 1000, 1, 0, 1)"),
                    {kEmp});
  app.main().rs_periode.requery();
  app.main().rs_EntDac.requery();
}

// The DAC header window, its only header chosen.
frmDecNom* entetesDac(StartedApp& app) {
  if (!app.main().fenetre(QStringLiteral("frmDecNom"))) app.main().item(QStringLiteral("wTraitDecNom"))->trigger();
  auto* f = fenetre<frmDecNom>(app, "frmDecNom");
  app.main().rs_EntDac.setAbsolutePosition(1);
  emit f->DataGrid1->rowColChange();
  return f;
}

// A CI declaration stopped 05/01/2009, resumed 08/01/2009, its charges those
// of its amount; the clerk works on 01/03/2009.
void enteteCi(StartedApp& app) {
  employeur(app);
  app.ui().setToday(QDate(2009, 3, 1));
  ci_fixture::entete(app.cnx(), ci_fixture::Entete{});
  app.main().rs_EntCi.requery();
}

// The CI header window, its only header chosen by a click in its grid.
FrmEntCi* entetesCi(StartedApp& app) {
  if (!app.main().fenetre(QStringLiteral("FrmEntCi"))) app.main().item(QStringLiteral("wTraitCi"))->trigger();
  auto* f = fenetre<FrmEntCi>(app, "FrmEntCi");
  const QModelIndex cellule = f->DataGrid1->model()->index(0, 2);
  QTest::mouseClick(f->DataGrid1->viewport(), Qt::LeftButton, {}, f->DataGrid1->visualRect(cellule).center());
  QApplication::processEvents();
  return f;
}

const Fenetre kFenetres[] = {
    {"Salarie", [](StartedApp& app) { salarie(app); },
     [](StartedApp& app) {
       if (!app.main().fenetre(QStringLiteral("frmsalarie"))) app.main().item(QStringLiteral("wsal"))->trigger();
       app.main().rs_sal.moveFirst();
       fenetre<frmsalarie>(app, "frmsalarie")->cmdmodif->click();
     },
     [](StartedApp& app) {
       auto* f = fenetre<frm_mod_sal>(app, "frm_mod_sal");
       ASSERT_TRUE(f);
       f->adredit->setText(QStringLiteral("ADRESSE A"));
       f->cmdok->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_mod_sal"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update salarie set nom = 'NOM B'")); },
     QStringLiteral("select nom || '|' || adresse from salarie"), QStringLiteral("BENALI|ADRESSE"),
     QStringLiteral("NOM B|ADRESSE"), QStringLiteral("NOM B|ADRESSE A")},
    {"Employeur", [](StartedApp& app) { employeur(app); },
     [](StartedApp& app) {
       if (!app.main().fenetre(QStringLiteral("Frm_imp"))) app.main().item(QStringLiteral("wImp"))->trigger();
       app.main().rs_emp.moveFirst();
       fenetre<Frm_imp>(app, "Frm_imp")->Command1->click();
     },
     [](StartedApp& app) {
       auto* f = fenetre<mod_emp>(app, "mod_emp");
       ASSERT_TRUE(f);
       f->adresseEdit->setText(QStringLiteral("ORAN A"));
       f->OKButton->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("mod_emp"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update employeur set rais_soc = 'SARL B'")); },
     QStringLiteral("select rais_soc || '|' || adresse from employeur"), QStringLiteral("SARL DU SUD|ALGER"),
     QStringLiteral("SARL B|ALGER"), QStringLiteral("SARL B|ORAN A")},
    {"Banque",
     [](StartedApp& app) {
       app.cnx().execute(
           QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('999', 'BNA', "
                          "'BANQUE NATIONALE')"));
       app.main().rs_Banque.requery();
     },
     [](StartedApp& app) {
       if (!app.main().fenetre(QStringLiteral("Frm_BNQ"))) app.main().item(QStringLiteral("wbnq"))->trigger();
       registres::Position(app.main().rs_Banque, QStringLiteral("Code"), QStringLiteral("999"));
       fenetre<Frm_BNQ>(app, "Frm_BNQ")->Command1->click();
     },
     [](StartedApp& app) {
       auto* f = fenetre<mod_bnq>(app, "mod_bnq");
       ASSERT_TRUE(f);
       f->LibelleBnq->setText(QStringLiteral("BANQUE A"));
       f->OKButton->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("mod_bnq"))) f->unload();
     },
     [](platform::Connection& b) {
       b.execute(QStringLiteral("update Banque set Abreviat = 'BNB' where Code = '999'"));
     },
     QStringLiteral("select Abreviat || '|' || Libelle from Banque where Code = '999'"),
     QStringLiteral("BNA|BANQUE NATIONALE"), QStringLiteral("BNB|BANQUE NATIONALE"), QStringLiteral("BNB|BANQUE A")},
    {"EnteteDas",
     [](StartedApp& app) {
       employeur(app);
       annee(app);
       enteteDas(app);
     },
     [](StartedApp& app) { entetesDas(app)->cmdmod->click(); },
     [](StartedApp& app) {
       auto* f = fenetre<frm_mod_ent>(app, "frm_mod_ent");
       ASSERT_TRUE(f);
       f->totaledit->setText(QStringLiteral("7"));
       f->cmdok->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_mod_ent"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update entete_das set sum_annuel = 2500")); },
     QStringLiteral("select printf('%.2f|%d', sum_annuel, total_salarie) from entete_das"), QStringLiteral("1000.00|1"),
     QStringLiteral("2500.00|1"), QStringLiteral("2500.00|7")},
    {"LigneDas",
     [](StartedApp& app) {
       employeur(app);
       annee(app);
       salarie(app);
       enteteDas(app);
       app.cnx().execute(
           QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, "
                          "sal_annuel, nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) "
                          "values (?, 1, ?, 2010, 1, 1000, 10, 'M', '2010-01-01', 'E', 'N', '')"),
           {kNum, kEmp});
     },
     [](StartedApp& app) {
       if (!app.main().fenetre(QStringLiteral("frmlndas"))) entetesDas(app)->DataGrid1_DblClick();
       app.main().rs_lndas.moveFirst();
       fenetre<frmlndas>(app, "frmlndas")->cmdmod->click();
     },
     [](StartedApp& app) {
       auto* f = fenetre<frm_modif_lndas>(app, "frm_modif_lndas");
       ASSERT_TRUE(f);
       f->setduree(60, QStringLiteral("J"));
       f->nbj_travailctrl_LostFocus();
       f->choisirMouvement(das::Mouvement::Sortie);
       f->dateBox->setText(QStringLiteral("30/09/2009"));
       app.ui().answer(platform::Answer::Yes);
       f->cmdok->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_modif_lndas"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update ligne_das set sal_annuel = 2000")); },
     QStringLiteral("select printf('%.2f|%d', sal_annuel, nbj_travail) from ligne_das"), QStringLiteral("1000.00|10"),
     QStringLiteral("2000.00|10"), QStringLiteral("2000.00|60")},
    {"EnteteDac", [](StartedApp& app) { enteteDac(app); }, [](StartedApp& app) { entetesDac(app)->cmdmod->click(); },
     [](StartedApp& app) {
       auto* f = fenetre<frm_mod_Dec_Nom>(app, "frm_mod_Dec_Nom");
       ASSERT_TRUE(f);
       f->totaledit->setText(QStringLiteral("7"));
       f->cmdok->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_mod_Dec_Nom"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update Entete_Dac set Assiette = 2500")); },
     QStringLiteral("select printf('%.2f|%d', Assiette, Effectif_total) from Entete_Dac"), QStringLiteral("1000.00|1"),
     QStringLiteral("2500.00|1"), QStringLiteral("2500.00|7")},
    {"LigneDac",
     [](StartedApp& app) {
       enteteDac(app);
       salarie(app);
       app.cnx().execute(QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, "
                                        "Assiette, NBJT, Type_Nbjt, Date_ES, Type_ES) values (?, 1, '2024T1', 1, ?, "
                                        "1000, 22, 'J', '2023-05-02', 'E')"),
                         {kNum, kEmp});
     },
     [](StartedApp& app) {
       if (!app.main().fenetre(QStringLiteral("frmlndac"))) entetesDac(app)->cmddetail->click();
       auto* l = fenetre<frmlndac>(app, "frmlndac");
       l->DataGrid1->selectRow(0);
       l->cmdmod->click();
     },
     [](StartedApp& app) {
       auto* f = fenetre<frm_modif_lndac>(app, "frm_modif_lndac");
       ASSERT_TRUE(f);
       if (f->cmdok->text() == QLatin1String("Modifier")) f->cmdok->click();
       f->champs.TxtNbJT->setText(QStringLiteral("30"));
       f->cmdok->click();  // "êtes vous de vouloir effectuer cette modification ?": Oui
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_modif_lndac"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update Ligne_Dac set Assiette = 2000")); },
     QStringLiteral("select printf('%.2f|%d', Assiette, NBJT) from Ligne_Dac"), QStringLiteral("1000.00|22"),
     QStringLiteral("2000.00|22"), QStringLiteral("2000.00|30")},
    // B's declared amount; A's saves ask nothing (their charges are those of
    // the amount shown), the reopened window's three charge questions are
    // answered Oui (corrected to B's amount).
    {"EnteteCi", [](StartedApp& app) { enteteCi(app); }, [](StartedApp& app) { entetesCi(app)->cmdmod->click(); },
     [](StartedApp& app) {
       auto* f = fenetre<frm_mod_entci>(app, "frm_mod_entci");
       ASSERT_TRUE(f);
       f->totaledit->setText(QStringLiteral("3"));
       f->cmdok->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_mod_entci"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update Entete_CI set Montant_Indemnise = 4000")); },
     QStringLiteral("select printf('%.2f|%d|%.2f', Montant_Indemnise, Effect_Mis_arret, ChargePat) from Entete_CI"),
     QStringLiteral("3000.50|2|780.13"), QStringLiteral("4000.00|2|780.13"), QStringLiteral("4000.00|3|1040.00")},
    {"LigneCi",
     [](StartedApp& app) {
       enteteCi(app);
       salarie(app);
       ci_fixture::Ligne l;
       l.numero = kNum;
       ci_fixture::ligne(app.cnx(), l);
     },
     [](StartedApp& app) {
       if (!app.main().fenetre(QStringLiteral("frmlnCi"))) entetesCi(app)->cmddetail->click();
       app.main().Rs_LnCi.moveFirst();
       fenetre<frmlnCi>(app, "frmlnCi")->cmdmod->click();
     },
     [](StartedApp& app) {
       auto* f = fenetre<frm_modif_lnCi>(app, "frm_modif_lnCi");
       ASSERT_TRUE(f);
       f->TxtNbHeure->setText(QStringLiteral("30"));
       f->cmdok->click();
     },
     [](StartedApp& app) {
       if (auto* f = app.main().fenetre(QStringLiteral("frm_modif_lnCi"))) f->unload();
     },
     [](platform::Connection& b) { b.execute(QStringLiteral("update Detail_CI set Salaire_Horaire = 200")); },
     QStringLiteral("select printf('%d|%.2f', Nb_Heure, Salaire_Horaire) from Detail_CI"), QStringLiteral("24|150.00"),
     QStringLiteral("24|200.00"), QStringLiteral("30|200.00")},
};

class RetryAfterConflict : public ::testing::TestWithParam<Fenetre> {
 protected:
  RetryAfterConflict() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~RetryAfterConflict() override { platform::vb::setDecimalSeparator(QChar()); }
  QString etat(platform::Connection& b) { return b.scalar(GetParam().requete).toString(); }
  bool conflit() {
    for (const auto& m : app.ui().messages)
      if (m.text.contains(QStringLiteral("Un autre utilisateur"))) return true;
    return false;
  }
  StartedApp app;
};

TEST_P(RetryAfterConflict, StaysRefusedUntilTheWindowIsReopened) {
  const Fenetre& w = GetParam();
  w.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  ASSERT_EQ(etat(b), w.initial);

  w.ouvrir(app);
  w.parB(b);
  ASSERT_EQ(etat(b), w.apresB);
  for (int essai = 1; essai <= 3; ++essai) {
    app.ui().clear();
    w.enregistrer(app);
    EXPECT_TRUE(conflit()) << "save " << essai << ": " << app.ui().texts().join(u'|').toStdString();
    EXPECT_EQ(etat(b), w.apresB) << "save " << essai;
  }

  w.fermer(app);
  app.ui().clear();
  w.ouvrir(app);
  w.enregistrer(app);
  EXPECT_FALSE(conflit()) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(etat(b), w.final) << app.ui().texts().join(u'|').toStdString();
}

// The same change by B, then one save: the refusal comes before any check
// or question of the window (the mean-salary, SMIG or confirmation
// questions, « Des erreurs existent »): the clerk sees one box, the warning
// that another user changed the row, and the file is as B left it.
TEST_P(RetryAfterConflict, TheRefusalComesBeforeAnyQuestion) {
  const Fenetre& w = GetParam();
  w.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  w.ouvrir(app);
  w.parB(b);
  app.ui().clear();
  w.enregistrer(app);
  ASSERT_EQ(app.ui().messages.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(app.ui().messages[0].text, platform::changedByOtherText());
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_EQ(etat(b), w.apresB);
}

INSTANTIATE_TEST_SUITE_P(Fenetres, RetryAfterConflict, ::testing::ValuesIn(kFenetres),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace

namespace {

// Copy B holds the file (an exclusive transaction with a write pending) while
// copy A opens the employer list from its menu, the list already counted at
// start-up: the rows cannot be read, and the clerk is told once.
TEST(ListeSousVerrou, OneBoxForOneFailure) {
  StartedApp app;
  employeur(app);
  app.main().rs_emp.recordCount();
  platform::Connection b;
  b.open(app.cnx().path());
  b.execute(QStringLiteral("begin exclusive"));
  b.execute(QStringLiteral("update employeur set adresse = 'ORAN'"));
  app.ui().clear();
  app.main().item(QStringLiteral("wImp"))->trigger();
  if (auto* f = app.main().fenetre(QStringLiteral("Frm_imp"))) f->repaint();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_EQ(app.ui().messages.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_TRUE(app.ui().texts().first().startsWith(QStringLiteral("La base de données est utilisée en ce moment")));
  EXPECT_EQ(app.ui().messages.first().icon, platform::Icon::Warning);
  b.execute(QStringLiteral("rollback"));
}

// The bank list opened from its menu while copy B holds the file, its rows
// counted before (at start-up) or not: one box, and the list, once it failed,
// asks no more (each cell would wait the busy time again).
TEST(ListeSousVerrou, TheBankListShowsOneBox) {
  for (const bool comptee : {true, false}) {
    SCOPED_TRACE(comptee ? "counted" : "not counted");
    StartedApp app;
    for (int i = 0; i < 30; ++i)
      app.cnx().execute(QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values (?, 'BNA', 'BANQUE')"),
                        {QStringLiteral("%1").arg(100 + i)});
    app.main().rs_Banque.requery();
    if (comptee) app.main().rs_Banque.recordCount();
    platform::Connection b;
    b.open(app.cnx().path());
    b.execute(QStringLiteral("begin exclusive"));
    b.execute(QStringLiteral("update Banque set Abreviat = 'BNB'"));
    app.ui().clear();
    app.main().item(QStringLiteral("wbnq"))->trigger();
    for (int i = 0; i < 3; ++i) {
      for (QWidget* w : QApplication::topLevelWidgets()) w->repaint();
      QApplication::processEvents();
    }
    ASSERT_EQ(app.ui().messages.size(), 1) << app.ui().texts().join(u'|').toStdString();
    EXPECT_TRUE(app.ui().texts().first().startsWith(QStringLiteral("La base de données est utilisée en ce moment")));
    EXPECT_EQ(app.ui().messages.first().icon, platform::Icon::Warning);
    b.execute(QStringLiteral("rollback"));
  }
}

}  // namespace

namespace {

// Copy B deletes the record copy A's modification window shows; a neighbour
// of the same kind (the next one in A's list, the one a save by position
// would overwrite) stays. Judged on copy B's connection: every row of every
// table.
const QString kNum2 = QStringLiteral("8601234567") + Cle_SS(QStringLiteral("8601234567"));
const QString kRef2 = QStringLiteral("123456780000000002");

struct Suppression {
  const char* nom;
  int fenetre;                              // in kFenetres
  std::function<void(StartedApp&)> voisin;  // the neighbour, written by copy A after the rows
  QString parB;                             // copy B's delete of the record the window shows
  QStringList tables;                       // what the save of a reopened window may change
};
void PrintTo(const Suppression& c, std::ostream* os) { *os << c.nom; }

void salarie2(StartedApp& app) {
  employee_rows::Ligne l;
  l.num = kNum2;
  l.nom = QStringLiteral("DUPONT");
  l.communeNaiss = QStringLiteral("1601");
  employee_rows::ajouter(app.cnx(), l);
  app.main().rs_sal.requery();
}

const Suppression kSuppressions[] = {
    {"Salarie",
     0,
     [](StartedApp& app) { salarie2(app); },
     QStringLiteral("delete from salarie where Num_Salarie = '%1'").arg(kNum),
     {QStringLiteral("salarie")}},
    {"Employeur",
     1,
     [](StartedApp& app) {
       app.cnx().execute(
           QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values "
                          "('87654321', 'SARL DU NORD', 'ORAN', '0661000001', '')"));
       app.main().rs_emp.requery();
     },
     QStringLiteral("delete from employeur where num_emp = '%1'").arg(kEmp),
     {QStringLiteral("employeur")}},
    {"Banque",
     2,
     [](StartedApp& app) {
       app.cnx().execute(
           QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('998', 'CPA', "
                          "'CREDIT POPULAIRE')"));
       app.main().rs_Banque.requery();
     },
     QStringLiteral("delete from Banque where Code = '999'"),
     {QStringLiteral("Banque")}},
    {"EnteteDas",
     3,
     [](StartedApp& app) {
       app.cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) "
                                        "values (?, 2009, 1, 500, 3)"),
                         {kEmp});
       app.main().rs_EntDas.requery();
     },
     QStringLiteral("delete from entete_das where annee = 2010"),
     {QStringLiteral("entete_das"), QStringLiteral("ligne_das")}},
    {"LigneDas",
     4,
     [](StartedApp& app) {
       salarie2(app);
       app.cnx().execute(
           QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, "
                          "sal_annuel, nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) "
                          "values (?, 1, ?, 2010, 1, 3000, 20, 'M', '2010-02-01', 'E', 'N', '')"),
           {kNum2, kEmp});
     },
     QStringLiteral("delete from ligne_das where num_salarie = '%1'").arg(kNum),
     {QStringLiteral("ligne_das"), QStringLiteral("entete_das")}},
    {"EnteteDac",
     5,
     [](StartedApp& app) {
       app.cnx().execute(QStringLiteral("insert into Periode (Code, Etat) values ('2023T4', 'N')"));
       app.cnx().execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                                        "Effectif_Reel, Type_Dac) values (?, '2023T4', 3000, 3, 0, 1)"),
                         {kEmp});
       app.main().rs_periode.requery();
       app.main().rs_EntDac.requery();
     },
     QStringLiteral("delete from Entete_Dac where Periode = '2024T1'"),
     {QStringLiteral("Entete_Dac")}},
    {"LigneDac",
     6,
     [](StartedApp& app) {
       salarie2(app);
       app.cnx().execute(QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, "
                                        "Assiette, NBJT, Type_Nbjt, Date_ES, Type_ES) values (?, 1, '2024T1', 1, ?, "
                                        "3000, 10, 'J', '2023-06-01', 'E')"),
                         {kNum2, kEmp});
     },
     QStringLiteral("delete from Ligne_Dac where NumSalarie = '%1'").arg(kNum),
     {QStringLiteral("Ligne_Dac"), QStringLiteral("Entete_Dac")}},
    {"EnteteCi",
     7,
     [](StartedApp& app) {
       ci_fixture::Entete e;
       e.reference = kRef2;
       e.arret = QDate(2008, 12, 1);
       e.reprise = QDate(2008, 12, 4);
       ci_fixture::entete(app.cnx(), e);
       salarie2(app);
       ci_fixture::Ligne l;
       l.reference = kRef2;
       l.numero = kNum2;
       l.arret = e.arret;
       l.reprise = e.reprise;
       ci_fixture::ligne(app.cnx(), l);
       app.main().rs_EntCi.requery();
     },
     QStringLiteral("delete from Entete_CI where N_Identifiant = '123456780000000001'"),
     {QStringLiteral("Entete_CI"), QStringLiteral("Detail_CI")}},
    {"LigneCi",
     8,
     [](StartedApp& app) {
       salarie2(app);
       ci_fixture::Ligne l;
       l.numero = kNum2;
       l.indemnite = 900;
       ci_fixture::ligne(app.cnx(), l);
     },
     QStringLiteral("delete from Detail_CI where N_SecSoc = '%1'").arg(kNum),
     {QStringLiteral("Detail_CI"), QStringLiteral("Entete_CI")}},
};

class DeleteByOtherCopy : public ::testing::TestWithParam<Suppression> {
 protected:
  DeleteByOtherCopy() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~DeleteByOtherCopy() override { platform::vb::setDecimalSeparator(QChar()); }
  const Fenetre& w() { return kFenetres[GetParam().fenetre]; }
  // Copy A's rows, the window opened, then B's delete: the state every save
  // must leave as it is.
  QString preparer(platform::Connection& b) {
    w().preparer(app);
    GetParam().voisin(app);
    b.open(app.cnx().path());
    w().ouvrir(app);
    EXPECT_EQ(b.execute(GetParam().parB), 1);
    return testing_support::contenuBase(app.cnx().path());
  }
  int supprime() {
    int n = 0;
    for (const auto& m : app.ui().messages)
      if (m.text.contains(QStringLiteral("Un autre utilisateur a supprimé cet enregistrement"))) ++n;
    return n;
  }
  StartedApp app;
};

TEST_P(DeleteByOtherCopy, EverySaveIsRefusedAndNoRowChanges) {
  platform::Connection b;
  const QString apresB = preparer(b);
  for (int essai = 1; essai <= 2; ++essai) {
    app.ui().clear();
    w().enregistrer(app);
    EXPECT_EQ(supprime(), 1) << "save " << essai << ": " << app.ui().texts().join(u'|').toStdString();
    for (const QString& t : app.ui().texts())
      EXPECT_FALSE(t.contains(QStringLiteral("succès"), Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_EQ(testing_support::contenuBase(app.cnx().path()), apresB) << "save " << essai;
  }
}

// The clerk closes the window and opens it again on the record the list
// still shows: the window says at once that the record is gone and does not
// open; nothing is written.
TEST_P(DeleteByOtherCopy, AWindowOpenedOnTheGoneRecordSaysSoAndDoesNotOpen) {
  platform::Connection b;
  const QString apresB = preparer(b);
  w().fermer(app);
  app.ui().clear();
  w().ouvrir(app);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(app.ui().messages.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(app.ui().messages[0].text, platform::deletedByOtherText());
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_EQ(fenetresOuvertes(app), QStringList());
  EXPECT_EQ(testing_support::contenuBase(app.cnx().path()), apresB);
}

INSTANTIATE_TEST_SUITE_P(Fenetres, DeleteByOtherCopy, ::testing::ValuesIn(kSuppressions),
                         [](const auto& info) { return std::string(info.param.nom); });

// Copy B changes the amount of a sibling line while copy A's window shows
// the first line of the declaration: A's save says one thing (its success),
// and the header's stored totals are those of its lines as the file holds
// them, summed here by SQL.
struct Totaux {
  const char* nom;
  int fenetre;
  QString parB;
  QString stockes;  // the header's totals
  QString lignes;   // the same, from its lines
  bool parLaLigne;  // written by the line's save (DAC: by the lines window, at its closing)
};
void PrintTo(const Totaux& c, std::ostream* os) { *os << c.nom; }

const Totaux kTotaux[] = {
    {"LigneDas", 4, QStringLiteral("update ligne_das set sal_annuel = 4500 where num_salarie = '%1'").arg(kNum2),
     QStringLiteral("select printf('%.2f|%d', sum_calc, total_calc) from entete_das where Type = 1"),
     QStringLiteral("select printf('%.2f|%d', total(sal_annuel), count(*)) from ligne_das where type_das = 1"), true},
    {"LigneDac", 6,
     QStringLiteral("update Ligne_Dac set Assiette = 4500, Type_ES = 'S' where NumSalarie = '%1'").arg(kNum2),
     QStringLiteral("select printf('%.2f|%d|%d', Assiette_Calc, Effectif_Calc, Effectif_Reel) from Entete_Dac where "
                    "Periode = '2024T1'"),
     QStringLiteral("select printf('%.2f|%d|%d', total(Assiette), count(*), total(Type_ES = 'E')) from Ligne_Dac where "
                    "Periode = '2024T1'"),
     false},
    {"LigneCi", 8, QStringLiteral("update Detail_CI set Mt_Indemnise = 1234.5 where N_SecSoc = '%1'").arg(kNum2),
     QStringLiteral("select printf('%.2f|%d', sum_calc, total_calc) from Entete_CI"),
     QStringLiteral("select printf('%.2f|%d', total(Mt_Indemnise), count(*)) from Detail_CI"), true},
};

class SiblingLineChangedByOtherCopy : public ::testing::TestWithParam<Totaux> {
 protected:
  SiblingLineChangedByOtherCopy() { platform::vb::setDecimalSeparator(QLatin1Char(',')); }
  ~SiblingLineChangedByOtherCopy() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

TEST_P(SiblingLineChangedByOtherCopy, HeaderTotalsAreThoseOfItsLines) {
  const Totaux& k = GetParam();
  const Fenetre& w = kFenetres[k.fenetre];
  w.preparer(app);
  for (const auto& s : kSuppressions)
    if (s.fenetre == k.fenetre) s.voisin(app);
  platform::Connection b;
  b.open(app.cnx().path());
  w.ouvrir(app);
  ASSERT_EQ(b.execute(k.parB), 1);
  app.ui().clear();
  w.enregistrer(app);
  const QStringList boites = app.ui().texts();
  EXPECT_FALSE(boites.join(u'|').contains(QStringLiteral("Un autre utilisateur"))) << boites.join(u'|').toStdString();
  EXPECT_LE(boites.filter(QStringLiteral("succès")).size(), 1) << boites.join(u'|').toStdString();
  if (k.parLaLigne) {
    EXPECT_EQ(b.scalar(k.stockes).toString(), b.scalar(k.lignes).toString()) << boites.join(u'|').toStdString();
  }
  // The lines window closed ("Fermer"): its totals again, and nothing more to say.
  w.fermer(app);
  app.ui().clear();
  if (auto* f = fenetre<frmlndas>(app, "frmlndas")) f->cmdclose->click();
  if (auto* f = fenetre<frmlnCi>(app, "frmlnCi")) f->cmdclose->click();
  if (auto* f = fenetre<frmlndac>(app, "frmlndac")) f->cmdclose->click();
  EXPECT_TRUE(app.ui().texts().isEmpty()) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(b.scalar(k.stockes).toString(), b.scalar(k.lignes).toString());
}

INSTANTIATE_TEST_SUITE_P(Lignes, SiblingLineChangedByOtherCopy, ::testing::ValuesIn(kTotaux),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace

namespace {

// Copy B deletes the employer (the bank) copy A's window shows and adds
// another, which the table puts under the freed rowid. Every save of A's
// window is refused as a change by another user, the window stays open on
// what it shows, and the file stays as B left it.
struct Reemploi {
  const char* nom;
  int fenetre;  // in kFenetres
  QString table;
  QString cle;        // the record shown, as B finds it
  QString nouvelle;   // B's new record, its rowid bound
  const char* ecran;  // the window's name
};
void PrintTo(const Reemploi& c, std::ostream* os) { *os << c.nom; }

const Reemploi kReemplois[] = {
    {"Employeur", 1, QStringLiteral("employeur"), QStringLiteral("num_emp = '%1'").arg(kEmp),
     QStringLiteral("insert into employeur (rowid, num_emp, rais_soc, adresse, tel, Mail) values (?, '87654321', "
                    "'SARL DU NORD', 'ORAN', '0661000001', '')"),
     "mod_emp"},
    {"Banque", 2, QStringLiteral("Banque"), QStringLiteral("Code = '999'"),
     QStringLiteral("insert into Banque (rowid, Code, Abreviat, Libelle) values (?, '998', 'CPA', "
                    "'CREDIT POPULAIRE')"),
     "mod_bnq"},
};

class ReusedRowid : public ::testing::TestWithParam<Reemploi> {
 protected:
  ReusedRowid() { app.main().show(); }
  StartedApp app;
};

TEST_P(ReusedRowid, EverySaveIsRefusedAsTheOthers) {
  const Reemploi& r = GetParam();
  const Fenetre& w = kFenetres[r.fenetre];
  w.preparer(app);
  platform::Connection b;
  b.open(app.cnx().path());
  w.ouvrir(app);
  const qint64 rowid = b.scalar(QStringLiteral("select rowid from %1 where %2").arg(r.table, r.cle)).toLongLong();
  ASSERT_GT(rowid, 0);
  ASSERT_EQ(b.execute(QStringLiteral("delete from %1 where %2").arg(r.table, r.cle)), 1);
  b.execute(r.nouvelle, {rowid});
  const QString apresB = testing_support::contenuBase(app.cnx().path());
  for (int essai = 1; essai <= 3; ++essai) {
    app.ui().clear();
    w.enregistrer(app);
    ASSERT_EQ(app.ui().messages.size(), 1) << "save " << essai << ": " << app.ui().texts().join(u'|').toStdString();
    EXPECT_EQ(app.ui().messages[0].text, platform::changedByOtherText()) << "save " << essai;
    EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(fenetresOuvertes(app), QStringList{QString::fromLatin1(r.ecran)}) << "save " << essai;
    EXPECT_EQ(testing_support::contenuBase(app.cnx().path()), apresB) << "save " << essai;
  }
}

INSTANTIATE_TEST_SUITE_P(Fenetres, ReusedRowid, ::testing::ValuesIn(kReemplois),
                         [](const auto& info) { return std::string(info.param.nom); });

// Copy B holds the file under an exclusive lock while copy A opens a window
// that shows lists or a row it must read, or closes a lines window (whose
// closing stores its declaration's totals): one box, the lock's, with the
// warning icon; the window does not open (and asks nothing more), the one
// being closed stays open; the list it was opened from stays where it was,
// and nothing is written.
struct SousVerrou {
  const char* nom;
  std::function<void(StartedApp&)> preparer;                // the rows and the lists a clerk has open, before B's lock
  std::function<void(StartedApp&)> ouvrir;                  // the command, under the lock
  const char* ecran;                                        // the window that must not open
  platform::Recordset common::Programme::*liste = nullptr;  // the list it is opened from
  const char* item = nullptr;                               // its menu item, usable afterwards
  const char* resteOuverte = nullptr;                       // the window the command was to close
};
void PrintTo(const SousVerrou& c, std::ostream* os) { *os << c.nom; }

// The modification window opened once, then closed: its list is open.
std::function<void(StartedApp&)> listeOuverte(int fenetre) {
  return [fenetre](StartedApp& app) {
    kFenetres[fenetre].preparer(app);
    kFenetres[fenetre].ouvrir(app);
    kFenetres[fenetre].fermer(app);
  };
}

std::function<void(StartedApp&)> modifier(int fenetre) {
  return [fenetre](StartedApp& app) { kFenetres[fenetre].ouvrir(app); };
}

// A register's rows, counted as the start-up counts them: their values are
// read only by the window that shows them.
std::function<void(StartedApp&)> registre(std::function<void(StartedApp&)> lignes,
                                          platform::Recordset common::Programme::*liste) {
  return [lignes, liste](StartedApp& app) {
    lignes(app);
    (app.main().*liste).recordCount();
  };
}

std::function<void(StartedApp&)> menu(const char* item) {
  return [item](StartedApp& app) { app.main().item(QString::fromLatin1(item))->trigger(); };
}

// A window closed by its button ("Fermer"), or by its title bar (no button).
template <class F>
std::function<void(StartedApp&)> fermer(const char* nom, QPushButton* F::*bouton = nullptr) {
  return [nom, bouton](StartedApp& app) {
    auto* f = fenetre<F>(app, nom);
    ASSERT_TRUE(f && f->isVisible()) << nom;
    if (bouton)
      (f->*bouton)->click();
    else
      f->close();
  };
}

// The lines window open, and its line entry window opened by "Ajouter".
template <class L>
std::function<void(StartedApp&)> saisieOuverte(int ligne, const char* lignes) {
  return [ligne, lignes](StartedApp& app) {
    listeOuverte(ligne)(app);
    fenetre<L>(app, lignes)->cmdajt->click();
  };
}

const SousVerrou kSousVerrou[] = {
    {"ModifierSalarie", listeOuverte(0), modifier(0), "frm_mod_sal", &common::Programme::rs_sal},
    {"AjouterSalarie", listeOuverte(0),
     [](StartedApp& app) { fenetre<frmsalarie>(app, "frmsalarie")->cmdajt->click(); }, "frm_add_sal",
     &common::Programme::rs_sal},
    {"ModifierEmployeur", listeOuverte(1), modifier(1), "mod_emp", &common::Programme::rs_emp},
    {"ModifierBanque", listeOuverte(2), modifier(2), "mod_bnq", &common::Programme::rs_Banque},
    {"ModifierEnteteDas", listeOuverte(3), modifier(3), "frm_mod_ent", &common::Programme::rs_EntDas},
    {"ModifierLigneDas", listeOuverte(4), modifier(4), "frm_modif_lndas", &common::Programme::rs_lndas},
    {"ModifierEnteteDac", listeOuverte(5), modifier(5), "frm_mod_Dec_Nom", &common::Programme::rs_EntDac},
    {"ModifierLigneDac", listeOuverte(6), modifier(6), "frm_modif_lndac", &common::Programme::rs_lndac},
    {"ModifierEnteteCi", listeOuverte(7), modifier(7), "frm_mod_entci", &common::Programme::rs_EntCi},
    {"ModifierLigneCi", listeOuverte(8), modifier(8), "frm_modif_lnCi", &common::Programme::Rs_LnCi},
    // The employee picker of the DAS line entry window ("Inserer...").
    {"ChoisirSalarie",
     [](StartedApp& app) {
       listeOuverte(4)(app);
       fenetre<frmlndas>(app, "frmlndas")->cmdajt->click();
     },
     [](StartedApp& app) { fenetre<frm_add_lndas>(app, "frm_add_lndas")->cmdins->click(); }, "frm_ins_num_sal",
     &common::Programme::rs_lndas},
    {"EntetesDas", kFenetres[3].preparer, [](StartedApp& app) { app.main().item(QStringLiteral("wdas"))->trigger(); },
     "frmentdas", nullptr, "wdas"},
    {"EntetesDac", kFenetres[5].preparer,
     [](StartedApp& app) { app.main().item(QStringLiteral("wTraitDecNom"))->trigger(); }, "frmDecNom", nullptr,
     "wTraitDecNom"},
    {"EntetesCi", kFenetres[7].preparer,
     [](StartedApp& app) { app.main().item(QStringLiteral("wTraitCi"))->trigger(); }, "FrmEntCi", nullptr, "wTraitCi"},
    {"TableEmployeur", registre(kFenetres[1].preparer, &common::Programme::rs_emp), menu("wImp"), "Frm_imp",
     &common::Programme::rs_emp, "wImp"},
    {"TableBanque", registre(kFenetres[2].preparer, &common::Programme::rs_Banque), menu("wbnq"), "Frm_BNQ",
     &common::Programme::rs_Banque, "wbnq"},
    {"TableCampagne", registre(annee, &common::Programme::rs_annee), menu("wannee"), "frmannee",
     &common::Programme::rs_annee, "wannee"},
    {"FermerLignesDas", listeOuverte(4), fermer("frmlndas", &frmlndas::cmdclose), nullptr, &common::Programme::rs_lndas,
     nullptr, "frmlndas"},
    {"FermerLignesDasParSaBarre", listeOuverte(4), fermer<frmlndas>("frmlndas"), nullptr, &common::Programme::rs_lndas,
     nullptr, "frmlndas"},
    {"FermerLignesCi", listeOuverte(8), fermer("frmlnCi", &frmlnCi::cmdclose), nullptr, &common::Programme::Rs_LnCi,
     nullptr, "frmlnCi"},
    {"FermerLignesDac", listeOuverte(6), fermer("frmlndac", &frmlndac::cmdclose), nullptr, &common::Programme::rs_lndac,
     nullptr, "frmlndac"},
    // The entry window's "Fermer" lists the lines window's lines again.
    {"FermerSaisieLigneDas", saisieOuverte<frmlndas>(4, "frmlndas"), fermer("frm_add_lndas", &frm_add_lndas::cmdanul),
     nullptr, nullptr, nullptr, "frm_add_lndas"},
    {"FermerSaisieLigneCi", saisieOuverte<frmlnCi>(8, "frmlnCi"), fermer("frm_add_LnCi", &frm_add_LnCi::cmdanul),
     nullptr, nullptr, nullptr, "frm_add_LnCi"},
    {"FermerSaisieLigneDac", saisieOuverte<frmlndac>(6, "frmlndac"), fermer("frm_add_Lndac", &frm_add_Lndac::cmdanul),
     nullptr, nullptr, nullptr, "frm_add_Lndac"},
};

class WindowUnderLock : public ::testing::TestWithParam<SousVerrou> {
 protected:
  WindowUnderLock() {
    platform::vb::setDecimalSeparator(QLatin1Char(','));
    app.main().show();
  }
  ~WindowUnderLock() override { platform::vb::setDecimalSeparator(QChar()); }
  StartedApp app;
};

TEST_P(WindowUnderLock, OneBoxAndTheWindowDoesNotOpen) {
  const SousVerrou& k = GetParam();
  k.preparer(app);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  platform::Recordset* liste = k.liste ? &(app.main().*k.liste) : nullptr;
  const int position = liste ? liste->absolutePosition() : 0;
  const int lignes = liste ? liste->recordCount() : 0;
  const QString avant = testing_support::contenuBase(app.cnx().path());
  platform::Connection b;
  b.open(app.cnx().path());
  b.execute(QStringLiteral("begin exclusive"));
  app.ui().clear();
  k.ouvrir(app);
  for (int i = 0; i < 3; ++i) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->repaint();
    QApplication::processEvents();
  }
  const QList<testing_support::ShownMessage> boites = app.ui().messages;
  const QList<QPointer<QWidget>> montrees = app.ui().modalShown;
  b.execute(QStringLiteral("rollback"));
  ASSERT_EQ(boites.size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_EQ(boites[0].text, platform::lockedText());
  EXPECT_EQ(boites[0].icon, platform::Icon::Warning);
  if (k.ecran) {
    platform::Form* ecran = app.main().fenetre(QString::fromLatin1(k.ecran));
    EXPECT_TRUE(!ecran || !ecran->isVisible()) << k.ecran;
    for (const auto& w : montrees) EXPECT_TRUE(!w || w->objectName() != QLatin1String(k.ecran));
  }
  if (k.resteOuverte) {
    platform::Form* reste = app.main().fenetre(QString::fromLatin1(k.resteOuverte));
    EXPECT_TRUE(reste && reste->isVisible()) << k.resteOuverte;
  }
  if (liste) {
    EXPECT_TRUE(liste->isOpen());
    EXPECT_EQ(liste->absolutePosition(), position);
    EXPECT_EQ(liste->recordCount(), lignes);
  }
  if (k.item) {
    EXPECT_TRUE(app.main().item(QString::fromLatin1(k.item))->isEnabled()) << k.item;
  }
  EXPECT_EQ(testing_support::contenuBase(app.cnx().path()), avant);
  if (k.resteOuverte) {
    // Once B is gone, the same click closes it, with no box.
    app.ui().clear();
    k.ouvrir(app);
    QApplication::processEvents();
    EXPECT_EQ(app.main().fenetre(QString::fromLatin1(k.resteOuverte)), nullptr) << k.resteOuverte;
    EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(u'|').toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Fenetres, WindowUnderLock, ::testing::ValuesIn(kSousVerrou),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
