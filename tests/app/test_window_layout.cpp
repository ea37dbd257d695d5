// Every window of the program, opened the way a clerk opens it on a database
// holding long but valid values: each visible caption, label, button and
// check box shows its whole text at the interface font, no two visible
// controls overlap, none reaches out of its window or frame.
//
// A new window joins by adding one row to kWindows: its name and how it is
// opened. With DAS_CAPTURES=<folder> each window is also saved as a picture
// (run under Xvfb with QT_QPA_PLATFORM=xcb to see it as a user does).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <tuple>

#include "app/frm_gen_cle.h"
#include "app/mdi_princ.h"
#include "common/app_title.h"
#include "common/keys.h"
#include "platform/data_grid.h"
#include "platform/mask_ed_box.h"
#include "platform/ui_service.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/frmperiode.h"
#include "support/layout_check.h"
#include "support/started_app.h"

namespace {

using testing_support::StartedApp;

// Values as long as their columns let a clerk type them.
void remplirBase(platform::Connection& cnx) {
  const QString employeur = QStringLiteral("12345678");
  cnx.execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?,?,?,?,?)"),
              {employeur, QStringLiteral("ENTREPRISE DES TRAVAUX PUBLICS \nDU SUD"),
               QStringLiteral("CITE 1200 LOGEMENTS BATIMENT 14 \nBORDJ EL KIFFAN"), QStringLiteral("0213456789"),
               QStringLiteral("comptabilite.etp.sud@entreprise.dz")});
  cnx.execute(QStringLiteral("insert into annee (annee, compagne) values (2025, 'du 01/07/2024 au 30/06/2025')"));
  cnx.execute(QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('999', 'BADR', ?)"),
              {QStringLiteral("BANQUE DE L'AGRICULTURE ET DU \nDEVELOPPEMENT RURAL")});
  for (int i = 1; i <= 12; ++i)
    cnx.execute(QStringLiteral("insert into Nationalite (ID, Libelle) values (?, ?)"),
                {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                 i == 4 ? QStringLiteral("ALGERIENNE") : QStringLiteral("REPUBLIQUE CENTRAFRICAINE %1").arg(i)});
  cnx.execute(
      QStringLiteral(
          "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, ville, "
          "c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, SEXE, Telephone, Email, CinNumber, IdNat, "
          "NumActeNaiss, NIN, CommuneNaiss, PrenomPere, NomMere, PrenomMere, IdFonction) values "
          "(?, 1, 'BENABDELMOUMENE', 'ABDELKADER', 'M', '1985-06-15', '   BORDJ EL KIFFAN', ?, 'BORDJ EL KIFFAN', "
          "'16120', 'N', 'N', '0012345678901234567', '00712345678901234567', 'M', '0555123456', "
          "'abdelkader.benabdelmoumene@mail.dz', '000000000123456', '004', '01234', '123456789012345678', '1601', "
          "'MOHAMED', 'BOUMEDIENE', 'FATMA', '0000')"),
      {QStringLiteral("850123567812"), QStringLiteral("CITE 1200 LOGEMENTS BAT 14 N 5 RUE LARBI")});
  // A second employee, absent from the complementary nominative declaration.
  cnx.execute(
      QStringLiteral(
          "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, ville, "
          "c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, SEXE, Telephone, Email, CinNumber, IdNat, "
          "NumActeNaiss, NIN, CommuneNaiss, PrenomPere, NomMere, PrenomMere, IdFonction) values "
          "(?, 1, 'OULD KADDOUR BELKHEIR', 'MOHAMED EL AMINE', 'M', '1986-12-31', 'BORDJ EL KIFFAN', 'CITE 5 JUILLET', "
          "'BORDJ EL KIFFAN', '16120', 'N', 'N', '0012345678901234567', '00712345678901234567', 'M', '0555123457', "
          "'m.ouldkaddour@mail.dz', '000000000123457', '004', '04321', '123456789043215678', '1601', 'AHMED', "
          "'BENYOUCEF', 'KHEIRA', '0000')"),
      {QStringLiteral("8643215678") + Cle_SS(QStringLiteral("8643215678"))});
}

// Declarations of both kinds with the largest amounts and counts their boxes
// take: a principal and a complementary header, each with its lines.
void remplirDeclarations(platform::Connection& cnx) {
  const QString employeur = QStringLiteral("12345678");
  const QString salarie = QStringLiteral("850123567812");
  const QString autre = QStringLiteral("8643215678") + Cle_SS(QStringLiteral("8643215678"));
  cnx.execute(QStringLiteral("insert into annee (annee, compagne) values (2024, 'du 01/07/2023 au 30/06/2024')"));
  for (int type : {1, 2})
    cnx.execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie, sum_calc, "
                               "total_calc) values (?, 2025, ?, 987654321098.76, 99999, 987654321098.76, 99999)"),
                {employeur, type});
  cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                             "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values "
                             "(?, 1, ?, 2025, 1, 12345678.91, 365, 'J', '2025-06-30', 'S', 'N', "
                             "'Solde Tout Compte')"),
              {salarie, employeur});
  cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                             "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values "
                             "(?, 1, ?, 2025, 1, 1234567.89, 2920, 'H', null, 'E', 'N', '')"),
              {autre, employeur});
  for (const char* periode : {"2025T2", "202506"})
    cnx.execute(QStringLiteral("insert into Periode (Code, Etat) values (?, 'N')"), {QString::fromLatin1(periode)});
  for (int type : {1, 2})
    cnx.execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                               "Effectif_Reel, Type_Dac, Assiette_Calc, Effectif_Calc) values (?, '2025T2', "
                               "987654321098.76, 99999, 99999, ?, 987654321098.76, 99999)"),
                {employeur, type});
  for (const auto& [numero, type] : {std::pair{salarie, 1}, std::pair{autre, 1}, std::pair{salarie, 2}})
    cnx.execute(QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, "
                               "Assiette, NBJT, Type_Nbjt, Date_ES, Type_ES) values (?, 1, '2025T2', ?, ?, "
                               "1234567.89, 528, 'H', '2025-06-30', 'S')"),
                {numero, type, employeur});
  // Bad weather: two stops of the employer's sites, the first with a line per employee.
  for (const char* reference : {"123456780123456789", "123456789876543210"})
    cnx.execute(QStringLiteral("insert into Entete_CI (N_Identifiant, N_employeur, date_arret, Date_reprise, "
                               "Effect_Mis_arret, Montant_Indemnise, sum_calc, ChargePat, ChargeCp, ChargeCi, "
                               "total_calc, HTS, NCompteBnq, LibAgBnq, Telephone) values (?, ?, '2025-01-12', "
                               "'2025-02-28', 99999, 987654321098.76, 987654321098.76, 256790123485.68, "
                               "120592592406.16, 3703703704.12, 99999, 48, '00100001000000000144', "
                               "'AGENCE BORDJ EL KIFFAN CENTRE', '0213456789')"),
                {QString::fromLatin1(reference), employeur});
  for (const QString& numero : {salarie, autre})
    cnx.execute(QStringLiteral("insert into Detail_CI (N_Identif, N_SecSoc, Cpt_z, Date_embauche, date_arret, "
                               "Date_reprise, Nb_Heure, Salaire_Horaire, Mt_Indemnise) values "
                               "('123456780123456789', ?, 1, '2019-09-01', '2025-01-12', '2025-02-28', 288, "
                               "12345.67, 2666664.72)"),
                {numero});
}

