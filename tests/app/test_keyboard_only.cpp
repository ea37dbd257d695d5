// A clerk without a mouse: every window with a grid used with the keyboard
// alone. The grid is reached by Tab, a row chosen with the arrow, Home, End
// or Page keys, and from the grid Tab and Shift+Tab go round the window's
// controls, every usable button on the way; the command reached by Tab then
// acts on the row chosen, as after a click on it.
//
// Also the keyboard details of the employee windows, the picker and the
// validation windows' open dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <optional>

#include "app/mdi_princ.h"
#include "common/keys.h"
#include "platform/choice_list.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/form.h"
#include "platform/mask_ed_box.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/employee_fixture.h"
#include "registers/employee_form.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/frmperiode.h"
#include "registers/register_widgets.h"
#include "support/started_app.h"

#ifdef DAS_TEST_XCB
#include <xcb/xcb.h>
#endif

namespace {

using testing_support::StartedApp;

const QString kEmployeur = QStringLiteral("11111111");

QString numeroSalarie(const char* dix) { return QString::fromLatin1(dix) + Cle_SS(QString::fromLatin1(dix)); }

// Three employees; the DAS, DAC and CI declarations of one employer each hold
// a line of the first two, with amounts that tell the lines apart.
void remplir(platform::Connection& cnx) {
  for (const auto& [numero, nom] : {std::pair{"11111111", "EMPLOYEUR UN"}, std::pair{"22222222", "EMPLOYEUR DEUX"}})
    cnx.execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, ?, "
                               "'CITE DES PINS', '0213456789', 'paie@entreprise.dz')"),
                {QString::fromLatin1(numero), QString::fromLatin1(nom)});
  for (const char* annee : {"2024", "2025"})
    cnx.execute(QStringLiteral("insert into annee (annee, compagne) values (?, 'campagne')"),
                {QString::fromLatin1(annee)});
  for (const auto& [code, abreviation] : {std::pair{"901", "BANQUE UN"}, std::pair{"902", "BANQUE DEUX"}})
    cnx.execute(QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values (?, ?, 'BANQUE')"),
                {QString::fromLatin1(code), QString::fromLatin1(abreviation)});
  for (const char* periode : {"2025T1", "2025T2"})
    cnx.execute(QStringLiteral("insert into Periode (Code, Etat) values (?, 'N')"), {QString::fromLatin1(periode)});
  for (int i = 1; i <= 4; ++i)
    cnx.execute(QStringLiteral("insert into Nationalite (ID, Libelle) values (?, ?)"),
                {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("NATIONALITE %1").arg(i)});
  const struct {
    const char* dix;
    const char* nom;
  } salaries[] = {{"8501235678", "BENALI"}, {"8643215678", "CHERIF"}, {"8712345678", "DAHMANI"}};
  for (const auto& s : salaries)
    cnx.execute(
        QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, "
                       "ville, c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, SEXE, Telephone, Email, "
                       "CinNumber, IdNat, NumActeNaiss, NIN, CommuneNaiss, PrenomPere, NomMere, PrenomMere, "
                       "IdFonction) values (?, 1, ?, 'AHMED', 'M', '1985-06-15', 'ALGER', 'CITE 5 JUILLET', 'ALGER', "
                       "'16000', 'N', 'N', '', '', 'M', '0555123456', '', '000000000123456', '004', '01234', "
                       "'123456789012345678', '1601', 'MOHAMED', 'BOUMEDIENE', 'FATMA', '0000')"),
        {numeroSalarie(s.dix), QString::fromLatin1(s.nom)});
  const QString premier = numeroSalarie(salaries[0].dix), second = numeroSalarie(salaries[1].dix);
  cnx.execute(QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie, sum_calc, "
                             "total_calc) values (?, 2025, 1, 3000, 2, 3000, 2)"),
              {kEmployeur});
  for (const auto& [numero, salaire] : {std::pair{premier, 1000.0}, std::pair{second, 2000.0}})
    cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                               "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values "
                               "(?, 1, ?, 2025, 1, ?, 365, 'J', null, 'E', 'N', '')"),
                {numero, kEmployeur, salaire});
  cnx.execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                             "Effectif_Reel, Type_Dac, Assiette_Calc, Effectif_Calc) values (?, '2025T2', 3000, 2, 2, "
                             "1, 3000, 2)"),
              {kEmployeur});
  for (const auto& [numero, assiette] : {std::pair{premier, 1000.0}, std::pair{second, 2000.0}})
    cnx.execute(QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, "
                               "Assiette, NBJT, Type_Nbjt, Date_ES, Type_ES) values (?, 1, '2025T2', 1, ?, ?, 528, "
                               "'H', null, 'E')"),
                {numero, kEmployeur, assiette});
  cnx.execute(QStringLiteral("insert into Entete_CI (N_Identifiant, N_employeur, date_arret, Date_reprise, "
                             "Effect_Mis_arret, Montant_Indemnise, sum_calc, ChargePat, ChargeCp, ChargeCi, "
                             "total_calc, HTS, NCompteBnq, LibAgBnq, Telephone) values ('111111110123456789', ?, "
                             "'2025-01-12', '2025-02-28', 2, 3000, 3000, 780, 366.67, 11.25, 2, 48, "
                             "'00100001000000000144', 'AGENCE CENTRE', '0213456789')"),
              {kEmployeur});
  for (const auto& [numero, indemnite] : {std::pair{premier, 1000.0}, std::pair{second, 2000.0}})
    cnx.execute(QStringLiteral("insert into Detail_CI (N_Identif, N_SecSoc, Cpt_z, Date_embauche, date_arret, "
                               "Date_reprise, Nb_Heure, Salaire_Horaire, Mt_Indemnise) values "
                               "('111111110123456789', ?, 1, '2019-09-01', '2025-01-12', '2025-02-28', 100, ?, ?)"),
                {numero, indemnite / 100 / 0.75, indemnite});
}

