// The key generator window, driven through its controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include "app/frm_gen_cle.h"
#include "app/mdi_princ.h"
#include "platform/mask_ed_box.h"
#include "support/scripted_ui.h"
#include "support/started_app.h"

namespace {

class FrmGenCleTest : public ::testing::Test {
 protected:
  // Looks up a control by object name anywhere under the window; a missing one fails the test with
  // its name, but null is still returned to the caller.
  template <typename T = QWidget>
  T* controle(const char* nom) {
    auto* w = fenetre.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
  }
  QLineEdit* boite(const char* nom) { return controle<QLineEdit>(nom); }
  QString texte(const char* nom) { return controle<QLabel>(nom)->text(); }
  platform::MaskEdBox* compte() { return controle<platform::MaskEdBox>("wCptRIPRIB"); }
  void clic(const char* nom) { controle<QPushButton>(nom)->click(); }
  // Every key computation goes through here: the three inputs are overwritten on each call, then
  // "CmdGen" is clicked, so the labels show what the window made of exactly these values.
  void generer(const char* ss, const char* ccp, const char* ripRib) {
    boite("TxtSS")->setText(QString::fromLatin1(ss));
    boite("TxtCCP")->setText(QString::fromLatin1(ccp));
    compte()->setText(QString::fromLatin1(ripRib));
    clic("CmdGen");
  }