// Pushes a button of an open window by its name.
void cliquer(MDI_princ& m, const char* fenetre, const char* bouton) {
  platform::Form* f = m.fenetre(QString::fromLatin1(fenetre));
  ASSERT_NE(f, nullptr) << fenetre;
  auto* b = f->findChild<QPushButton*>(QString::fromLatin1(bouton));
  ASSERT_NE(b, nullptr) << bouton;
  b->click();
}

QWidget* parMenu(MDI_princ& m, const char* item, const char* fenetre) {
  m.item(QString::fromLatin1(item))->trigger();
  return m.fenetre(QString::fromLatin1(fenetre));
}

QWidget* parBouton(MDI_princ& m, const char* item, const char* liste, const char* bouton, const char* fenetre) {
  parMenu(m, item, liste);
  cliquer(m, liste, bouton);
  return m.fenetre(QString::fromLatin1(fenetre));
}

template <class W = QWidget>
W* controle(QWidget* fenetre, const char* nom) {
  auto* w = fenetre ? fenetre->findChild<W*>(QString::fromLatin1(nom)) : nullptr;
  EXPECT_NE(w, nullptr) << nom;
  return w;
}

// A click on a button of a window, or on a row of one of its grids, with
// the mouse where a clerk clicks.
void appuyer(QWidget* fenetre, const char* bouton) {
  if (auto* b = controle<QPushButton>(fenetre, bouton)) b->click();
}

void cliquerLigne(QWidget* fenetre, const char* grille, int ligne) {
  QApplication::processEvents();
  auto* g = controle<platform::DataGrid>(fenetre, grille);
  if (!g) return;
  int colonne = 0;
  while (colonne < g->model()->columnCount() && g->isColumnHidden(colonne)) ++colonne;
  const QRect cellule = g->visualRect(g->model()->index(ligne, colonne));
  ASSERT_TRUE(cellule.isValid()) << grille << " " << ligne;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cellule.center());
}

// The first row chosen, another one first when there is one: a click on the
// row current at opening is no row change, as in the grid it stands for.
void cliquerPremiereLigne(QWidget* fenetre, const char* grille) {
  auto* g = controle<platform::DataGrid>(fenetre, grille);
  if (g && g->model()->rowCount() > 1) cliquerLigne(fenetre, grille, 1);
  cliquerLigne(fenetre, grille, 0);
}

// The row of a grid whose cell of that caption holds the text.
int ligneOu(QWidget* fenetre, const char* grille, const QString& titre, const QString& texte) {
  auto* g = controle<platform::DataGrid>(fenetre, grille);
  for (int c = 0; g && c < g->model()->columnCount(); ++c) {
    if (g->model()->headerData(c, Qt::Horizontal).toString() != titre) continue;
    for (int r = 0; r < g->model()->rowCount(); ++r)
      if (g->model()->index(r, c).data().toString().trimmed() == texte) return r;
  }
  ADD_FAILURE() << grille << ": no " << texte.toStdString() << " under " << titre.toStdString();
  return 0;
}

void choisir(QWidget* fenetre, const char* liste, const char* texte) {
  if (auto* c = controle<QComboBox>(fenetre, liste)) c->setCurrentIndex(c->findText(QString::fromLatin1(texte)));
}

// The picker answers with its first employee.
void choisirPremierSalarie(StartedApp& a) {
  a.ui().onModal([](QWidget* picker) {
    cliquerLigne(picker, "DataGrid1", 0);
    appuyer(picker, "cmdok");
  });
}

// The window that a button of an open window opens.
QWidget* ouvertPar(StartedApp& a, QWidget* depuis, const char* bouton, const char* fenetre) {
  appuyer(depuis, bouton);
  return a.main().fenetre(QString::fromLatin1(fenetre));
}

// The DAS windows: the header window with its principal declaration chosen,
// its lines window with its first line chosen.
QWidget* entetesDas(StartedApp& a) {
  QWidget* f = parMenu(a.main(), "wdas", "frmentdas");
  cliquerLigne(f, "DataGrid1", ligneOu(f, "DataGrid1", QStringLiteral("N° DAS"), QStringLiteral("1")));
  return f;
}
QWidget* lignesDas(StartedApp& a) {
  QWidget* f = ouvertPar(a, entetesDas(a), "cmddetail", "frmlndas");
  cliquerPremiereLigne(f, "DataGrid1");
  return f;
}
QWidget* modifLigneDas(StartedApp& a) { return ouvertPar(a, lignesDas(a), "cmdmod", "frm_modif_lndas"); }
// The entry window with an employee chosen through the picker.
QWidget* saisieLigneDas(StartedApp& a) {
  QWidget* f = ouvertPar(a, lignesDas(a), "cmdajt", "frm_add_lndas");
  choisirPremierSalarie(a);
  appuyer(f, "cmdins");
  return f;
}
// The transfer windows with the lines of a declaration shown.
QWidget* transfert(StartedApp& a, const char* item, const char* fenetre, const char* source, const char* valeur) {
  QWidget* f = parMenu(a.main(), item, fenetre);
  choisir(f, "cmbemp", "12345678");
  choisir(f, source, valeur);
  appuyer(f, "CmdAfficher");
  return f;
}