void demarrer(StartedApp& app) {
  remplir(app.cnx());
  app.asAfterStart();
}

// ------------------------------------------------------------ the keyboard

// The control that has the keyboard.
QWidget* clavier() { return QApplication::focusWidget(); }

QString nomDe(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(personne)"); }

// Whether the window's frame is the one that has the keyboard. (A dialog
// counts as active for Qt while its owner has the keyboard: not enough here.)
bool aLeClavier(QWidget* top) { return top->windowHandle() && QGuiApplication::focusWindow() == top->windowHandle(); }

// Under a real X display the window manager may keep the keyboard on the
// window that had it: the keys this test sends carry no user time, so a new
// window's request to be activated looks like focus stealing (a clerk's real
// keys do carry one, and the new window gets the keyboard). The test then
// gives the window the X input focus itself, as the window manager would.
void donnerLeClavierX11(QWidget* top) {
#ifdef DAS_TEST_XCB
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_connection_t* c = x11->connection();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(top->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
  }
#else
  Q_UNUSED(top);
#endif
}

// The window's frame made the active window, and the events of its opening run.
void activer(QWidget* fenetre) {
  QApplication::processEvents();
  QWidget* top = fenetre->window();
  top->raise();
  top->activateWindow();
  if (!QTest::qWaitFor([top] { return aLeClavier(top); }, 2000)) donnerLeClavierX11(top);
  EXPECT_TRUE(QTest::qWaitFor([top] { return aLeClavier(top); }, 5000)) << nomDe(top).toStdString();
  QApplication::processEvents();
}

// A key typed by the clerk, to the control that has the keyboard.
void taper(QKeyCombination touche) {
  QWidget* cible = clavier();
  ASSERT_NE(cible, nullptr);
  QTest::keyClick(cible, touche.key(), touche.keyboardModifiers());
  QApplication::processEvents();
}

const QKeyCombination kTab(Qt::Key_Tab);
const QKeyCombination kShiftTab(Qt::SHIFT | Qt::Key_Backtab);

// A walk with Tab (or Shift+Tab) from the control that has the keyboard,
// until it comes to the target or back where it started. An entry box that
// refuses to be left empty (its box shown, the keyboard given back to it)
// ends the walk that way; so does leaving the window.
struct Marche {
  QList<QWidget*> vus;  // the controls passed, in order
  bool arrivee = false;
  bool arretee = false;       // by an entry box's refusal
  QWidget* dehors = nullptr;  // the control outside the window it went to
};
Marche marcher(StartedApp& a, QWidget* fenetre, QWidget* cible, QKeyCombination sens) {
  Marche m;
  QWidget* depart = clavier();
  const qsizetype boites = a.ui().messages.size();
  for (int i = 0; i < 200 && clavier(); ++i) {
    QTest::keyClick(clavier(), sens.key(), sens.keyboardModifiers());
    QApplication::processEvents();
    QWidget* c = clavier();
    if (a.ui().messages.size() > boites) {
      m.arretee = true;
      break;
    }
    if (!c || !fenetre->isAncestorOf(c)) {
      m.dehors = c;
      break;
    }
    if (c == cible) {
      m.arrivee = true;
      break;
    }
    if (c == depart) break;
    m.vus << c;
  }
  return m;
}

// Whether Tab may give the keyboard to the control of the window.
bool prendTab(QWidget* fenetre, QWidget* w) {
  return w != fenetre && fenetre->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
         (w->focusPolicy() & Qt::TabFocus);
}

// How many Tab (or Shift+Tab) the window's tab order puts between two of its
// controls; 0 when the second is not on it.
int ecart(QWidget* fenetre, QWidget* de, QWidget* vers, bool avant) {
  int n = 0;
  QWidget* w = de;
  for (int garde = 0; garde < 100000; ++garde) {
    w = avant ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == de) return 0;
    if (!prendTab(fenetre, w)) continue;
    ++n;
    if (w == vers) return n;
  }
  return 0;
}

// The target reached from the control that has the keyboard with real keys,
// the short way round, as a clerk goes (the long way may pass an entry box
// that will not be left empty). The key used, or nothing.
std::optional<QKeyCombination> atteindre(StartedApp& a, QWidget* fenetre, QWidget* cible) {
  QWidget* depart = clavier();
  if (!depart || !cible) return std::nullopt;
  if (depart == cible) return kTab;
  const int avant = ecart(fenetre, depart, cible, true), arriere = ecart(fenetre, depart, cible, false);
  const QKeyCombination sens = avant && (!arriere || avant <= arriere) ? kTab : kShiftTab;
  const Marche m = marcher(a, fenetre, cible, sens);
  EXPECT_EQ(m.dehors, nullptr) << "the keyboard left the window for " << nomDe(m.dehors).toStdString();
  if (!m.arrivee) return std::nullopt;
  return sens;
}

template <class W = QWidget>
W* controle(QWidget* fenetre, const char* nom) {
  auto* w = fenetre ? fenetre->findChild<W*>(QString::fromLatin1(nom)) : nullptr;
  EXPECT_NE(w, nullptr) << nom;
  return w;
}

QWidget* parMenu(StartedApp& a, const char* item, const char* fenetre) {
  a.main().item(QString::fromLatin1(item))->trigger();
  return a.main().fenetre(QString::fromLatin1(fenetre));
}

// A row chosen with the keyboard in a grid that is given the keyboard: how
// the windows below are reached before the one under test.
void choisirAuClavier(QWidget* fenetre, const char* grille, std::initializer_list<Qt::Key> touches) {
  auto* g = controle<platform::DataGrid>(fenetre, grille);
  if (!g) return;
  activer(fenetre);
  g->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  for (Qt::Key t : touches) taper(t);
}

// A button of a window pressed (by code: the window under test is another).
QWidget* ouvertPar(StartedApp& a, QWidget* depuis, const char* bouton, const char* fenetre) {
  if (auto* b = controle<QPushButton>(depuis, bouton)) b->click();
  return a.main().fenetre(QString::fromLatin1(fenetre));
}

