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
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>

#include "app/frm_gen_cle.h"
#include "app/mdi_princ.h"
#include "common/keys.h"
#include "platform/data_grid.h"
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

struct Fenetre {
  const char* nom;
  std::function<QWidget*(StartedApp&)> ouvrir;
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
    {"frm_mod_sal", [](StartedApp& a) { return parBouton(a.main(), "wsal", "frmsalarie", "cmdmodif", "frm_mod_sal"); }},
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
};

void PrintTo(const Fenetre& f, std::ostream* os) { *os << f.nom; }

class WindowLayout : public ::testing::TestWithParam<Fenetre> {};

TEST_P(WindowLayout, TextsWholeAndNoControlOverAnother) {
  StartedApp app;
  remplirBase(app.cnx());
  app.main().rs_emp.requery();
  app.main().rs_Banque.requery();
  app.main().rs_annee.requery();
  app.main().rs_sal.requery();
  app.main().rs_nat.requery();
  app.main().show();
  QWidget* w = GetParam().ouvrir(app);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->objectName(), QString::fromLatin1(GetParam().nom));
  if (!w->isVisible()) w->show();
  QApplication::processEvents();
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QStringLiteral(" | ")).toStdString();
  testing_support::captureWindow(w, QString::fromLatin1(GetParam().nom));
  const QStringList faults = testing_support::layoutFaults(w);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowLayout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Fenetre>& i) { return std::string(i.param.nom); });

}  // namespace