// The DAC windows alike (the header window's commands wait for a row change).
QWidget* entetesDac(StartedApp& a, const char* numero = "1") {
  QWidget* f = parMenu(a.main(), "wTraitDecNom", "frmDecNom");
  cliquerLigne(f, "DataGrid1", ligneOu(f, "DataGrid1", QStringLiteral("N° DAC"), QStringLiteral("2")));
  cliquerLigne(f, "DataGrid1", ligneOu(f, "DataGrid1", QStringLiteral("N° DAC"), QString::fromLatin1(numero)));
  return f;
}
QWidget* lignesDac(StartedApp& a, const char* numero = "1") {
  QWidget* f = ouvertPar(a, entetesDac(a, numero), "cmddetail", "frmlndac");
  cliquerPremiereLigne(f, "DataGrid1");
  return f;
}

// The CI windows alike, on the stop that has lines.
QWidget* entetesCi(StartedApp& a) {
  QWidget* f = parMenu(a.main(), "wTraitCi", "FrmEntCi");
  const int rang = ligneOu(f, "DataGrid1", QStringLiteral("Identifiant"), QStringLiteral("123456780123456789"));
  cliquerLigne(f, "DataGrid1", 1 - rang);
  cliquerLigne(f, "DataGrid1", rang);
  return f;
}
QWidget* lignesCi(StartedApp& a) {
  QWidget* f = ouvertPar(a, entetesCi(a), "cmddetail", "frmlnCi");
  cliquerPremiereLigne(f, "DataGrid1");
  return f;
}
QWidget* saisieLigneCi(StartedApp& a) {
  QWidget* f = ouvertPar(a, lignesCi(a), "cmdajt", "frm_add_LnCi");
  choisirPremierSalarie(a);
  appuyer(f, "cmdins");
  return f;
}

// The validation windows after a run on a declaration file: a fixture whose
// header is replaced by one with long values, under its export name. The
// run's verdict boxes are its answer, not a fault of the window.
QWidget* validation(StartedApp& a, const char* item, const char* fenetre, const char* fixture, const char* entete,
                    const char* nom) {
  QFile source(QStringLiteral(DAS_TEST_DATA "/") + QString::fromLatin1(fixture));
  EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << fixture;
  QList<QByteArray> lignes = source.readAll().split('\n');
  lignes[1] = QByteArray(entete) + '\r';
  const QString chemin = QDir(a.folder()).filePath(QString::fromLatin1(nom));
  QFile cible(chemin);
  EXPECT_TRUE(cible.open(QIODevice::WriteOnly)) << nom;
  cible.write(lignes.join('\n'));
  cible.close();
  QWidget* f = parMenu(a.main(), item, fenetre);
  a.ui().openWith(chemin);
  appuyer(f, "CmdExtFichier");
  a.ui().clear();
  return f;
}

QWidget* validationDas(StartedApp& a) {
  return validation(a, "wvalidate", "FrmDasValide", "das_v5_clean.txt", "12345678;2025;2;987 654 321 098,76;99999;",
                    "12345678_DAS_2025.txt");
}
QWidget* validationDac(StartedApp& a) {
  return validation(a, "wValideDac", "FrmDacValide", "dac_clean.txt", "12345678;2025T2;2;987654321098.76;99999;99999;",
                    "12345678_DAC_NOMINATIVE_2025T2.txt");
}
QWidget* validationCi(StartedApp& a) {
  return validation(a, "wValidListNom", "FrmFileCI", "ci_v3_clean.txt",
                    "123456780123456789;12/01/2025;28/02/2025;987654321098.76;99999;256790123485.68;120592592406.16;"
                    "3703703704.12;48;00100001000000000144;AGENCE BORDJ EL KIFFAN CENTRE;0213456789;",
                    "123456780123456789_CI.txt");
}

QWidget* modifLigneDac(StartedApp& a) { return ouvertPar(a, lignesDac(a), "cmdmod", "frm_modif_lndac"); }

using Ouverture = std::function<QWidget*(StartedApp&)>;

// A window opened, then one of its buttons pressed: a state beyond opening.
Ouverture puisAppuyer(Ouverture ouvrir, const char* bouton) {
  return [ouvrir, bouton](StartedApp& a) {
    QWidget* f = ouvrir(a);
    appuyer(f, bouton);
    return f;
  };
}

// A window opened, then a tab of its tabbed panel clicked.
Ouverture puisOnglet(Ouverture ouvrir, int onglet) {
  return [ouvrir, onglet](StartedApp& a) {
    QWidget* f = ouvrir(a);
    if (auto* t = controle<QTabWidget>(f, "SSTab1")) {
      QApplication::processEvents();
      QTest::mouseClick(t->tabBar(), Qt::LeftButton, Qt::NoModifier, t->tabBar()->tabRect(onglet).center());
      EXPECT_EQ(t->currentIndex(), onglet);
    }
    return f;
  };
}

// The progress window of a long work, as Qt's UI service opens it once the
// work has lasted a moment, over the DAS validation window (the title the
// longest work gives it).
QWidget* progression(StartedApp& a) {
  QWidget* dessous = validationDas(a);
  if (!dessous) return nullptr;
  static platform::QtUiService qt;
  static std::unique_ptr<platform::ProgressDisplay> affichage;
  affichage = qt.progress({dessous->windowTitle(), QStringLiteral("Lecture du fichier")});
  QTest::qWait(450);
  affichage->show(QStringLiteral("Validation du fichier : 1000000 lignes lues"), 15, 100);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("Progression") && w->isVisible()) return w;
  return nullptr;
}

struct Fenetre {
  const char* nom;
  Ouverture ouvrir;
  // A state of the window beyond its opening, named in the test's name.
  const char* etat = nullptr;
  // Its text boxes show the values they are loaded with whole too.
  bool valeursEntieres = true;
};