QWidget* entetesDas(StartedApp& a) { return parMenu(a, "wdas", "frmentdas"); }
QWidget* lignesDas(StartedApp& a) {
  QWidget* f = entetesDas(a);
  choisirAuClavier(f, "DataGrid1", {Qt::Key_Down});
  return ouvertPar(a, f, "cmddetail", "frmlndas");
}
QWidget* entetesDac(StartedApp& a) { return parMenu(a, "wTraitDecNom", "frmDecNom"); }
QWidget* lignesDac(StartedApp& a) {
  QWidget* f = entetesDac(a);
  choisirAuClavier(f, "DataGrid1", {Qt::Key_Down});
  return ouvertPar(a, f, "cmddetail", "frmlndac");
}
QWidget* entetesCi(StartedApp& a) { return parMenu(a, "wTraitCi", "FrmEntCi"); }
QWidget* lignesCi(StartedApp& a) {
  QWidget* f = entetesCi(a);
  choisirAuClavier(f, "DataGrid1", {Qt::Key_Down});
  return ouvertPar(a, f, "cmddetail", "frmlnCi");
}
QWidget* selecteur(StartedApp&) {
  auto* f = frm_ins_num_sal::obtenir();
  f->init();
  platform::ui().showModal(f);
  return f;
}
// A transfer window with the lines of the declaration shown.
QWidget* transfert(StartedApp& a, const char* item, const char* fenetre, const char* source, const char* valeur) {
  QWidget* f = parMenu(a, item, fenetre);
  if (auto* c = controle<QComboBox>(f, "cmbemp")) c->setCurrentIndex(c->findText(kEmployeur));
  if (auto* c = controle<QComboBox>(f, source)) c->setCurrentIndex(c->findText(QString::fromLatin1(valeur)));
  return ouvertPar(a, f, "CmdAfficher", fenetre);
}

using Ouverture = std::function<QWidget*(StartedApp&)>;

// What the grid showed on the chosen row, read before the command.
struct Choix {
  platform::DataGrid* grille;
  QHash<QString, QString> valeurs;  // by field name in lower case
  Choix(platform::DataGrid* g, int ligne) : grille(g) {
    for (int c = 0; c < g->columnCount(); ++c)
      valeurs.insert(g->columnField(c).toLower(), g->model()->index(ligne, c).data().toString().trimmed());
  }
  QString valeur(const char* champ) const {
    const QString cle = QString::fromLatin1(champ).toLower();
    EXPECT_TRUE(valeurs.contains(cle)) << "no column for " << champ;
    return valeurs.value(cle);
  }
};
using Effet = std::function<void(StartedApp&, QWidget*, const Choix&)>;

struct Parcours {
  const char* cas;
  Ouverture ouvrir;
  const char* grille;
  std::vector<QKeyCombination> choix;  // typed in the grid
  int ligne;                           // the row they choose
  const char* bouton;                  // the command, reached by Tab from the grid
  Effet attendu;                       // what the command did, on that row
};
void PrintTo(const Parcours& p, std::ostream* os) { *os << p.cas; }

int compter(StartedApp& a, const QString& sql, const QVariantList& params = {}) {
  return a.cnx().scalar(sql, params).toInt();
}

Effet ouverte(const char* nom) {
  return [nom](StartedApp& a, QWidget*, const Choix&) {
    EXPECT_NE(a.main().fenetre(QString::fromLatin1(nom)), nullptr) << nom;
  };
}
Effet fermee(const char* nom) {
  return [nom](StartedApp& a, QWidget*, const Choix&) {
    EXPECT_EQ(a.main().fenetre(QString::fromLatin1(nom)), nullptr) << nom;
  };
}
// The text of a box of the window the command opened.
Effet boite(const char* fenetre, const char* nom, const char* champ) {
  return [=](StartedApp& a, QWidget*, const Choix& c) {
    platform::Form* f = a.main().fenetre(QString::fromLatin1(fenetre));
    ASSERT_NE(f, nullptr) << fenetre;
    QWidget* w = controle(f, nom);
    ASSERT_NE(w, nullptr);
    QString texte;
    if (auto* m = qobject_cast<platform::MaskEdBox*>(w))
      texte = m->Text();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
      texte = t->toPlainText();
    else
      texte = w->property("text").toString();
    EXPECT_EQ(texte.trimmed(), c.valeur(champ)) << fenetre << "." << nom;
  };
}
// The declaration line of the chosen employee deleted, the other kept.
Effet ligneSupprimee(const char* table, const char* colonne) {
  return [=](StartedApp& a, QWidget*, const Choix& c) {
    const QString t = QString::fromLatin1(table), k = QString::fromLatin1(colonne);
    EXPECT_EQ(compter(a, QStringLiteral("select count(*) from %1 where %2 = ?").arg(t, k), {c.valeur(colonne)}), 0);
    EXPECT_EQ(compter(a, QStringLiteral("select count(*) from %1").arg(t)), 1);
  };
}
// The lines window opened on the header's lines.
Effet lignesOuvertes(const char* fenetre, int lignes) {
  return [=](StartedApp& a, QWidget*, const Choix&) {
    platform::Form* f = a.main().fenetre(QString::fromLatin1(fenetre));
    ASSERT_NE(f, nullptr) << fenetre;
    if (auto* g = controle<platform::DataGrid>(f, "DataGrid1")) {
      EXPECT_EQ(g->model()->rowCount(), lignes);
    }
  };
}