  // Declared before the window, so it is constructed first and destroyed last; its `ui.messages`
  // records each message box the window raises while the test runs.
  testing_support::ScopedUi s;
  FrmGenCle fenetre;
};

const char* const kZeros = "00000000000000000000";

// A freshly opened window already shows the account box at twenty zeros. Generating with nothing
// typed leaves all three result labels empty and raises no box.
TEST_F(FrmGenCleTest, OpensResetAndGeneratingThenShowsNothing) {
  EXPECT_EQ(fenetre.objectName(), QStringLiteral("FrmGenCle"));
  EXPECT_EQ(fenetre.windowTitle(), QStringLiteral("Générateur de clés"));
  EXPECT_EQ(compte()->Text(), QString::fromLatin1(kZeros));
  clic("CmdGen");
  for (const char* label : {"LabSS", "LabCCP", "labRipRIB"}) EXPECT_TRUE(texte(label).isEmpty()) << label;
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(FrmGenCleTest, ControlsWithTheirCaptionsAndLimits) {
  // Sizes are read in twips, the unit the window reports its own dimensions in.
  EXPECT_EQ(fenetre.widthTwips(), 5265);
  EXPECT_EQ(fenetre.heightTwips(), 2430);
  const struct {
    const char* nom;
    const char* texte;
  } legendes[] = {
      {"Label1", "SS :"}, {"Label3", "Clé:"}, {"Label2", "CCP :"}, {"Label4", "Clé:"}, {"Label5", "RIP/RIB :"},
  };
  for (const auto& l : legendes) EXPECT_EQ(texte(l.nom), QString::fromUtf8(l.texte)) << l.nom;
  const struct {
    const char* nom;
    const char* texte;
  } boutons[] = {{"CmdGen", "Génerer"}, {"CmdInit", "Réinitialiser"}, {"CmdClose", "Fermer"}};
  for (const auto& b : boutons) EXPECT_EQ(controle<QPushButton>(b.nom)->text(), QString::fromUtf8(b.texte)) << b.nom;
  for (const char* nom : {"TxtSS", "TxtCCP"}) EXPECT_EQ(boite(nom)->maxLength(), 10) << nom;
  // Twenty `#` positions: the account box takes exactly twenty digits, with `_` marking a position
  // not yet typed.
  EXPECT_EQ(compte()->mask(), QStringLiteral("####################"));
  EXPECT_EQ(compte()->promptChar(), QLatin1Char('_'));
  EXPECT_EQ(compte()->maxLength(), 20);
  for (const char* nom : {"LabSS", "LabCCP", "labRipRIB"}) EXPECT_TRUE(controle<QLabel>(nom)->font().bold()) << nom;
}

TEST_F(FrmGenCleTest, KeysOfNumbersMadeOfDigitsOnly) {
  const struct {
    const char* ss;
    const char* ccp;
    const char* cleSS;
    const char* cleCCP;
  } cas[] = {
      {"1234567890", "123456", "29", "19"},
      {" 12345678 ", "1234567890", "47", "28"},  // employer number; first eight digits of the CCP
      {"12.5", "12 34", "47", "28"},             // not digits only: the labels keep their text
  };
  // The cases share one window and run in order. The third case expects the second case's keys
  // because inputs that are not all digits leave the labels as they were.
  for (const auto& c : cas) {
    generer(c.ss, c.ccp, kZeros);
    EXPECT_EQ(texte("LabSS"), QString::fromLatin1(c.cleSS)) << c.ss;
    EXPECT_EQ(texte("LabCCP"), QString::fromLatin1(c.cleCCP)) << c.ccp;
    // The key is computed on a copy: the box keeps what was typed.
    EXPECT_EQ(boite("TxtCCP")->text(), QString::fromLatin1(c.ccp));
  }
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(FrmGenCleTest, RipOrRibRemainderTest) {
  const struct {
    const char* compte;
    const char* resultat;
  } cas[] = {
      {"00710000000000000035", "Vrai"},
      {"00710000000000000036", "Faux"},
      {"12310000000000000035", "Vrai"},
      {"12310000000000000034", "Faux"},
      {kZeros, "Faux"},  // reads as 0: the last result stays
  };
  // Order matters here too: the last case expects "Faux" only because the case before it left
  // "Faux" in the label.
  for (const auto& c : cas) {
    generer("", "", c.compte);
    EXPECT_EQ(texte("labRipRIB"), QString::fromLatin1(c.resultat)) << c.compte;
  }
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(FrmGenCleTest, MissingDigitWarnsAfterTheKeysAreShown) {
  // Nineteen digits for a twenty-position mask. The SS and CCP keys are still computed and shown
  // first, then a single warning box appears and the account label stays empty.
  generer("1234567890", "123456", "0071000000000000003");
  EXPECT_EQ(texte("LabSS"), QStringLiteral("29"));
  EXPECT_EQ(texte("LabCCP"), QStringLiteral("19"));
  EXPECT_TRUE(texte("labRipRIB").isEmpty());
  ASSERT_EQ(s.ui.messages.size(), 1);
  const auto& m = s.ui.messages.first();
  EXPECT_EQ(m.text, QStringLiteral("Compte RIB ou RIP non numérique "));
  EXPECT_EQ(m.title, QStringLiteral("DECLARATIONS VELMORANT"));
  EXPECT_EQ(m.icon, platform::Icon::Warning);
  EXPECT_EQ(m.buttons, platform::Buttons::Ok);
}

// "CmdInit" clears the SS and CCP boxes and their keys, and puts the account box back to twenty
// zeros. It does not touch the account result label, which keeps "Vrai".
TEST_F(FrmGenCleTest, ResetEmptiesTheBoxesAndKeysButKeepsTheAccountResult) {
  generer("1234567890", "123456", "00710000000000000035");
  clic("CmdInit");
  for (const char* box : {"TxtSS", "TxtCCP"}) EXPECT_TRUE(boite(box)->text().isEmpty()) << box;
  for (const char* label : {"LabSS", "LabCCP"}) EXPECT_TRUE(texte(label).isEmpty()) << label;
  EXPECT_EQ(compte()->Text(), QString::fromLatin1(kZeros));
  EXPECT_EQ(texte("labRipRIB"), QStringLiteral("Vrai"));
}

TEST_F(FrmGenCleTest, CloseUnloadsTheWindow) {
  // The window is shown first, so the check that it is no longer visible after "Fermer" actually
  // tells us something.
  fenetre.show();
  clic("CmdClose");
  EXPECT_TRUE(fenetre.isUnloaded());
  EXPECT_FALSE(fenetre.isVisible());
}

// The menu item shows the window on its own, beside the main window, without
// waiting, and stays enabled; a second click finds the window already open.
TEST(FrmGenCleMenu, OpensASeparateModelessWindowAndStaysEnabled) {
  // This starts the whole application, not the bare window, so the menu item and the main window's
  // bookkeeping of open windows are both exercised.
  testing_support::StartedApp app;
  QAction* item = app.main().item(QStringLiteral("wGen"));
  ASSERT_NE(item, nullptr);
  item->trigger();

  auto* fenetre = qobject_cast<FrmGenCle*>(app.main().fenetre(QStringLiteral("FrmGenCle")));
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->isVisible());
  EXPECT_TRUE(fenetre->isWindow());
  EXPECT_FALSE(fenetre->isMdiChild());
  // The MDI area has no subwindows and no modal was shown, so the window is neither docked in the
  // main area nor blocking it.
  EXPECT_TRUE(app.main().zone()->subWindowList().isEmpty());
  EXPECT_TRUE(app.ui().modalShown.isEmpty());
  EXPECT_TRUE(item->isEnabled());

  // A second trigger must return the same window instance rather than a new one, and must raise no
  // message box.
  item->trigger();
  EXPECT_EQ(app.main().fenetre(QStringLiteral("FrmGenCle")), fenetre);
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

}  // namespace