const Fenetre kWindows[] = {
    {"MDI_princ", [](StartedApp& a) -> QWidget* { return &a.main(); }},
    {"frmannee", [](StartedApp& a) { return parMenu(a.main(), "wannee", "frmannee"); }},
    // Its menu item is disabled at design: opened as the item would open it.
    {"frmPeriode",
     [](StartedApp& a) -> QWidget* {
       auto* f = a.main().obtenir<frmPeriode>(QStringLiteral("frmPeriode"));
       a.main().afficherEnfant(f);
       return f;
     }},
    {"Frm_imp", [](StartedApp& a) { return parMenu(a.main(), "wImp", "Frm_imp"); }},
    {"add_emp", [](StartedApp& a) { return parBouton(a.main(), "wImp", "Frm_imp", "ajouterBtn", "add_emp"); }},
    {"mod_emp", [](StartedApp& a) { return parBouton(a.main(), "wImp", "Frm_imp", "Command1", "mod_emp"); }},
    {"Frm_BNQ", [](StartedApp& a) { return parMenu(a.main(), "wbnq", "Frm_BNQ"); }},
    {"add_bnq", [](StartedApp& a) { return parBouton(a.main(), "wbnq", "Frm_BNQ", "ajouterBtn", "add_bnq"); }},
    {"mod_bnq", [](StartedApp& a) { return parBouton(a.main(), "wbnq", "Frm_BNQ", "Command1", "mod_bnq"); }},
    {"frmsalarie", [](StartedApp& a) { return parMenu(a.main(), "wsal", "frmsalarie"); }},
    {"frm_add_sal", [](StartedApp& a) { return parBouton(a.main(), "wsal", "frmsalarie", "cmdajt", "frm_add_sal"); }},
    // Its e-mail box scrolls a 40-character address, as a text box does.
    {"frm_mod_sal", [](StartedApp& a) { return parBouton(a.main(), "wsal", "frmsalarie", "cmdmodif", "frm_mod_sal"); },
     nullptr, false},
    // The filtered trades shown: the list covers nothing and nothing covers it.
    {"frm_add_sal",
     [](StartedApp& a) {
       QWidget* f = parBouton(a.main(), "wsal", "frmsalarie", "cmdajt", "frm_add_sal");
       if (auto* filtre = f ? f->findChild<QLineEdit*>(QStringLiteral("TxtFiltreFct")) : nullptr)
         filtre->setText(QStringLiteral("CH"));
       return f;
     },
     "filtre_metiers"},
    {"frm_mod_sal",
     [](StartedApp& a) {
       QWidget* f = parBouton(a.main(), "wsal", "frmsalarie", "cmdmodif", "frm_mod_sal");
       if (auto* filtre = f ? f->findChild<QLineEdit*>(QStringLiteral("TxtFiltreFct")) : nullptr)
         filtre->setText(QStringLiteral("E"));
       return f;
     },
     "filtre_metiers", false},
    {"frm_ins_num_sal",
     [](StartedApp&) -> QWidget* {
       auto* f = frm_ins_num_sal::obtenir();
       f->init();
       platform::ui().showModal(f);
       return f;
     }},
    {"FrmImpNat", [](StartedApp& a) { return parMenu(a.main(), "wImpTabNat", "FrmImpNat"); }},
    {"FrmImpSal", [](StartedApp& a) { return parMenu(a.main(), "wImpFichSal", "FrmImpSal"); }},
    {"FrmGenCle",
     [](StartedApp& a) -> QWidget* {
       auto* f = parMenu(a.main(), "wGen", "FrmGenCle");
       // Its result labels filled, the longest way.
       auto* gen = f->findChild<QPushButton*>(QStringLiteral("CmdGen"));
       f->findChild<QWidget*>(QStringLiteral("TxtSS"))->setProperty("text", QStringLiteral("1234567890"));
       f->findChild<QWidget*>(QStringLiteral("TxtCCP"))->setProperty("text", QStringLiteral("1234567890"));
       f->findChild<QWidget*>(QStringLiteral("wCptRIPRIB"))
           ->setProperty("text", QStringLiteral("00710000000000000036"));
       gen->click();
       return f;
     }},
    {"frmentdas", entetesDas},
    {"frm_mod_ent", [](StartedApp& a) { return ouvertPar(a, entetesDas(a), "cmdmod", "frm_mod_ent"); }},
    {"frmlndas", lignesDas},
    {"frm_add_lndas", saisieLigneDas},
    {"frm_add_lndas", puisAppuyer(saisieLigneDas, "Command1"), "calendrier"},
    {"frm_modif_lndas", modifLigneDas},
    {"frm_modif_lndas", puisAppuyer(modifLigneDas, "Command1"), "calendrier"},
    {"FrmImpLigne", [](StartedApp& a) { return parMenu(a.main(), "wImpDas", "FrmImpLigne"); }},
    {"frmexpdas", [](StartedApp& a) { return transfert(a, "wTransfLgDas", "frmexpdas", "cmbannee", "2025"); }},
    {"frmDecNom", [](StartedApp& a) { return entetesDac(a); }},
    {"frm_mod_Dec_Nom", [](StartedApp& a) { return ouvertPar(a, entetesDac(a), "cmdmod", "frm_mod_Dec_Nom"); }},
    {"frmlndac", [](StartedApp& a) { return lignesDac(a); }},
    {"frm_add_Lndac",
     [](StartedApp& a) {
       // On the complementary declaration, whose one line leaves the second employee free.
       QWidget* f = ouvertPar(a, lignesDac(a, "2"), "cmdajt", "frm_add_Lndac");
       cliquerLigne(f, "DataGrid1",
                    ligneOu(f, "DataGrid1", QStringLiteral("Nom"), QStringLiteral("OULD KADDOUR BELKHEIR")));
       appuyer(f, "CmdAff");
       return f;
     }},
    {"frm_modif_lndac", modifLigneDac},
    {"frm_modif_lndac", puisAppuyer(modifLigneDac, "cmdok"), "modification"},
    {"frmexpdac", [](StartedApp& a) { return transfert(a, "wTransLgDac", "frmexpdac", "CmbPeriode", "2025T2"); }},
    {"FrmEntCi", entetesCi},
    {"frm_mod_entci", [](StartedApp& a) { return ouvertPar(a, entetesCi(a), "cmdmod", "frm_mod_entci"); }},
    {"frmlnCi", lignesCi},
    {"frm_add_LnCi", saisieLigneCi},
    {"frm_modif_lnCi", [](StartedApp& a) { return ouvertPar(a, lignesCi(a), "cmdmod", "frm_modif_lnCi"); }},
    {"FrmDasValide", validationDas},
    {"FrmDasValide", puisOnglet(validationDas, 1), "onglet2"},
    {"FrmDasValide", puisOnglet(validationDas, 2), "onglet3"},
    {"FrmDacValide", validationDac},
    {"FrmDacValide", puisOnglet(validationDac, 1), "onglet2"},
    {"FrmFileCI", validationCi},
    {"FrmFileCI", puisOnglet(validationCi, 1), "onglet2"},
    {"Progression", progression},
};