const Parcours kParcours[] = {
    // The registers.
    {"Frm_BNQ_Modifier",
     [](StartedApp& a) { return parMenu(a, "wbnq", "Frm_BNQ"); },
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "Command1",
     boite("mod_bnq", "CodeBnq", "Code")},
    {"Frm_BNQ_End",
     [](StartedApp& a) { return parMenu(a, "wbnq", "Frm_BNQ"); },
     "DataGrid1",
     {Qt::Key_End, Qt::Key_Home, Qt::Key_Down},
     1,
     "Command1",
     boite("mod_bnq", "CodeBnq", "Code")},
    {"Frm_imp_Supprimer",
     [](StartedApp& a) { return parMenu(a, "wImp", "Frm_imp"); },
     "DataGrid1",
     {Qt::Key_PageDown},
     1,
     "suppBtn",
     [](StartedApp& a, QWidget*, const Choix& c) {
       EXPECT_EQ(
           compter(a, QStringLiteral("select count(*) from employeur where trim(num_emp) = ?"), {c.valeur("num_emp")}),
           0);
       EXPECT_EQ(compter(a, QStringLiteral("select count(*) from employeur")), 1);
     }},
    {"Frm_imp_Modifier",
     [](StartedApp& a) { return parMenu(a, "wImp", "Frm_imp"); },
     "DataGrid1",
     {Qt::Key_Down, Qt::Key_Up},
     0,
     "Command1",
     boite("mod_emp", "rais_socEdit", "rais_soc")},
    {"frmannee_Fermer",
     [](StartedApp& a) { return parMenu(a, "wannee", "frmannee"); },
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "Command1",
     fermee("frmannee")},
    {"frmPeriode_Fermer",
     [](StartedApp& a) -> QWidget* {
       // Its menu item is disabled at design: opened as the item would open it.
       auto* f = a.main().obtenir<frmPeriode>(QStringLiteral("frmPeriode"));
       a.main().afficherEnfant(f);
       return f;
     },
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "Command1",
     fermee("frmPeriode")},
    {"frmsalarie_Modifier",
     [](StartedApp& a) { return parMenu(a, "wsal", "frmsalarie"); },
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "cmdmodif",
     boite("frm_mod_sal", "nomedit", "nom")},
    {"frmsalarie_Supprimer",
     [](StartedApp& a) { return parMenu(a, "wsal", "frmsalarie"); },
     "DataGrid1",
     {Qt::Key_End},
     2,
     "cmdsup",
     [](StartedApp& a, QWidget*, const Choix& c) {
       EXPECT_EQ(compter(a, QStringLiteral("select count(*) from salarie where nom = ?"), {c.valeur("nom")}), 0);
       EXPECT_EQ(compter(a, QStringLiteral("select count(*) from salarie")), 2);
     }},
    {"frm_ins_num_sal_Inserer",
     selecteur,
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "cmdok",
     [](StartedApp&, QWidget*, const Choix& c) {
       EXPECT_TRUE(frm_ins_num_sal::ok);
       EXPECT_EQ(frm_ins_num_sal::num.trimmed(), c.valeur("num_salarie"));
     }},
    // The DAS windows: one header, whose row the grid shows first.
    {"frmentdas_Lignes", entetesDas, "DataGrid1", {Qt::Key_Down}, 0, "cmddetail", lignesOuvertes("frmlndas", 2)},
    {"frmentdas_Modifier", entetesDas, "DataGrid1", {Qt::Key_Up}, 0, "cmdmod", ouverte("frm_mod_ent")},
    {"frmlndas_Supprimer",
     lignesDas,
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "cmdsup",
     ligneSupprimee("ligne_das", "num_salarie")},
    {"frmlndas_Modifier",
     lignesDas,
     "DataGrid1",
     {Qt::Key_End},
     1,
     "cmdmod",
     [](StartedApp& a, QWidget* f, const Choix& c) {
       // The employee's labels filled by the row change, the window on its line.
       const QString nom =
           a.cnx()
               .scalar(QStringLiteral("select nom from salarie where num_salarie = ?"), {c.valeur("num_salarie")})
               .toString();
       if (auto* l = controle<QLabel>(f, "LabNom")) {
         EXPECT_TRUE(l->text().contains(nom)) << l->text().toStdString();
       }
       platform::Form* m = a.main().fenetre(QStringLiteral("frm_modif_lndas"));
       ASSERT_NE(m, nullptr);
       if (auto* l = controle<QLabel>(m, "LabNom")) {
         EXPECT_TRUE(l->text().contains(nom)) << l->text().toStdString();
       }
     }},
    {"frmexpdas_Annuler",
     [](StartedApp& a) { return transfert(a, "wTransfLgDas", "frmexpdas", "cmbannee", "2025"); },
     "DataGrid2",
     {Qt::Key_Down},
     1,
     "Command1",
     [](StartedApp&, QWidget* f, const Choix& c) {
       EXPECT_EQ(c.grille->model()->rowCount(), 0);
       if (auto* b = controle<QPushButton>(f, "Command1")) {
         EXPECT_EQ(b->text(), QStringLiteral("Fermer"));
       }
     }},
    // The DAC windows.
    {"frmDecNom_Lignes", entetesDac, "DataGrid1", {Qt::Key_Down}, 0, "cmddetail", lignesOuvertes("frmlndac", 2)},
    {"frmlndac_Modifier",
     lignesDac,
     "DataGrid1",
     {Qt::Key_Down},
     1,
     "cmdmod",
     [](StartedApp& a, QWidget*, const Choix& c) {
       platform::Form* m = a.main().fenetre(QStringLiteral("frm_modif_lndac"));
       ASSERT_NE(m, nullptr);
       const double attendu =
           a.cnx()
               .scalar(QStringLiteral("select Assiette from Ligne_Dac where NumSalarie = ?"), {c.valeur("NumSalarie")})
               .toDouble();
       if (auto* b = controle(m, "TxtAssiette")) {
         QString texte = b->property("text").toString();
         EXPECT_EQ(texte.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), attendu)
             << texte.toStdString();
       }
     }},
    {"frmlndac_Supprimer",
     lignesDac,
     "DataGrid1",
     {Qt::Key_PageDown},
     1,
     "cmdsup",
     ligneSupprimee("Ligne_Dac", "NumSalarie")},
    {"frm_add_Lndac_Salarie",
     [](StartedApp& a) { return ouvertPar(a, lignesDac(a), "cmdajt", "frm_add_Lndac"); },
     "DataGrid1",
     {Qt::Key_End},
     2,
     "CmdAff",
     [](StartedApp&, QWidget* f, const Choix& c) {
       if (auto* l = controle<QLabel>(f, "Lab_nom")) {
         EXPECT_EQ(l->text(), QStringLiteral("Nom : ") + c.valeur("nom"));
       }
     }},
    {"frmexpdac_Annuler",
     [](StartedApp& a) { return transfert(a, "wTransLgDac", "frmexpdac", "CmbPeriode", "2025T2"); },
     "DataGrid2",
     {Qt::Key_Down},
     1,
     "Command1",
     [](StartedApp&, QWidget*, const Choix& c) { EXPECT_EQ(c.grille->model()->rowCount(), 0); }},
    // The CI windows.
    {"FrmEntCi_Lignes", entetesCi, "DataGrid1", {Qt::Key_Down}, 0, "cmddetail", lignesOuvertes("frmlnCi", 2)},
    {"FrmEntCi_Modifier", entetesCi, "DataGrid1", {Qt::Key_Right}, 0, "cmdmod", ouverte("frm_mod_entci")},
    {"frmlnCi_Supprimer", lignesCi, "DataGrid1", {Qt::Key_Down}, 1, "cmdsup", ligneSupprimee("Detail_CI", "N_SecSoc")},
    {"frmlnCi_Modifier", lignesCi, "DataGrid1", {Qt::Key_End}, 1, "cmdmod", ouverte("frm_modif_lnCi")},
};

