// The pieces the employer and bank windows share: each window's captions,
// masks, names and list buttons, the leading-blank rule of the code boxes, the
// required texts (warning, box emptied, focus), and the key rule of the
// employer modification window.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/keys.h"
#include "platform/mask_ed_box.h"
#include "registers/add_bnq.h"
#include "registers/add_emp.h"
#include "registers/frm_bnq.h"
#include "registers/frm_imp.h"
#include "registers/mod_bnq.h"
#include "registers/mod_emp.h"
#include "registers/register_widgets.h"
#include "support/started_app.h"

using testing_support::StartedApp;

namespace {

// Each helper opens its window through the menu action or a list button, then looks it up by name.
// It returns null if the window did not open.
struct RegisterFields : ::testing::Test {
  StartedApp app;
  MDI_princ& m() { return app.main(); }

  Frm_imp* employeurs() {
    m().item(QStringLiteral("wImp"))->trigger();
    return qobject_cast<Frm_imp*>(m().fenetre(QStringLiteral("Frm_imp")));
  }
  Frm_BNQ* banques() {
    m().item(QStringLiteral("wbnq"))->trigger();
    return qobject_cast<Frm_BNQ*>(m().fenetre(QStringLiteral("Frm_BNQ")));
  }
  add_emp* ajoutEmployeur() {
    employeurs()->ajouterBtn->click();
    return qobject_cast<add_emp*>(m().fenetre(QStringLiteral("add_emp")));
  }
  // Employer 10000001 is inserted with a bound parameter and rs_emp is requeried so that the list
  // shows it. activerCommandes(true) enables the list's buttons before Command1 ("Modifier") opens
  // mod_emp on that row.
  mod_emp* modificationEmployeur() {
    app.cnx().execute(
        QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?, 'A', 'B', '', '')"),
        {QStringLiteral("10000001")});
    m().rs_emp.requery();
    Frm_imp* liste = employeurs();
    liste->activerCommandes(true);
    liste->Command1->click();
    return qobject_cast<mod_emp*>(m().fenetre(QStringLiteral("mod_emp")));
  }
  add_bnq* ajoutBanque() {
    banques()->ajouterBtn->click();
    return qobject_cast<add_bnq*>(m().fenetre(QStringLiteral("add_bnq")));
  }
  mod_bnq* modificationBanque() {
    banques()->Command1->click();
    return qobject_cast<mod_bnq*>(m().fenetre(QStringLiteral("mod_bnq")));
  }
};

QString libelle(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(QLatin1String(name));
  return l ? l->text() : QStringLiteral("<none>");
}