std::string nomDuCas(const Fenetre& f) { return f.etat ? std::string(f.nom) + "_" + f.etat : std::string(f.nom); }

void PrintTo(const Fenetre& f, std::ostream* os) { *os << nomDuCas(f); }

// The desktop's sans-serif font, which the program takes at 8 points: the
// layouts hold under each family a desktop's usual packages make the default
// (tools/setup-deps installs both).
const std::string kFamilles[] = {"DejaVu Sans", "Noto Sans"};

// Under a family, for the time of a test: the application's font, as the
// desktop would give it, the program's start-up then setting its size.
class SousPolice {
 public:
  explicit SousPolice(const QString& famille) : avant_(QApplication::font()) {
    QFont f(famille);
    f.setPointSize(avant_.pointSize() > 0 ? avant_.pointSize() : 8);
    QApplication::setFont(f);
  }
  ~SousPolice() { QApplication::setFont(avant_); }
  SousPolice(const SousPolice&) = delete;
  SousPolice& operator=(const SousPolice&) = delete;

 private:
  QFont avant_;
};

class WindowLayout : public ::testing::TestWithParam<std::tuple<Fenetre, std::string>> {};

TEST_P(WindowLayout, TextsWholeAndNoControlOverAnother) {
  const Fenetre& fenetre = std::get<0>(GetParam());
  const QString famille = QString::fromStdString(std::get<1>(GetParam()));
  ASSERT_TRUE(QFontDatabase::hasFamily(famille)) << famille.toStdString() << ": tools/setup-deps installs it";
  SousPolice police(famille);
  StartedApp app;
  ASSERT_EQ(QFontInfo(QApplication::font()).family(), famille);
  remplirBase(app.cnx());
  remplirDeclarations(app.cnx());
  app.asAfterStart();
  QWidget* w = fenetre.ouvrir(app);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->objectName(), QString::fromLatin1(fenetre.nom));
  if (!w->isVisible()) w->show();
  QApplication::processEvents();
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QStringLiteral(" | ")).toStdString();
  testing_support::captureWindow(
      w, QString::fromStdString(nomDuCas(fenetre)) + QLatin1Char('_') + famille.section(QLatin1Char(' '), 0, 0));
  QStringList faults = testing_support::layoutFaults(w);
  faults << testing_support::titleFaults(w);
  if (fenetre.valeursEntieres) faults << testing_support::textBoxFaults(w);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowLayout,
                         ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(kFamilles)),
                         [](const ::testing::TestParamInfo<std::tuple<Fenetre, std::string>>& i) {
                           std::string famille = std::get<1>(i.param);
                           famille = famille.substr(0, famille.find(' '));
                           return nomDuCas(std::get<0>(i.param)) + "_" + famille;
                         });

// ---------------------------------------------------------------- the keyboard

// The window's frame made the active window, as a clerk's click would, and
// the events of its opening run.
void activer(QWidget* fenetre) {
  QApplication::processEvents();
  QWidget* top = fenetre->window();
  top->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(top));
  QApplication::processEvents();
}

// The control that has the keyboard.
QWidget* clavier() { return QApplication::focusWidget(); }

// A key typed by the clerk, to the control that has the keyboard.
void taper(QKeyCombination touche) {
  QWidget* cible = clavier();
  ASSERT_NE(cible, nullptr);
  QTest::keyClick(cible, touche.key(), touche.keyboardModifiers());
  QApplication::processEvents();
}

using Verification = std::function<void(StartedApp&, QWidget*)>;

// One row of a keyboard table: a window, the control that has the keyboard
// (nullptr: the one the window opened with), the key, what it must do.
struct Touche {
  const char* cas;
  Ouverture ouvrir;
  const char* controle;
  QKeyCombination touche;
  Verification attendu;
};

void PrintTo(const Touche& t, std::ostream* os) { *os << t.cas; }
std::string nomDeTouche(const ::testing::TestParamInfo<Touche>& i) { return i.param.cas; }

Verification fermee(const char* nom) {
  return [nom](StartedApp& a, QWidget*) { EXPECT_EQ(a.main().fenetre(QString::fromLatin1(nom)), nullptr) << nom; };
}
Verification ouverte(const char* nom) {
  return [nom](StartedApp& a, QWidget*) { EXPECT_NE(a.main().fenetre(QString::fromLatin1(nom)), nullptr) << nom; };
}
Verification focusSur(const char* nom) {
  return [nom](StartedApp&, QWidget*) {
    ASSERT_NE(clavier(), nullptr);
    EXPECT_EQ(clavier()->objectName(), QString::fromLatin1(nom));
  };
}
Verification texte(const char* boite, const char* attendu) {
  return [boite, attendu](StartedApp&, QWidget* f) {
    if (auto* b = controle<platform::MaskEdBox>(f, boite)) {
      EXPECT_EQ(b->Text(), QString::fromUtf8(attendu)) << boite;
    }
  };
}
Verification lignes(const char* grille, int attendu) {
  return [grille, attendu](StartedApp&, QWidget* f) {
    if (auto* g = controle<platform::DataGrid>(f, grille)) {
      EXPECT_EQ(g->model()->rowCount(), attendu) << grille;
    }
  };
}
// No menu of the main window was opened by the key.
Verification etMenuFerme(Verification v) {
  return [v](StartedApp& a, QWidget* f) {
    v(a, f);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  };
}