class Clavier : public ::testing::TestWithParam<Parcours> {};

TEST_P(Clavier, GridRowsAndCommandsWithoutTheMouse) {
  const Parcours& p = GetParam();
  StartedApp app;
  demarrer(app);
  activer(&app.main());
  QWidget* w = p.ouvrir(app);
  ASSERT_NE(w, nullptr);
  if (!w->isVisible()) w->show();
  activer(w);
  app.ui().clear();
  auto* g = controle<platform::DataGrid>(w, p.grille);
  ASSERT_NE(g, nullptr);
  ASSERT_GT(g->model()->rowCount(), p.ligne);

  // The grid reached by Tab (or Shift+Tab) from the control the window
  // opened on.
  ASSERT_NE(clavier(), nullptr);
  ASSERT_TRUE(w->isAncestorOf(clavier())) << nomDe(clavier()).toStdString();
  ASSERT_TRUE(atteindre(app, w, g)) << "the grid is never reached, keyboard on " << nomDe(clavier()).toStdString();

  // A row chosen with the keys, as a click chooses it: the grid shows it
  // selected, the recordset stands on it, and the window took it as chosen.
  int changements = 0;
  QObject::connect(g, &platform::DataGrid::rowColChange, [&changements] { ++changements; });
  for (QKeyCombination t : p.choix) {
    taper(t);
    EXPECT_EQ(clavier(), g) << "the key left the grid";
  }
  EXPECT_GE(changements, 1) << "no key counted as choosing a row";
  EXPECT_EQ(g->currentIndex().row(), p.ligne);
  ASSERT_EQ(g->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(g->selectionModel()->selectedRows().first().row(), p.ligne);
  ASSERT_NE(g->dataSource(), nullptr);
  EXPECT_EQ(g->dataSource()->absolutePosition(), p.ligne + 1);
  const Choix choix{g, p.ligne};

  // Tab and Shift+Tab leave the grid at once, and come back to it.
  for (auto [aller, retour] : {std::pair{kTab, kShiftTab}, std::pair{kShiftTab, kTab}}) {
    taper(aller);
    EXPECT_NE(clavier(), g) << "the grid kept the key";
    taper(retour);
    ASSERT_EQ(clavier(), g);
  }
  // From the grid, every button that can be used is reached with the keys,
  // and the keys back lead to the grid again.
  for (QPushButton* b : w->findChildren<QPushButton*>()) {
    if (!prendTab(w, b)) continue;
    const auto sens = atteindre(app, w, b);
    EXPECT_TRUE(sens) << b->objectName().toStdString() << " never reached, keyboard on "
                      << nomDe(clavier()).toStdString();
    const QKeyCombination retour = sens == kTab ? kShiftTab : kTab;
    for (int i = 0; i < 200 && clavier() && clavier() != g; ++i) taper(retour);
    ASSERT_EQ(clavier(), g) << "the way back from " << b->objectName().toStdString();
  }
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(g->currentIndex().row(), p.ligne);

  // The command reached from the grid and pressed with Enter.
  auto* commande = controle<QPushButton>(w, p.bouton);
  ASSERT_NE(commande, nullptr);
  ASSERT_TRUE(atteindre(app, w, commande))
      << p.bouton << " is never reached, keyboard on " << nomDe(clavier()).toStdString();
  app.ui().clear();
  taper(Qt::Key_Return);
  p.attendu(app, w, choix);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowWithAGrid, Clavier, ::testing::ValuesIn(kParcours),
                         [](const ::testing::TestParamInfo<Parcours>& i) { return std::string(i.param.cas); });

// ------------------------------------------------- the other keyboard details

// In both employee windows Tab goes from the key to the save, then to
// "Fermer", then to the first box of the record.
TEST(ClavierSalarie, TabGoesFromTheKeyToTheSaveThenToClose) {
  const struct {
    const char* fenetre;
    const char* bouton;
    const char* nom;
  } cas[] = {{"frm_add_sal", "cmdajt", "NomEdit"}, {"frm_mod_sal", "cmdmodif", "nomedit"}};
  for (const auto& c : cas) {
    StartedApp app;
    demarrer(app);
    activer(&app.main());
    QWidget* liste = parMenu(app, "wsal", "frmsalarie");
    QWidget* w = ouvertPar(app, liste, c.bouton, c.fenetre);
    ASSERT_NE(w, nullptr) << c.fenetre;
    activer(w);
    auto* numero = controle(w, "num_salmask");
    ASSERT_NE(numero, nullptr);
    numero->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QStringList suite;
    for (int i = 0; i < 4; ++i) {
      taper(kTab);
      suite << nomDe(clavier());
    }
    EXPECT_EQ(suite, (QStringList{QStringLiteral("clemask"), QStringLiteral("cmdok"), QStringLiteral("cmdanul"),
                                  QString::fromLatin1(c.nom)}))
        << c.fenetre;
    // And back with Shift+Tab.
    taper(kShiftTab);
    EXPECT_EQ(nomDe(clavier()), QStringLiteral("cmdanul")) << c.fenetre;
    taper(kShiftTab);
    EXPECT_EQ(nomDe(clavier()), QStringLiteral("cmdok")) << c.fenetre;
  }
}

// The picker opens with the keyboard in its search box: the first letters
// typed are the search, Enter runs it, and the arrows and Tab then choose.
TEST(ClavierSelecteur, OpensInItsSearchBox) {
  StartedApp app;
  demarrer(app);
  activer(&app.main());
  QWidget* w = selecteur(app);
  ASSERT_NE(w, nullptr);
  activer(w);
  ASSERT_EQ(nomDe(clavier()), QStringLiteral("cherchedit"));
  QTest::keyClicks(clavier(), QStringLiteral("CHE"));
  taper(Qt::Key_Return);
  auto* g = controle<platform::DataGrid>(w, "DataGrid1");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->model()->rowCount(), 1);
  ASSERT_TRUE(atteindre(app, w, g));
  taper(Qt::Key_Down);
  ASSERT_TRUE(atteindre(app, w, controle(w, "cmdok")));
  taper(Qt::Key_Return);
  EXPECT_TRUE(frm_ins_num_sal::ok);
  EXPECT_EQ(frm_ins_num_sal::num, numeroSalarie("8643215678"));
}