// The two employer windows differ on purpose: frame caption, number caption, mail caption, the
// mask's prompt character (underscore or blank) and the case of the multiline box names. Typing
// "12" into the 8-position mask leaves the six other places shown as prompt characters.
TEST_F(RegisterFields, EachWindowKeepsItsOwnCaptionsMasksAndNames) {
  add_emp* ae = ajoutEmployeur();
  mod_emp* me = modificationEmployeur();
  ASSERT_TRUE(ae && me);
  struct Cas {
    const char* nom;
    QWidget* w;
    QString cadre, numero, mail, masque, invite;
    const char* raisonSociale;
    const char* adresse;
  } cas[] = {
      {"add_emp", ae, QStringLiteral("Informations Employeur"), QStringLiteral("N° Employeur"),
       QStringLiteral("e-mail"), QStringLiteral("________"), QStringLiteral("12______"), "Rais_SocEdit", "AdresseEdit"},
      {"mod_emp", me, QStringLiteral("Information Employeur"), QStringLiteral("N° employeur"), QStringLiteral("mail"),
       QStringLiteral("        "), QStringLiteral("12      "), "rais_socEdit", "adresseEdit"},
  };
  for (const auto& c : cas) {
    auto* cadre = c.w->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(cadre) << c.nom;
    EXPECT_EQ(cadre->title(), c.cadre) << c.nom;
    EXPECT_EQ(libelle(c.w, "Label1"), c.numero) << c.nom;
    EXPECT_EQ(libelle(c.w, "Label2"), QStringLiteral("Clé")) << c.nom;
    EXPECT_EQ(libelle(c.w, "Label3"), QStringLiteral("Raison sociale")) << c.nom;
    EXPECT_EQ(libelle(c.w, "Label4"), QStringLiteral("Adresse")) << c.nom;
    EXPECT_EQ(libelle(c.w, "Label5"), QStringLiteral("Téléphone")) << c.nom;
    EXPECT_EQ(libelle(c.w, "Label6"), c.mail) << c.nom;
    auto* numero = c.w->findChild<platform::MaskEdBox*>(QStringLiteral("num_empmask"));
    ASSERT_TRUE(numero) << c.nom;
    numero->setText(QString());
    EXPECT_EQ(numero->Text(), c.masque) << c.nom;
    numero->setText(QStringLiteral("12"));
    EXPECT_EQ(numero->Text(), c.invite) << c.nom;
    EXPECT_TRUE(c.w->findChild<registres::TexteMultiligne*>(QLatin1String(c.raisonSociale))) << c.nom;
    EXPECT_TRUE(c.w->findChild<registres::TexteMultiligne*>(QLatin1String(c.adresse))) << c.nom;
    EXPECT_EQ(c.w->findChild<QLineEdit*>(QStringLiteral("telEdit"))->maxLength(), 10) << c.nom;
    EXPECT_EQ(c.w->findChild<QLineEdit*>(QStringLiteral("mailEdit"))->maxLength(), 40) << c.nom;
  }
  EXPECT_EQ(ae->windowTitle(), QStringLiteral("Nouvelle affiliation"));
  EXPECT_EQ(ae->Command1->toolTip(), QStringLiteral("pour créer ce nouvel employeur"));
  EXPECT_EQ(me->windowTitle(), QStringLiteral("Mise à jour infos employeur"));
  EXPECT_EQ(me->OKButton->toolTip(), QStringLiteral("pour appliquer les modification apportées à l'mployeur"));
  EXPECT_EQ(me->widthTwips(), 7630);
  EXPECT_EQ(me->heightTwips(), 4400);

  add_bnq* ab = ajoutBanque();
  mod_bnq* mb = modificationBanque();
  ASSERT_TRUE(ab && mb);
  EXPECT_EQ(libelle(ab, "Label1"), QStringLiteral("Code"));
  EXPECT_EQ(libelle(ab, "Label2"), QStringLiteral("Abréviation"));
  EXPECT_EQ(libelle(ab, "Label5"), QStringLiteral("Désignation"));
  EXPECT_EQ(libelle(mb, "Label1"), QStringLiteral("Code :"));
  EXPECT_EQ(libelle(mb, "Label2"), QStringLiteral("Abreviation"));
  EXPECT_EQ(libelle(mb, "Label4"), QStringLiteral("Désignation"));
  EXPECT_EQ(mb->windowTitle(), QStringLiteral("Mise à jour Banque"));
  EXPECT_EQ(mb->heightTwips(), 3780);
}

// Both lists use the same four button names and texts. Each button must lie strictly right of the
// one before. Only the employer list gives its delete button a tooltip.
TEST_F(RegisterFields, ListsKeepTheirGridCaptionButtonsAndTooltips) {
  Frm_imp* e = employeurs();
  Frm_BNQ* b = banques();
  EXPECT_EQ(libelle(e, "LabDataGrid1"), QStringLiteral("Liste des employeurs"));
  EXPECT_EQ(libelle(b, "LabDataGrid1"), QStringLiteral("Liste des banques"));
  EXPECT_EQ(e->suppBtn->toolTip(), QStringLiteral("pour supprimer l'employeur sélectionné"));
  EXPECT_TRUE(b->suppBtn->toolTip().isEmpty());
  for (QWidget* w : {static_cast<QWidget*>(e), static_cast<QWidget*>(b)}) {
    const QStringList textes = {QStringLiteral("Ajouter"), QStringLiteral("Modifier"), QStringLiteral("Supprimer"),
                                QStringLiteral("Fermer")};
    const char* noms[] = {"ajouterBtn", "Command1", "suppBtn", "cmdclose"};
    int gauche = -1;
    for (int i = 0; i < 4; ++i) {
      auto* bouton = w->findChild<QPushButton*>(QLatin1String(noms[i]));
      ASSERT_TRUE(bouton) << noms[i];
      EXPECT_EQ(bouton->text(), textes[i]) << noms[i];
      EXPECT_GT(bouton->x(), gauche) << noms[i];  // in a row, left to right
      gauche = bouton->x();
    }
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("cmdclose"))->toolTip(),
              QStringLiteral("pour fermer cette fenêtre"));
  }
}