// Opens the window, gives the keyboard to the control, types the key.
void essayer(const Touche& t, std::function<void(QWidget*)> avant = {}) {
  StartedApp app;
  remplirBase(app.cnx());
  remplirDeclarations(app.cnx());
  for (platform::Recordset* rs :
       {&app.main().rs_emp, &app.main().rs_Banque, &app.main().rs_annee, &app.main().rs_sal, &app.main().rs_nat,
        &app.main().rs_EntDas, &app.main().rs_periode, &app.main().rs_EntDac, &app.main().rs_EntCi})
    rs->requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
  app.main().show();
  activer(&app.main());
  QWidget* w = t.ouvrir(app);
  ASSERT_NE(w, nullptr);
  if (!w->isVisible()) w->show();
  activer(w);
  if (t.controle) {
    auto* c = controle(w, t.controle);
    ASSERT_NE(c, nullptr);
    c->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  if (avant) avant(w);
  taper(t.touche);
  t.attendu(app, w);
}

QWidget* campagnes(StartedApp& a) { return parMenu(a.main(), "wannee", "frmannee"); }
QWidget* ajoutEmployeur(StartedApp& a) { return parBouton(a.main(), "wImp", "Frm_imp", "ajouterBtn", "add_emp"); }
QWidget* modifEmployeur(StartedApp& a) { return parBouton(a.main(), "wImp", "Frm_imp", "Command1", "mod_emp"); }
QWidget* ajoutSalarie(StartedApp& a) { return parBouton(a.main(), "wsal", "frmsalarie", "cmdajt", "frm_add_sal"); }
QWidget* selecteur(StartedApp&) {
  auto* f = frm_ins_num_sal::obtenir();
  f->init();
  platform::ui().showModal(f);
  return f;
}

// Enter presses the button that has the keyboard.
const Touche kEntreeSurBouton[] = {
    {"Frm_imp_Ajouter", [](StartedApp& a) { return parMenu(a.main(), "wImp", "Frm_imp"); }, "ajouterBtn",
     Qt::Key_Return, ouverte("add_emp")},
    {"add_emp_Fermer", ajoutEmployeur, "Command2", Qt::Key_Return, fermee("add_emp")},
    {"frmannee_Fermer", campagnes, "Command1", Qt::Key_Enter, fermee("frmannee")},
    {"frm_ins_num_sal_Annuler", selecteur, "cmdanul", Qt::Key_Return, fermee("frm_ins_num_sal")},
    {"frmlndas_Fermer", lignesDas, "cmdclose", Qt::Key_Return, fermee("frmlndas")},
};
class EntreeSurBouton : public ::testing::TestWithParam<Touche> {};
TEST_P(EntreeSurBouton, PressesIt) { essayer(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fenetres, EntreeSurBouton, ::testing::ValuesIn(kEntreeSurBouton), nomDeTouche);

// Escape presses the cancel or close button of a dialog.
const Touche kEchap[] = {
    {"add_emp", ajoutEmployeur, nullptr, Qt::Key_Escape, fermee("add_emp")},
    {"mod_emp", modifEmployeur, "rais_socEdit", Qt::Key_Escape, fermee("mod_emp")},
    {"add_bnq", [](StartedApp& a) { return parBouton(a.main(), "wbnq", "Frm_BNQ", "ajouterBtn", "add_bnq"); }, nullptr,
     Qt::Key_Escape, fermee("add_bnq")},
    {"frm_add_sal", ajoutSalarie, nullptr, Qt::Key_Escape, fermee("frm_add_sal")},
    {"frm_ins_num_sal", selecteur, "cherchedit", Qt::Key_Escape, fermee("frm_ins_num_sal")},
    {"frm_mod_ent", [](StartedApp& a) { return ouvertPar(a, entetesDas(a), "cmdmod", "frm_mod_ent"); }, nullptr,
     Qt::Key_Escape, fermee("frm_mod_ent")},
    {"frm_add_lndas", saisieLigneDas, nullptr, Qt::Key_Escape, fermee("frm_add_lndas")},
    {"frm_modif_lnCi", [](StartedApp& a) { return ouvertPar(a, lignesCi(a), "cmdmod", "frm_modif_lnCi"); }, nullptr,
     Qt::Key_Escape, fermee("frm_modif_lnCi")},
};
class Echap : public ::testing::TestWithParam<Touche> {};
TEST_P(Echap, PressesTheCancelButton) { essayer(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fenetres, Echap, ::testing::ValuesIn(kEchap), nomDeTouche);

// The window's own mnemonics come before the main menu's.
const Touche kMnemoniques[] = {
    {"frmannee_Fermer", campagnes, nullptr, Qt::ALT | Qt::Key_F, etMenuFerme(fermee("frmannee"))},
    {"frmentdas_Fermer", entetesDas, nullptr, Qt::ALT | Qt::Key_F, etMenuFerme(fermee("frmentdas"))},
    {"FrmEntCi_Fermer", entetesCi, nullptr, Qt::ALT | Qt::Key_F, etMenuFerme(fermee("FrmEntCi"))},
    {"frmDecNom_Fermer", [](StartedApp& a) { return entetesDac(a); }, nullptr, Qt::ALT | Qt::Key_F,
     etMenuFerme(fermee("frmDecNom"))},
    // No mnemonic of that letter in the window: the main menu's opens.
    {"frmannee_Outils", campagnes, nullptr, Qt::ALT | Qt::Key_O,
     [](StartedApp&, QWidget*) { EXPECT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr); }},
};
class Mnemonique : public ::testing::TestWithParam<Touche> {};
TEST_P(Mnemonique, TheWindowsOwnFirst) {
  essayer(GetParam());
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}
INSTANTIATE_TEST_SUITE_P(Fenetres, Mnemonique, ::testing::ValuesIn(kMnemoniques), nomDeTouche);

// A key a masked box refuses changes nothing in it, its whole text selected
// or not; a key it takes replaces the selection.
struct Masque {
  Touche t;
  const char* avant;
};
void PrintTo(const Masque& m, std::ostream* os) { *os << m.t.cas; }
const Masque kMasques[] = {
    {{"num_empmask_lettre", ajoutEmployeur, "num_empmask", Qt::Key_A, texte("num_empmask", "12345678")}, "12345678"},
    {{"num_empmask_blanc", ajoutEmployeur, "num_empmask", Qt::Key_Space, texte("num_empmask", "12345678")}, "12345678"},
    {{"num_empmask_chiffre", ajoutEmployeur, "num_empmask", Qt::Key_9, texte("num_empmask", "9_______")}, "12345678"},
    {{"clemask_lettre", modifEmployeur, "clemask", Qt::Key_Z, texte("clemask", "12")}, "12"},
    {{"num_salmask_tiret", ajoutSalarie, "num_salmask", Qt::Key_Minus, texte("num_salmask", "8501235678")},
     "8501235678"},
    {{"MskDate_lettre", ajoutSalarie, "MskDate", Qt::Key_X, texte("MskDate", "15/06/1985")}, "15/06/1985"},
    {{"MskDate_barre", ajoutSalarie, "MskDate", Qt::Key_Slash, texte("MskDate", "15/06/1985")}, "15/06/1985"},
};
class MasqueRefuse : public ::testing::TestWithParam<Masque> {};
TEST_P(MasqueRefuse, ChangesNothing) {
  const QString avant = QString::fromLatin1(GetParam().avant);
  essayer(GetParam().t, [avant](QWidget*) {
    auto* b = qobject_cast<platform::MaskEdBox*>(clavier());
    ASSERT_NE(b, nullptr);
    b->setText(avant);
    b->selectAll();
    QApplication::processEvents();
  });
}
INSTANTIATE_TEST_SUITE_P(Boites, MasqueRefuse, ::testing::ValuesIn(kMasques),
                         [](const ::testing::TestParamInfo<Masque>& i) { return std::string(i.param.t.cas); });

// Enter in a search box runs its search.
struct Recherche {
  Touche t;
  const char* saisie;
};
void PrintTo(const Recherche& r, std::ostream* os) { *os << r.t.cas; }
const Recherche kRecherches[] = {
    {{"frmsalarie", [](StartedApp& a) { return parMenu(a.main(), "wsal", "frmsalarie"); }, "cherchedit", Qt::Key_Return,
      lignes("DataGrid1", 1)},
     "OULD"},
    {{"frm_ins_num_sal", selecteur, "cherchedit", Qt::Key_Enter, lignes("DataGrid1", 1)}, "BENAB"},
    {{"frmlndas", lignesDas, "num_salarieedit", Qt::Key_Return, lignes("DataGrid1", 1)}, "8501"},
    {{"frmlnCi", lignesCi, "num_salarieedit", Qt::Key_Return, lignes("DataGrid1", 1)}, "8501"},
};
class EntreeRecherche : public ::testing::TestWithParam<Recherche> {};
TEST_P(EntreeRecherche, RunsTheSearch) {
  const QString saisie = QString::fromLatin1(GetParam().saisie);
  essayer(GetParam().t, [saisie](QWidget*) {
    auto* b = qobject_cast<QLineEdit*>(clavier());
    ASSERT_NE(b, nullptr);
    QTest::keyClicks(b, saisie);
  });
}
INSTANTIATE_TEST_SUITE_P(Fenetres, EntreeRecherche, ::testing::ValuesIn(kRecherches),
                         [](const ::testing::TestParamInfo<Recherche>& i) { return std::string(i.param.t.cas); });

// Tab goes on in the tab order.
const Touche kTabulations[] = {
    {"Etranger", ajoutSalarie, "etrangerCheck", Qt::Key_Tab, focusSur("CmbWilaya")},
    {"Presume", ajoutSalarie, "presumeCheck", Qt::Key_Tab, focusSur("sfedit")},
    {"Sexe", ajoutSalarie, "CmbSexe", Qt::Key_Tab, focusSur("etrangerCheck")},
};
class Tabulation : public ::testing::TestWithParam<Touche> {};
TEST_P(Tabulation, GoesOnInTabOrder) { essayer(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fenetres, Tabulation, ::testing::ValuesIn(kTabulations), nomDeTouche);

// Every window opens with the keyboard on a control of its own; the entry
// windows on the first of their tab order, so that the first keys typed go
// to it.
class PremierControle : public ::testing::TestWithParam<Fenetre> {};
TEST_P(PremierControle, HasTheKeyboardAtOpening) {
  StartedApp app;
  remplirBase(app.cnx());
  remplirDeclarations(app.cnx());
  for (platform::Recordset* rs :
       {&app.main().rs_emp, &app.main().rs_Banque, &app.main().rs_annee, &app.main().rs_sal, &app.main().rs_nat,
        &app.main().rs_EntDas, &app.main().rs_periode, &app.main().rs_EntDac, &app.main().rs_EntCi})
    rs->requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
  app.main().show();
  activer(&app.main());
  QWidget* w = GetParam().ouvrir(app);
  ASSERT_NE(w, nullptr);
  if (w == &app.main()) return;
  activer(w);
  QWidget* f = w->focusWidget();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(w->isAncestorOf(f)) << f->objectName().toStdString();
}
INSTANTIATE_TEST_SUITE_P(EveryWindow, PremierControle, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Fenetre>& i) { return nomDuCas(i.param); });

TEST(PremierControle, FirstKeysGoToTheFirstBox) {
  const struct {
    const char* fenetre;
    Ouverture ouvrir;
    const char* boite;
    const char* saisie;
    const char* attendu;
  } cas[] = {
      {"add_emp", ajoutEmployeur, "num_empmask", "12345678", "12345678"},
      {"frm_add_sal", ajoutSalarie, "num_salmask", "1234567890", "1234567890"},
      {"frm_add_lndas", [](StartedApp& a) { return ouvertPar(a, lignesDas(a), "cmdajt", "frm_add_lndas"); },
       "num_saledit", "8501235678", "8501235678"},
  };
  for (const auto& c : cas) {
    StartedApp app;
    remplirBase(app.cnx());
    remplirDeclarations(app.cnx());
    for (platform::Recordset* rs :
         {&app.main().rs_emp, &app.main().rs_annee, &app.main().rs_sal, &app.main().rs_nat, &app.main().rs_EntDas})
      rs->requery();
    app.main().item(QStringLiteral("wdas"))->setEnabled(true);
    app.main().show();
    activer(&app.main());
    QWidget* w = c.ouvrir(app);
    ASSERT_NE(w, nullptr) << c.fenetre;
    activer(w);
    ASSERT_NE(clavier(), nullptr) << c.fenetre;
    EXPECT_EQ(clavier()->objectName(), QString::fromLatin1(c.boite)) << c.fenetre;
    QTest::keyClicks(clavier(), QString::fromLatin1(c.saisie));
    if (auto* b = controle<platform::MaskEdBox>(w, c.boite)) {
      EXPECT_EQ(b->Text(), QString::fromLatin1(c.attendu)) << c.fenetre;
    }
  }
}

// Message boxes show their whole title, without minimise or maximise
// buttons, whatever the length of their text.
TEST(MessageBoxLayout, TitleWholeAndNoMinMaxButtons) {
  const struct {
    const char* texte;
    QString titre;
    platform::Buttons boutons;
  } cas[] = {
      {"Employeur ajouté avec succès!", common::AppTitle, platform::Buttons::Ok},
      {"OK", common::AppTitle, platform::Buttons::Ok},
      {"confirmer la suppression?", QStringLiteral("confirmation"), platform::Buttons::YesNo},
      {"Confirmez la suppression de cette ligne DAS ?", QStringLiteral("Suppression"), platform::Buttons::OkCancel},
      {"Source de données inaccéssible ou introuvable", common::AppTitle, platform::Buttons::Ok},
  };
  for (const auto& c : cas) {
    platform::MessageRequest r;
    r.text = QString::fromUtf8(c.texte);
    r.title = c.titre;
    r.buttons = c.boutons;
    r.icon = platform::Icon::Warning;
    auto box = platform::buildMessageBox(r, nullptr);
    // Shown as the service shows it: modal, waiting for its answer.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    QApplication::processEvents();
    const QStringList faults = testing_support::titleFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << c.texte << ": " << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << c.texte;
    EXPECT_TRUE(box->windowFlags() & Qt::WindowCloseButtonHint) << c.texte;
    // A dialog to the window manager, which then draws its title and close button.
    EXPECT_EQ(box->windowType(), Qt::Dialog) << c.texte;
    EXPECT_TRUE(testing_support::x11TypeFaults(box.get()).isEmpty())
        << c.texte << ": " << testing_support::x11TypeFaults(box.get()).join(QLatin1Char('\n')).toStdString();
    testing_support::captureWindow(box.get(), QStringLiteral("message_%1").arg(&c - cas));
    box->close();
  }
}

// Separate windows are owned by the main window: dialogs to the window
// manager, kept above the main window (and going with it).
class Possession : public ::testing::TestWithParam<Fenetre> {};
TEST_P(Possession, SeparateWindowsAreOwnedByTheMainWindow) {
  StartedApp app;
  remplirBase(app.cnx());
  remplirDeclarations(app.cnx());
  for (platform::Recordset* rs :
       {&app.main().rs_emp, &app.main().rs_Banque, &app.main().rs_annee, &app.main().rs_sal, &app.main().rs_nat,
        &app.main().rs_EntDas, &app.main().rs_periode, &app.main().rs_EntDac, &app.main().rs_EntCi})
    rs->requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
  app.main().show();
  QWidget* w = GetParam().ouvrir(app);
  ASSERT_NE(w, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->windowType(), Qt::Dialog);
  EXPECT_EQ(w->parentWidget(), &app.main());
  ASSERT_NE(w->windowHandle(), nullptr);
  EXPECT_EQ(w->windowHandle()->transientParent(), app.main().windowHandle());
  // Modal or modeless, fixed or not, it keeps its type: no X11 type laid
  // over it to change what a window manager draws. A fixed one asks for its
  // title and close button only.
  auto* f = qobject_cast<platform::Form*>(w);
  ASSERT_NE(f, nullptr);
  const QStringList types = testing_support::x11TypeFaults(w);
  EXPECT_TRUE(types.isEmpty()) << types.join(QLatin1Char('\n')).toStdString();
  if (f->hasFixedBorder()) {
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
  }
}
const Fenetre kSepares[] = {
    {"frmlndas", lignesDas},
    {"frm_add_lndas", saisieLigneDas},
    {"frmlnCi", lignesCi},
    {"frm_add_LnCi", saisieLigneCi},
    {"frmlndac", [](StartedApp& a) { return lignesDac(a); }},
    {"FrmGenCle", [](StartedApp& a) { return parMenu(a.main(), "wGen", "FrmGenCle"); }},
    {"FrmImpLigne", [](StartedApp& a) { return parMenu(a.main(), "wImpDas", "FrmImpLigne"); }},
    {"frm_ins_num_sal",
     [](StartedApp&) -> QWidget* {
       auto* f = frm_ins_num_sal::obtenir();
       f->init();
       platform::ui().showModal(f);
       return f;
     }},
};
INSTANTIATE_TEST_SUITE_P(Fenetres, Possession, ::testing::ValuesIn(kSepares),
                         [](const ::testing::TestParamInfo<Fenetre>& i) { return nomDuCas(i.param); });

// A lines window opened without waiting (double click on a header) stays
// open and owned by the main window once its header window is closed.
TEST(Possession, ModelessLinesOutliveTheirHeaderWindow) {
  StartedApp app;
  remplirBase(app.cnx());
  remplirDeclarations(app.cnx());
  for (platform::Recordset* rs : {&app.main().rs_emp, &app.main().rs_annee, &app.main().rs_sal, &app.main().rs_EntDas})
    rs->requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
  app.main().show();
  QWidget* entetes = entetesDas(app);
  auto* grille = controle<platform::DataGrid>(entetes, "DataGrid1");
  ASSERT_NE(grille, nullptr);
  emit grille->dblClick();
  QWidget* lignesOuvertes = app.main().fenetre(QStringLiteral("frmlndas"));
  ASSERT_NE(lignesOuvertes, nullptr);
  EXPECT_TRUE(app.ui().modalShown.isEmpty());
  app.main().fenetre(QStringLiteral("frmentdas"))->unload();
  QApplication::processEvents();
  ASSERT_EQ(app.main().fenetre(QStringLiteral("frmlndas")), lignesOuvertes);
  EXPECT_TRUE(lignesOuvertes->isVisible());
  EXPECT_EQ(lignesOuvertes->windowHandle()->transientParent(), app.main().windowHandle());
}

}  // namespace