// The validation windows' open dialog starts where the exports write their
// files, when that folder exists; in the installation folder otherwise.
TEST(DialogueValidation, StartsInTheExportFolder) {
  const struct {
    const char* item;
    const char* fenetre;
  } cas[] = {{"wvalidate", "FrmDasValide"}, {"wValidListNom", "FrmFileCI"}, {"wValideDac", "FrmDacValide"}};
  for (const auto& c : cas)
    for (bool expor : {true, false}) {
      StartedApp app;
      const QString dossier = QDir(app.folder()).filePath(QStringLiteral("expor"));
      if (expor)
        ASSERT_TRUE(QDir().mkpath(dossier));
      else
        ASSERT_TRUE(!QDir(dossier).exists() || QDir(dossier).removeRecursively());
      QWidget* w = parMenu(app, c.item, c.fenetre);
      ASSERT_NE(w, nullptr) << c.fenetre;
      app.ui().openWith(std::nullopt);
      if (auto* b = controle<QPushButton>(w, "CmdExtFichier")) b->click();
      ASSERT_EQ(app.ui().fileRequests.size(), 1) << c.fenetre;
      EXPECT_EQ(QDir(app.ui().fileRequests.first().directory).absolutePath().toStdString(),
                QDir(expor ? dossier : app.folder()).absolutePath().toStdString())
          << c.fenetre << (expor ? " with" : " without") << " its export folder";
    }
}

}  // namespace

// ------------------------------------------- choices kept with the keyboard

const QKeyCombination kBas(Qt::Key_Down);
const QKeyCombination kEspace(Qt::Key_Space);
const QKeyCombination kEntree(Qt::Key_Return);