// The number gets its computed key so that only the name, three blanks, is wrong. A text of only
// blanks counts as empty: it warns, the box is emptied and the focus goes to it.
TEST_F(RegisterFields, ARequiredTextLeftBlankIsEmptiedAndTakesTheFocus) {
  add_emp* f = ajoutEmployeur();
  const QString n = QStringLiteral("10000002");
  f->num_empmask->setText(n);
  f->clemask->setText(Cle_SS(n));
  f->Rais_SocEdit->setText(QStringLiteral("   "));
  f->AdresseEdit->setText(QStringLiteral("B"));
  f->Command1->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez saisir la raison sociale SVP")});
  EXPECT_EQ(f->Rais_SocEdit->text(), QString());
  EXPECT_EQ(f->focusWidget(), f->Rais_SocEdit);  // the box the window gives the focus to

  app.ui().clear();
  mod_bnq* b = modificationBanque();
  b->LibelleBnq->setText(QStringLiteral("   "));
  b->OKButton->click();
  // The bank window's warning text differs from the employer one, and the comparison keeps it
  // exactly.
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez Saisir la dsignation SVP!!!")});
  EXPECT_EQ(b->LibelleBnq->text(), QString());
  EXPECT_EQ(b->focusWidget(), b->LibelleBnq);
}

// clemask_LostFocus checks the number against its key. The key loaded from the row passes. A wrong
// key and a blank inside the number both give the same warning, with icon and title. An empty
// number passes with the key "99".
TEST_F(RegisterFields, TheModificationWindowsKeyRuleWarnsWithoutMovingTheFocus) {
  mod_emp* f = modificationEmployeur();
  ASSERT_TRUE(f);
  f->clemask_LostFocus();  // the key filled from the row matches
  EXPECT_TRUE(app.ui().messages.isEmpty());
  struct Cas {
    const char* nom;
    QString numero, cle;
  } cas[] = {
      {"wrong key", QStringLiteral("10000001"), QStringLiteral("00")},
      {"blank inside the number", QStringLiteral("1000 001"), QStringLiteral("00")},
  };
  for (const auto& c : cas) {
    app.ui().clear();
    f->num_empmask->setText(c.numero);
    f->clemask->setText(c.cle);
    f->clemask_LostFocus();
    EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veillez Saisir un Numéro Correct SVP")}) << c.nom;
    EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Warning) << c.nom;
    EXPECT_EQ(app.ui().messages.value(0).title, QStringLiteral("DECLARATIONS VELMORANT")) << c.nom;
  }
  // An emptied number has the key "99".
  app.ui().clear();
  f->num_empmask->setText(QString());
  f->clemask->setText(QStringLiteral("99"));
  f->clemask_LostFocus();
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

// The mask's prompt character is a blank so that the box can hold a leading blank. "12" has none
// and raises nothing. " 12" warns and the box is set to the given text of three blanks.
TEST_F(RegisterFields, ACodeBeginningWithABlankIsRefusedAndBlanked) {
  // The entry windows' digit masks never hold a blank; a box whose mask
  // takes blanks shows the rule.
  platform::MaskEdBox box;
  box.setMask(QStringLiteral("999"));
  box.setPromptChar(QLatin1Char(' '));
  box.setText(QStringLiteral("12"));
  registres::refuserBlancAuDebut(&box, QStringLiteral("   "));
  EXPECT_TRUE(app.ui().messages.isEmpty());
  box.setText(QStringLiteral(" 12"));
  ASSERT_EQ(box.Text(), QStringLiteral(" 12"));
  registres::refuserBlancAuDebut(&box, QStringLiteral("   "));
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez à ne pas insérer de blancs au début ")});
  EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Warning);
  EXPECT_EQ(box.Text(), QStringLiteral("   "));
}

}  // namespace

namespace {

// A focus rule does not run while its window is being destroyed: the
// window's own part is already gone when its boxes lose the focus.
TEST(FocusHooks, NoRuleRunsWhileTheWindowIsDestroyed) {
  // The window is made active and the test waits for it, because focus changes only take effect in
  // an active window.
  auto* fenetre = new platform::Form;
  auto* boite = new QLineEdit(fenetre);
  auto* autre = new QLineEdit(fenetre);
  int pertes = 0;
  registres::surPerteFocus(boite, [&] { ++pertes; });
  registres::surSortie(boite, [&] { ++pertes; });
  fenetre->show();
  fenetre->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre));
  boite->setFocus();
  autre->setFocus();
  // One ordinary loss of focus counts once for the focus-loss rule and once for the exit rule.
  EXPECT_EQ(pertes, 2);  // an ordinary loss runs both rules
  boite->setFocus();
  pertes = 0;
  // Deleting the window takes the focus away from boite, yet neither rule may run.
  delete fenetre;
  EXPECT_EQ(pertes, 0);
}

}  // namespace