namespace choix {

using employee_fixture::national;
namespace vb = platform::vb;

// A whole employee typed into a window (by code: the row under test then
// chooses its own list with the keys).
void remplirFiche(FicheSalarie* f, const EmployeeInput& e) {
  f->num_salmask->setText(e.numSS);
  f->clemask->setText(e.cle);
  f->NomEdit->setText(e.nom);
  f->PrenomEdit->setText(e.prenom);
  f->MskDate->setText(e.dateNaiss);
  f->sfedit->setCurrentIndex(f->sfedit->findText(e.sf));
  f->CmbSexe->setCurrentIndex(e.sexe);
  if (e.etranger) {
    f->etrangerCheck->setChecked(true);
    f->CmbNationalite->setCurrentIndex(e.nationalite);
  } else {
    f->CmbWilaya->setCurrentIndex(f->CmbWilaya->findText(e.commune.left(2), Qt::MatchStartsWith));
    f->CmbCommune->setCurrentIndex(f->CmbCommune->findText(e.commune.left(4), Qt::MatchStartsWith));
    f->MskNumActeNaiss->setText(e.acteNaiss);
    f->MskNin->setText(e.nin);
  }
  f->ChoisirFonction(e.fonction.right(4));
  f->PrenomPere->setText(e.prenomPere);
  f->NomMere->setText(e.nomMere);
  f->PrenomMere->setText(e.prenomMere);
  f->adredit->setPlainText(e.adresse);
  f->villeEdit->setText(e.ville);
  f->c_postalEdit->setText(e.codePostal);
  f->MskNTel->setText(e.telephone);
  f->TxtPIN->setText(e.cin);
  f->num_cpt_ccpedit->setText(e.ccp);
  f->num_cpt_bancedit->setText(e.banque);
}

// A key, or a text typed (when `texte` is not empty).
struct Touche {
  QKeyCombination touche{Qt::Key_unknown};
  QString texte;
};
Touche t(QKeyCombination k) { return {k, {}}; }
Touche t(const char* texte) { return {QKeyCombination(Qt::Key_unknown), QString::fromUtf8(texte)}; }

struct ChoixClavier {
  const char* cas;
  const char* fenetre;  // frm_add_sal or frm_mod_sal
  bool etranger;
  const char* vide;     // the list left without a choice before the keys (or nullptr)
  const char* atteint;  // the control reached with Tab from the name box
  std::vector<Touche> touches;
  const char* colonne;  // the column read back
  const char* attendu;  // what it then holds
};
void PrintTo(const ChoixClavier& c, std::ostream* os) { *os << c.cas; }

const ChoixClavier kChoix[] = {
    {"situation_familiale", "frm_add_sal", false, "sfedit", "sfedit", {t(kBas), t(kBas), t(kTab), t(kTab)}, "sf", "M"},
    {"sexe", "frm_add_sal", false, "CmbSexe", "CmbSexe", {t(kBas), t(kBas), t(kTab), t(kTab)}, "SEXE", "F"},
    {"wilaya_et_commune",
     "frm_add_sal",
     false,
     "CmbWilaya",
     "CmbWilaya",
     {t(kBas), t(kBas), t(kTab), t(kBas), t(kBas), t(kTab), t(kTab)},
     "CommuneNaiss",
     "0202"},
    {"nationalite",
     "frm_add_sal",
     true,
     "CmbNationalite",
     "CmbNationalite",
     {t(kBas), t(kBas), t(kTab), t(kTab)},
     "IdNat",
     "002"},
    {"profession",
     "frm_add_sal",
     false,
     "CmbFonction",
     "CmbFonction",
     {t(kBas), t(kBas), t(kTab), t(kTab)},
     "IdFonction",
     "0005"},
    // The filtered list: the arrows move, Space or Enter chooses, Tab leaves.
    {"filtre_espace",
     "frm_add_sal",
     false,
     "CmbFonction",
     "TxtFiltreFct",
     {t("CH"), t(kTab), t(kTab), t(kBas), t(kEspace), t(kTab), t(kTab)},
     "IdFonction",
     "0012"},
    {"filtre_entree",
     "frm_add_sal",
     false,
     "CmbFonction",
     "TxtFiltreFct",
     {t("CH"), t(kTab), t(kTab), t(kBas), t(kEntree), t(kTab)},
     "IdFonction",
     "0012"},
    // The trade chosen in the trade list stays when the filtered list gets
    // the keyboard and loses it: "CH", Tab, "g" (GRUTIER), Tab, Tab.
    {"filtre_puis_liste_lettre",
     "frm_add_sal",
     false,
     "CmbFonction",
     "TxtFiltreFct",
     {t("CH"), t(kTab), t("g"), t(kTab), t(kTab)},
     "IdFonction",
     "0011"},
    {"filtre_puis_liste_fleche",
     "frm_add_sal",
     false,
     "CmbFonction",
     "TxtFiltreFct",
     {t("CH"), t(kTab), t(kBas), t(kTab), t(kTab)},
     "IdFonction",
     "0009"},
    // Arrows in the filtered list then Tab: nothing chosen there, the trade chosen before stays.
    {"filtre_fleche_sans_choix",
     "frm_add_sal",
     false,
     nullptr,
     "TxtFiltreFct",
     {t("CH"), t(kTab), t(kTab), t(kBas), t(kTab), t(kTab)},
     "IdFonction",
     "0002"},
    {"modification_profession",
     "frm_mod_sal",
     false,
     "CmbFonction",
     "CmbFonction",
     {t(kBas), t(kBas), t(kTab), t(kTab)},
     "IdFonction",
     "0005"},
    {"modification_filtre",
     "frm_mod_sal",
     false,
     "CmbFonction",
     "TxtFiltreFct",
     {t("CH"), t(kTab), t(kTab), t(kBas), t(kEspace), t(kTab)},
     "IdFonction",
     "0012"},
    {"modification_filtre_puis_liste",
     "frm_mod_sal",
     false,
     "CmbFonction",
     "TxtFiltreFct",
     {t("CH"), t(kTab), t("g"), t(kTab), t(kTab)},
     "IdFonction",
     "0011"},
    {"modification_sexe",
     "frm_mod_sal",
     false,
     "CmbSexe",
     "CmbSexe",
     {t(kBas), t(kBas), t(kTab), t(kTab)},
     "SEXE",
     "F"},
};

}  // namespace choix

class ChoixAuClavier : public ::testing::TestWithParam<choix::ChoixClavier> {};

// Each list and drop-down list of the employee windows reached with Tab, its
// second entry chosen with the keys, left with Tab, the employee saved: the
// database, read through a connection of its own, holds that entry.
TEST_P(ChoixAuClavier, TheEntryChosenIsTheOneSaved) {
  using namespace choix;
  const ChoixClavier& c = GetParam();
  StartedApp app;
  demarrer(app);
  activer(&app.main());
  QWidget* liste = parMenu(app, "wsal", "frmsalarie");
  const bool ajout = QByteArray(c.fenetre) == "frm_add_sal";
  auto* f = qobject_cast<FicheSalarie*>(ouvertPar(app, liste, ajout ? "cmdajt" : "cmdmodif", c.fenetre));
  ASSERT_NE(f, nullptr);
  EmployeeInput e = c.etranger ? employee_fixture::etranger() : national();
  if (!ajout) {
    // The employee on the list's current row, under its own number.
    e.numSS = f->num_salmask->Text();
    e.cle = f->clemask->Text();
    e.dateNaiss = QStringLiteral("15/06/19") + e.numSS.left(2);
    e.acteNaiss = QStringLiteral("0") + e.numSS.mid(2, 4);
    e.nin = QStringLiteral("123456789") + e.acteNaiss + QStringLiteral("5678");
  }
  remplirFiche(f, e);
  if (c.vide) controle<QComboBox>(f, c.vide)->setCurrentIndex(-1);
  activer(f);
  f->NomEdit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(atteindre(app, f, controle(f, c.atteint))) << c.atteint;
  for (const Touche& k : c.touches) {
    if (!k.texte.isEmpty()) {
      QTest::keyClicks(clavier(), k.texte);
      QApplication::processEvents();
    } else {
      taper(k.touche);
    }
  }
  const qsizetype avant = app.ui().messages.size();
  f->cmdok->click();
  QApplication::processEvents();
  const QStringList boites = app.ui().texts().mid(avant);
  ASSERT_FALSE(boites.isEmpty());
  EXPECT_TRUE(boites.last().contains(QStringLiteral("Avec Succès"), Qt::CaseInsensitive))
      << boites.join(u'|').toStdString();

  platform::Connection autre;
  autre.open(app.cnx().path());
  const QVariant lu =
      autre.scalar(QStringLiteral("select %1 from salarie where Num_Salarie = ?").arg(QString::fromLatin1(c.colonne)),
                   {platform::vb::Trim(e.numSS) + e.cle});
  EXPECT_EQ(vb::Trim(lu.toString()), QString::fromUtf8(c.attendu));
}

INSTANTIATE_TEST_SUITE_P(ListesDesFichesSalarie, ChoixAuClavier, ::testing::ValuesIn(choix::kChoix),
                         [](const ::testing::TestParamInfo<choix::ChoixClavier>& i) {
                           return std::string(i.param.cas);
                         });

// Getting the keyboard chooses nothing in the filtered list, and neither
// does losing it: the trade list keeps its entry and the filter list stays shown.
TEST(ChoixAuClavierFiltre, FocusAloneChoosesNothing) {
  StartedApp app;
  demarrer(app);
  activer(&app.main());
  QWidget* liste = parMenu(app, "wsal", "frmsalarie");
  auto* f = qobject_cast<FicheSalarie*>(ouvertPar(app, liste, "cmdajt", "frm_add_sal"));
  ASSERT_NE(f, nullptr);
  activer(f);
  f->ChoisirFonction(QStringLiteral("0011"));
  f->TxtFiltreFct->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClicks(clavier(), QStringLiteral("CH"));
  ASSERT_TRUE(f->List_Fonction->isVisible());
  f->List_Fonction->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(clavier(), static_cast<QWidget*>(f->List_Fonction));
  taper(kTab);
  EXPECT_EQ(f->CmbFonction->currentText().right(4), QStringLiteral("0011"));
  EXPECT_TRUE(f->List_Fonction->isVisible());
  EXPECT_EQ(f->TxtFiltreFct->text(), QStringLiteral("CH"));
}

// --------------------------------------------------- where the focus goes

QString formOfName(QWidget* w) {
  platform::Form* f = platform::formOf(w);
  return f ? f->objectName() : QString();
}

// Closing the entry window gives the keyboard back to "Ajouter", in the
// employee list loaded afresh by its "Fermer".
TEST(FocusRendu, ClosingTheEntryWindowReturnsToAjouter) {
  StartedApp app;
  demarrer(app);
  activer(&app.main());
  QWidget* liste = parMenu(app, "wsal", "frmsalarie");
  auto* ajouter = controle<QPushButton>(liste, "cmdajt");
  ASSERT_NE(ajouter, nullptr);
  ajouter->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(clavier(), ajouter);
  taper(kEntree);
  QWidget* f = app.main().fenetre(QStringLiteral("frm_add_sal"));
  ASSERT_NE(f, nullptr);
  activer(f);
  controle(f, "cmdanul")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  taper(kEntree);
  activer(&app.main());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        QWidget* k = clavier();
        return k && k->objectName() == QStringLiteral("cmdajt") && formOfName(k) == QStringLiteral("frmsalarie");
      },
      3000))
      << nomDe(clavier()).toStdString();
}

// A modal window closed over a window that stays: the keyboard goes back to
// the button that opened it (the modification window and "Modifier").
TEST(FocusRendu, ClosingTheModificationWindowReturnsToModifier) {
  StartedApp app;
  demarrer(app);
  activer(&app.main());
  QWidget* liste = parMenu(app, "wsal", "frmsalarie");
  auto* modifier = controle<QPushButton>(liste, "cmdmodif");
  ASSERT_NE(modifier, nullptr);
  modifier->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  taper(kEntree);
  QWidget* f = app.main().fenetre(QStringLiteral("frm_mod_sal"));
  ASSERT_NE(f, nullptr);
  activer(f);
  taper(QKeyCombination(Qt::Key_Escape));
  activer(&app.main());
  EXPECT_TRUE(QTest::qWaitFor([&] { return clavier() == modifier; }, 3000)) << nomDe(clavier()).toStdString();
}

// The entry window opened to create an employee a line names: it starts on
// the first box left to type, not on "Créer" (Enter would run the checks).
TEST(FocusRendu, WindowOpenedForAMissingEmployeeStartsOnItsFirstEmptyBox) {
  const struct {
    bool verrouille;
    const char* attendu;
  } cas[] = {{true, "NomEdit"}, {false, "clemask"}};
  for (const auto& k : cas) {
    StartedApp app;
    demarrer(app);
    activer(&app.main());
    OuvrirFicheSalarie(QStringLiteral("8512345678"), k.verrouille ? QStringLiteral("12") : QString(), k.verrouille);
    QWidget* f = app.main().fenetre(QStringLiteral("frm_add_sal"));
    ASSERT_NE(f, nullptr);
    activer(f);
    EXPECT_EQ(nomDe(clavier()), QString::fromLatin1(k.attendu)) << k.attendu;
    // Nothing is chosen for the clerk in its lists.
    auto* fiche = qobject_cast<FicheSalarie*>(f);
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->sfedit->currentIndex(), -1);
    EXPECT_EQ(fiche->CmbSexe->currentIndex(), -1);
    // Enter there runs nothing: no box.
    const qsizetype avant = app.ui().messages.size();
    taper(kEntree);
    EXPECT_EQ(app.ui().messages.size(), avant) << k.attendu;
  }
}
