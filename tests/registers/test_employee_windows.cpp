// The employee entry and modification windows, driven by the names of their
// controls on a started main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/main1.h"
#include "employee_fixture.h"
#include "platform/mask_ed_box.h"
#include "platform/vb_values.h"
#include "registers/employee_save.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_mod_sal.h"
#include "registers/register_widgets.h"
#include "support/started_app.h"

namespace {

using namespace employee_fixture;
using platform::Answer;
using platform::MaskEdBox;

// Fixture for both employee windows: every test gets its own started application in app, and the
// constructor adds 12 nationality rows, which is why the nationality list checks below expect
// exactly 12 entries.
class EmployeeWindows : public ::testing::Test {
 protected:
  EmployeeWindows() {
    // The member app is built before this body runs, so its connection is usable; rightJustified
    // pads the ID to three digits, so i = 1 gives "001" and i = 12 gives "012", with labels "PAYS
    // 1" to "PAYS 12".
    for (int i = 1; i <= 12; ++i)
      app.cnx().execute(QStringLiteral("insert into Nationalite (ID, Libelle) values (?, ?)"),
                        {QString::number(i).rightJustified(3, QLatin1Char('0')), QStringLiteral("PAYS %1").arg(i)});
  }
  // Finds a descendant control by object name and records a non-fatal failure naming it when none
  // is found, so the test goes on. The default type QWidget lets ctl(f, name) serve for any
  // control whose exact class does not matter.
  template <typename T = QWidget>
  static T* ctl(QWidget* w, const char* name) {
    auto* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // These three only fix the type searched for, so a control of the wrong class also counts as not
  // found.
  static MaskEdBox* mask(QWidget* w, const char* name) { return ctl<MaskEdBox>(w, name); }
  static QComboBox* combo(QWidget* w, const char* name) { return ctl<QComboBox>(w, name); }
  static QLineEdit* edit(QWidget* w, const char* name) { return ctl<QLineEdit>(w, name); }
  // Builds a focus event and delivers it at once with sendEvent, so the window's enter and leave
  // handlers run without real keyboard focus. The default Tab reason makes it count as the user
  // leaving a box; other reasons let a test tell the handlers the focus moved for another cause.
  static void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent e(type, reason);
    QApplication::sendEvent(w, &e);
  }
  // Chooses the first item whose text starts with prefix, e.g. "16" picks the first wilaya item
  // beginning with those digits. When nothing matches, it records a failure and leaves the current
  // index as it was.
  static void selectPrefix(QComboBox* c, const QString& prefix) {
    for (int i = 0; i < c->count(); ++i)
      if (c->itemText(i).startsWith(prefix)) {
        c->setCurrentIndex(i);
        return;
      }
    ADD_FAILURE() << prefix.toStdString();
  }
  // Opens the entry window through the main window by its name, then prepares it for a new
  // employee and loads the nationality list from main's rs_nat; the first test checks the state
  // these calls leave.
  frm_add_sal* ajout() {
    auto* f = app.main().obtenir<frm_add_sal>(QStringLiteral("frm_add_sal"));
    f->PreparerAjout();
    f->ChargerNationalites(app.cnx(), app.main().rs_nat);
    return f;
  }
  // Types a whole national employee into a window.
  void saisir(FicheSalarie* f, const EmployeeInput& e) {
    f->num_salmask->setText(e.numSS);
    f->clemask->setText(e.cle);
    f->NomEdit->setText(e.nom);
    f->PrenomEdit->setText(e.prenom);
    f->MskDate->setText(e.dateNaiss);
    // findText gives -1 when no item matches, which leaves the civil status box with nothing
    // selected.
    f->sfedit->setCurrentIndex(f->sfedit->findText(e.sf));
    f->CmbSexe->setCurrentIndex(e.sexe);
    selectPrefix(f->CmbWilaya, e.commune.left(2));
    selectPrefix(f->CmbCommune, e.commune.left(4));
    f->MskNumActeNaiss->setText(e.acteNaiss);
    f->MskNin->setText(e.nin);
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

  // A fresh started application for each test, so database rows, open windows and recorded
  // messages do not carry over between tests.
  testing_support::StartedApp app;
};

TEST_F(EmployeeWindows, EntryWindowControlsMasksAndLists) {
  frm_add_sal* f = ajout();
  EXPECT_EQ(f->objectName(), QStringLiteral("frm_add_sal"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("AFFILIATION SALARIE"));
  // At least its designed width: wider only when its captions need it at the interface font.
  EXPECT_GE(f->widthTwips(), 7930);
  // The height is checked exactly, while the width only has a lower bound.
  EXPECT_EQ(f->heightTwips(), 7500);
  EXPECT_TRUE(f->font() == QApplication::font());
  EXPECT_TRUE(f->hasFixedBorder());
  EXPECT_FALSE(f->isMdiChild());
  EXPECT_EQ(ctl<QPushButton>(f, "cmdok")->text(), QStringLiteral("Créer"));
  EXPECT_EQ(ctl<QPushButton>(f, "cmdok")->toolTip(), QStringLiteral("Pour enregistrer les modifications"));
  EXPECT_EQ(ctl<QPushButton>(f, "cmdanul")->text(), QStringLiteral("Fermer"));

  // Each row names a masked box, its expected mask and its prompt character; the loop streams the
  // name so a failure says which box it was.
  const struct {
    const char* nom;
    const char* masque;
    char prompt;
  } masques[] = {{"num_salmask", "##########", ' '},
                 {"clemask", "##", ' '},
                 {"MskDate", "##/##/####", '_'},
                 {"MskNumActeNaiss", "#####", '_'},
                 {"MskNTel", "##########", '_'},
                 {"MskNin", "##################", '_'},
                 {"num_cpt_bancedit", "####################", '_'}};
  for (const auto& m : masques) {
    EXPECT_EQ(mask(f, m.nom)->mask(), QString::fromLatin1(m.masque)) << m.nom;
    EXPECT_EQ(mask(f, m.nom)->promptChar(), QLatin1Char(m.prompt)) << m.nom;
  }
  // Maximum typed length of each plain line box, checked by name in the same way.
  const struct {
    const char* nom;
    int max;
  } longueurs[] = {{"NomEdit", 50}, {"PrenomEdit", 50}, {"TxtFiltreFct", 30},    {"PrenomPere", 30},
                   {"NomMere", 30}, {"PrenomMere", 30}, {"villeEdit", 50},       {"c_postalEdit", 5},
                   {"TxtPIN", 15},  {"TxtEmail", 40},   {"num_cpt_ccpedit", 20}, {"lieu_naissedit", 40}};
  for (const auto& l : longueurs) EXPECT_EQ(edit(f, l.nom)->maxLength(), l.max) << l.nom;
  // Two lines of 30 characters come back as 30 a's, the newline and 18 b's, so the address box
  // holds at most 30 + 1 + 18 = 49 characters, the newline counted.
  f->adredit->setPlainText(QString(30, QLatin1Char('a')) + QStringLiteral("\n") + QString(30, QLatin1Char('b')));
  EXPECT_EQ(f->adredit->toPlainText(),
            QString(30, QLatin1Char('a')) + QStringLiteral("\n") + QString(18, QLatin1Char('b')));
  // The trade list stays hidden until something is typed in the trade filter, as the filter test
  // below shows.
  EXPECT_TRUE(ctl<QCheckBox>(f, "blancCheck")->isHidden());
  EXPECT_TRUE(ctl<QListWidget>(f, "List_Fonction")->isHidden());

  // What "Ajouter" prepared.
  EXPECT_EQ(mask(f, "num_cpt_bancedit")->Text(), kSansCompteBancaire);
  EXPECT_EQ(mask(f, "MskNTel")->Text(), QStringLiteral("0000000000"));
  EXPECT_EQ(mask(f, "MskNumActeNaiss")->Text(), QStringLiteral("_____"));
  EXPECT_EQ(mask(f, "MskNin")->Text(), QString(18, QLatin1Char('_')));
  EXPECT_EQ(mask(f, "MskDate")->Text(), QStringLiteral("__/__/____"));
  // The number box's prompt is a blank, so its empty text is 10 spaces; the boxes with a '_'
  // prompt show underscores instead.
  EXPECT_EQ(mask(f, "num_salmask")->Text(), QString(10, QLatin1Char(' ')));

  // Wilaya "Code   Libelle" in the recordset's order; trade "Libelle" + 99 blanks + "Code" by name.
  QComboBox* wil = combo(f, "CmbWilaya");
  // One item per wilaya record, and none is preselected.
  EXPECT_EQ(wil->count(), app.main().rs_Wilaya.recordCount());
  EXPECT_EQ(wil->itemText(0), QStringLiteral("01   ADRAR"));
  EXPECT_EQ(wil->currentIndex(), -1);
  QComboBox* fct = combo(f, "CmbFonction");
  ASSERT_GT(fct->count(), 2);
  EXPECT_EQ(fct->currentIndex(), -1);
  // A trade item is its label, 99 blanks and a 4-character code. mid(size - 103, 99) takes the 99
  // characters just before the code: for a label of 5 letters the size is 108, so mid(5, 99) must
  // be all blanks.
  EXPECT_TRUE(fct->itemText(0).contains(QString(99, QLatin1Char(' '))));
  // Sorting by name is checked on the first 10 characters of the first two items.
  EXPECT_LE(fct->itemText(0).left(10), fct->itemText(1).left(10));
  EXPECT_EQ(fct->itemText(0).mid(fct->itemText(0).size() - 103, 99), QString(99, QLatin1Char(' ')));

  // The nationality list as the openers fill it.
  QComboBox* nat = combo(f, "CmbNationalite");
  EXPECT_EQ(nat->count(), 12);
  // The fourth nationality is preselected, and the box stays disabled while the employee is not
  // marked as a foreigner.
  EXPECT_EQ(nat->currentIndex(), 3);
  EXPECT_FALSE(nat->isEnabled());
}

// Choosing wilaya 16 lists only its communes, with none chosen; choosing another wilaya then
// refills the list, drops the commune chosen before and shows no message.
TEST_F(EmployeeWindows, WilayaFillsItsCommunesAndDropsTheCommuneChosenBefore) {
  frm_add_sal* f = ajout();
  QComboBox* com = combo(f, "CmbCommune");
  selectPrefix(combo(f, "CmbWilaya"), QStringLiteral("16"));
  ASSERT_GT(com->count(), 0);
  EXPECT_EQ(com->itemText(0), QStringLiteral("1601   ALGER CENTRE"));
  for (int i = 0; i < com->count(); ++i) EXPECT_TRUE(com->itemText(i).startsWith(QStringLiteral("16")));
  EXPECT_EQ(com->currentIndex(), -1);
  com->setCurrentIndex(1);
  selectPrefix(combo(f, "CmbWilaya"), QStringLiteral("01"));
  EXPECT_EQ(com->currentIndex(), -1);
  EXPECT_EQ(com->itemText(0), QStringLiteral("0101   ADRAR"));
  // app.ui().messages collects the message boxes the windows show, so empty means none was raised.
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

// Covers both the trade filter, which matches without regard to case, and choosing a trade from
// its list.
TEST_F(EmployeeWindows, TradeFilterIsABoundPatternAndChoosingSelectsTheTrade) {
  frm_add_sal* f = ajout();
  QLineEdit* filtre = edit(f, "TxtFiltreFct");
  auto* liste = ctl<QListWidget>(f, "List_Fonction");
  // A filter of blanks only counts as empty and keeps the list hidden.
  filtre->setText(QStringLiteral("   "));
  EXPECT_TRUE(liste->isHidden());
  filtre->setText(QStringLiteral("ma"));  // without regard to case
  EXPECT_FALSE(liste->isHidden());
  ASSERT_GT(liste->count(), 0);
  // Each entry listed for "ma" must contain "MA" once upper-cased.
  for (int i = 0; i < liste->count(); ++i) EXPECT_TRUE(liste->item(i)->text().toUpper().contains(QStringLiteral("MA")));
  // An apostrophe is a character like any other: no error, nothing doubled.
  filtre->setText(QStringLiteral("d'x' or 1=1 --"));
  EXPECT_EQ(filtre->text(), QStringLiteral("d'x' or 1=1 --"));
  // Nothing matches that text, and the filter keeps it exactly as typed, apostrophes included.
  EXPECT_EQ(liste->count(), 0);
  EXPECT_TRUE(app.ui().messages.isEmpty());

  filtre->setText(QStringLiteral("MACON"));
  ASSERT_EQ(liste->count(), 1);
  // The trade code is the last four characters of the list entry.
  const QString code = liste->item(0)->text().right(4);
  liste->setCurrentRow(0);
  // Entering on the row both hides the list and clears the filter, and the trade box then shows
  // the trade whose code was kept.
  QTest::keyClick(liste, Qt::Key_Return);  // chosen: Enter on the entry
  EXPECT_TRUE(liste->isHidden());
  EXPECT_TRUE(filtre->text().isEmpty());
  EXPECT_EQ(combo(f, "CmbFonction")->currentText().right(4), code);
}

// Wilaya and commune are chosen first so the test can see ticking "Étranger" clear them.
TEST_F(EmployeeWindows, ForeignerRuleAndBack) {
  frm_add_sal* f = ajout();
  selectPrefix(combo(f, "CmbWilaya"), QStringLiteral("16"));
  combo(f, "CmbCommune")->setCurrentIndex(0);
  auto* etr = ctl<QCheckBox>(f, "etrangerCheck");
  // Ticking enables the nationality box with nothing chosen, fills the birth record and NIN boxes
  // with zeros and disables them, and clears and disables wilaya and commune.
  etr->setChecked(true);
  EXPECT_TRUE(combo(f, "CmbNationalite")->isEnabled());
  EXPECT_EQ(combo(f, "CmbNationalite")->currentIndex(), -1);
  EXPECT_EQ(mask(f, "MskNumActeNaiss")->Text(), QStringLiteral("00000"));
  EXPECT_FALSE(mask(f, "MskNumActeNaiss")->isEnabled());
  EXPECT_EQ(mask(f, "MskNin")->Text(), QString(18, QLatin1Char('0')));
  EXPECT_FALSE(mask(f, "MskNin")->isEnabled());
  for (const char* c : {"CmbWilaya", "CmbCommune"}) {
    EXPECT_EQ(combo(f, c)->currentIndex(), -1) << c;
    EXPECT_FALSE(combo(f, c)->isEnabled()) << c;
  }
  // Unticking puts the fourth nationality back and disables its box again; the zero-filled boxes
  // keep their zeros but become editable, and wilaya and commune come back enabled and empty.
  etr->setChecked(false);
  EXPECT_FALSE(combo(f, "CmbNationalite")->isEnabled());
  EXPECT_EQ(combo(f, "CmbNationalite")->currentIndex(), 3);
  EXPECT_EQ(mask(f, "MskNumActeNaiss")->Text(), QStringLiteral("00000"));
  EXPECT_EQ(mask(f, "MskNin")->Text(), QString(18, QLatin1Char('0')));
  for (const char* c : {"MskNumActeNaiss", "MskNin", "CmbWilaya", "CmbCommune"})
    EXPECT_TRUE(ctl(f, c)->isEnabled()) << c;
  EXPECT_EQ(combo(f, "CmbWilaya")->currentIndex(), -1);
  EXPECT_EQ(combo(f, "CmbCommune")->currentIndex(), -1);
}

// A mouse click on the "Étranger" box, as a user clicks it on the window,
// ticks it and applies the foreigner rule; a second click unticks it. The
// same for "Présumé". In both windows: no other control lies over them.
TEST_F(EmployeeWindows, TheCheckBoxesTakeMouseClicks) {
  // The modification window is made directly with the main window as parent and is given the
  // nationality list; it is unloaded at the end of the test.
  frm_add_sal* ajoutF = ajout();
  auto* modif = new frm_mod_sal(&app.main());
  modif->ChargerNationalites(app.cnx(), app.main().rs_nat);
  for (FicheSalarie* f : {static_cast<FicheSalarie*>(ajoutF), static_cast<FicheSalarie*>(modif)}) {
    f->show();
    // The window must be exposed before mouse events sent to it can reach its controls.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    for (QCheckBox* box : {f->etrangerCheck, f->presumeCheck}) {
      // The box centre in window coordinates; childAt must return the box itself, so no other
      // control lies over that point.
      const QPoint centre = box->mapTo(f, box->rect().center());
      EXPECT_EQ(f->childAt(centre), box) << f->objectName().toStdString() << " " << box->objectName().toStdString();
      for (bool coche : {true, false}) {
        // The click goes to the window handle, not to the box, so it is routed by position as a
        // user's click would be; the first pass ticks, the second unticks.
        QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(box->isChecked(), coche) << f->objectName().toStdString() << " " << box->objectName().toStdString();
      }
    }
    // A third click near the top-left corner of "Étranger" ticks it again after the pair left it
    // unticked, and the foreigner rule must follow: nationality enabled, NIN disabled.
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, f->etrangerCheck->mapTo(f, QPoint(4, 4)));
    EXPECT_TRUE(f->CmbNationalite->isEnabled()) << f->objectName().toStdString();
    EXPECT_FALSE(f->MskNin->isEnabled()) << f->objectName().toStdString();
  }
  modif->unload();
}

TEST_F(EmployeeWindows, DateRuleAndUpperCaseOnLeavingBoxes) {
  frm_add_sal* f = ajout();
  MaskEdBox* date = mask(f, "MskDate");
  // An empty date and 31/02/1985, a day February lacks, both raise the date message when the box
  // is left.
  for (const char* texte : {"", "31/02/1985"}) {
    // Messages are cleared on each pass so texts() holds only the current round's.
    app.ui().clear();
    date->setText(QString::fromLatin1(texte));
    focus(date, QEvent::FocusOut);
    EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez saisir une date correcte SVP")}) << texte;
  }
  app.ui().clear();
  focus(date, QEvent::FocusOut, Qt::ActiveWindowFocusReason);  // a message box took the focus: not a leave
  // The box still held the bad date at the line above, yet no message came, because that leave had
  // the active-window reason; a valid date then passes.
  date->setText(QStringLiteral("28/02/1985"));
  focus(date, QEvent::FocusOut);
  EXPECT_TRUE(app.ui().messages.isEmpty());

  // The entry window upper-cases both the name and the address when they are left.
  f->NomEdit->setText(QStringLiteral("benali"));
  focus(f->NomEdit, QEvent::FocusOut);
  EXPECT_EQ(f->NomEdit->text(), QStringLiteral("BENALI"));
  f->adredit->setPlainText(QStringLiteral("rue"));
  focus(f->adredit, QEvent::FocusOut);
  EXPECT_EQ(f->adredit->toPlainText(), QStringLiteral("RUE"));

  // The modification window upper-cases the name but keeps the address as typed.
  auto* m = new frm_mod_sal(&app.main());
  m->adredit->setPlainText(QStringLiteral("rue"));
  focus(m->adredit, QEvent::FocusOut);
  EXPECT_EQ(m->adredit->toPlainText(), QStringLiteral("rue"));
  m->nomedit->setText(QStringLiteral("ali"));
  focus(m->nomedit, QEvent::FocusOut);
  EXPECT_EQ(ctl<QLineEdit>(m, "nomedit")->text(), QStringLiteral("ALI"));
  m->unload();
}

TEST_F(EmployeeWindows, CommuneWithoutWilaya) {
  frm_add_sal* f = ajout();
  selectPrefix(combo(f, "CmbWilaya"), QStringLiteral("16"));
  combo(f, "CmbWilaya")->setCurrentIndex(-1);  // the communes stay listed
  // Choosing a commune while no wilaya is chosen raises the message in the entry window.
  combo(f, "CmbCommune")->setCurrentIndex(0);
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez sélectionner la wilaya en premier !")});

  app.ui().clear();
  // The modification window gives its message when focus enters the commune box, with an
  // Information icon; the two windows' texts differ by one word, and each is checked as it stands.
  auto* m = new frm_mod_sal(&app.main());
  focus(m->CmbCommune, QEvent::FocusIn);
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text, QStringLiteral("Veuillez sélectionnez la wilaya en premier !"));
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
  m->unload();
}

TEST_F(EmployeeWindows, CreatingAnEmployeeEmptiesTheWindowForTheNext) {
  frm_add_sal* f = ajout();
  const EmployeeInput e = national();
  // The fixture's national employee is typed in, then "Créer" is clicked.
  saisir(f, e);
  ctl<QPushButton>(f, "cmdok")->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Salarié Ajouté Avec Succès!")});
  // The row is keyed by the number followed by its key, e.g. numSS + cle.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select nom from salarie where Num_Salarie = ?"), {e.numSS + e.cle}),
            QVariant(QStringLiteral("BENALI")));
  // The chosen trade's label is the profession the declaration files carry.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select IdFonction || '/' || profes from salarie where Num_Salarie = ?"),
                             {e.numSS + e.cle}),
            QVariant(QStringLiteral("0002/MACON")));
  // After a creation the window is emptied again, but unlike a fresh window the birth record, NIN
  // and telephone boxes hold zeros and not prompts.
  EXPECT_EQ(f->num_salmask->Text(), QString(10, QLatin1Char(' ')));
  EXPECT_EQ(f->clemask->Text(), QStringLiteral("  "));
  EXPECT_TRUE(f->NomEdit->text().isEmpty());
  EXPECT_EQ(f->num_cpt_bancedit->Text(), kSansCompteBancaire);
  EXPECT_EQ(f->MskDate->Text(), QStringLiteral("__/__/____"));
  EXPECT_EQ(f->MskNin->Text(), QString(18, QLatin1Char('0')));
  EXPECT_EQ(f->MskNumActeNaiss->Text(), QStringLiteral("00000"));
  EXPECT_EQ(f->MskNTel->Text(), QStringLiteral("0000000000"));
  // Nationality goes back to the fourth entry, and the civil status, sex, wilaya and commune boxes
  // to nothing chosen.
  EXPECT_EQ(f->CmbNationalite->currentIndex(), 3);
  for (QComboBox* c : {f->sfedit, f->CmbSexe, f->CmbWilaya, f->CmbCommune}) EXPECT_EQ(c->currentIndex(), -1);
  EXPECT_EQ(f->CmbFonction->currentText().right(4), QStringLiteral("0002"));  // the trade list keeps its state
  // CodeFonction keeps the trade code, like the trade box.
  EXPECT_EQ(f->CodeFonction, QStringLiteral("0002"));
  // The window stays open, ready for the next employee.
  EXPECT_TRUE(f->isVisible() || !f->isUnloaded());

  // The same number again: refused, the boxes keep what was typed.
  app.ui().clear();
  // The boxes were emptied by the save, so the same employee is typed again.
  saisir(f, e);
  ctl<QPushButton>(f, "cmdok")->click();
  // A number already stored is refused, and the typed boxes are left as they were.
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Ce Numéro de Salarié Existe Déja!")});
  EXPECT_EQ(f->NomEdit->text(), QStringLiteral("BENALI"));
}

// A NUL pasted into a box: refused before any other rule, naming the box,
// and nothing is written.
TEST_F(EmployeeWindows, ANulInATypedTextIsRefusedByNameAndNothingIsWritten) {
  frm_add_sal* f = ajout();
  EmployeeInput e = national();
  saisir(f, e);
  // A NUL character in the middle of the city; the ASSERT checks the line box keeps it, since the
  // test means nothing otherwise.
  const QString ville = QStringLiteral("ALG") + QChar(0) + QStringLiteral("ER");
  f->villeEdit->setText(ville);
  ASSERT_EQ(f->villeEdit->text(), ville);
  ctl<QPushButton>(f, "cmdok")->click();
  // The message names the box by its caption, "Ville".
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Le champ « Ville » contient un caractère nul (NUL), qui ne "
                                                         "peut pas être enregistré : veuillez le retirer SVP.")});
  // No row is written, and the boxes keep their text so the user can correct it.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select count(*) from salarie")).toInt(), 0);
  EXPECT_EQ(f->villeEdit->text(), ville);
  EXPECT_EQ(f->NomEdit->text(), QStringLiteral("BENALI"));
}

// The entry window is used without preparing it for a new employee.
TEST_F(EmployeeWindows, LineWindowsNumberInLockedBoxes) {
  auto* f = app.main().obtenir<frm_add_sal>(QStringLiteral("frm_add_sal"));
  QString numero = QStringLiteral("123456");
  // The 6-digit number comes back as "123456    ", padded with blanks to the 10 places of the
  // mask; true makes both boxes locked.
  f->ProposerNumero(Completer_Espaces(numero), QStringLiteral("42"), true);
  EXPECT_EQ(f->num_salmask->Text(), QStringLiteral("123456    "));
  EXPECT_EQ(f->clemask->Text(), QStringLiteral("42"));
  EXPECT_FALSE(f->num_salmask->isEnabled());
  EXPECT_FALSE(f->clemask->isEnabled());
}

TEST_F(EmployeeWindows, ClosingTheEntryWindowReloadsAnOpenEmployeeList) {
  // A QPointer turns null if the form is deleted, so the check after closing accepts a list that
  // was either deleted or only unloaded.
  QPointer<platform::Form> liste = new platform::Form(&app.main());
  liste->setObjectName(QStringLiteral("frmsalarie"));
  // The list is registered under "frmsalarie" so that closing the entry window can find it.
  app.main().retenir(QStringLiteral("frmsalarie"), liste);
  int declenche = 0;
  // Counts how often the menu item "wsal" is triggered.
  QObject::connect(app.main().item(QStringLiteral("wsal")), &QAction::triggered, [&] { ++declenche; });
  frm_add_sal* f = ajout();
  ctl<QPushButton>(f, "cmdanul")->click();
  EXPECT_TRUE(f->isUnloaded());
  // Runs pending events so any deferred unload, deletion or menu trigger has happened before the
  // checks.
  QApplication::processEvents();
  EXPECT_TRUE(!liste || liste->isUnloaded());
  EXPECT_EQ(declenche, 1);  // the menu item opens the list afresh
}

// Adds a way to store an employee and open the modification window on it.
class ModificationWindow : public EmployeeWindows {
 protected:
  // Stores the employee and opens the window on it, filled as the list fills it.
  frm_mod_sal* ouvrir(const EmployeeInput& e, int cpt, const QString& commune) {
    // The stored key is the number followed by its key.
    const QString num = e.numSS + e.cle;
    // Only five columns are filled; an empty commune is stored as NULL, the case the load test
    // relies on.
    app.cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, CommuneNaiss) values (?, "
                                     "?, ?, ?, ?)"),
                      {num, cpt, e.nom, e.prenom, commune.isEmpty() ? QVariant() : QVariant(commune)});
    // rs_sal is opened on that one row, so the window reads the employee from main's recordset.
    auto& rs = app.main().rs_sal;
    rs.open(QStringLiteral("select * from salarie where Num_Salarie = ?"), app.cnx(), {num});
    auto* m = new frm_mod_sal(&app.main());
    // Registered under its own name with the main window, as the list would leave it.
    app.main().retenir(QStringLiteral("frm_mod_sal"), m);
    // The cpt value goes in the hidden LblCpt_z label.
    m->LblCpt_z->setText(QString::number(cpt));
    m->num_salmask->setText(e.numSS);
    m->clemask->setText(e.cle);
    m->nomedit->setText(e.nom);
    m->prenomedit->setText(e.prenom);
    m->sfedit->setCurrentIndex(m->sfedit->findText(e.sf));
    m->PrenomPere->setText(e.prenomPere);
    m->NomMere->setText(e.nomMere);
    m->PrenomMere->setText(e.prenomMere);
    m->MskNin->setText(e.nin);
    m->MskNumActeNaiss->setText(e.acteNaiss);
    m->MskDate->setText(e.dateNaiss);
    m->MskNTel->setText(e.telephone);
    m->TxtPIN->setText(e.cin);
    m->adredit->setPlainText(e.adresse);
    m->num_cpt_bancedit->setText(e.banque);
    m->ChoisirFonction(e.fonction.right(4));
    m->CmbSexe->setCurrentIndex(e.sexe);
    m->ChargerNationalites(app.cnx(), app.main().rs_nat);
    // AncienNumSS is shared state; clearing it here means any value seen later was captured by
    // this window and not left from a previous one.
    AncienNumSS.clear();
    return m;
  }
};

TEST_F(ModificationWindow, LoadSelectsTheWilayaAndCommuneOfBirth) {
  // Commune "1602" selects wilaya 16 and that commune, and the commune list holds only wilaya 16's
  // communes.
  frm_mod_sal* m = ouvrir(national(), 1, QStringLiteral("1602"));
  EXPECT_EQ(m->objectName(), QStringLiteral("frm_mod_sal"));
  EXPECT_EQ(m->windowTitle(), QStringLiteral("MODIFICATION AFFILIATION SALARIE"));
  EXPECT_GE(m->widthTwips(), 7660);
  EXPECT_EQ(m->heightTwips(), 7500);
  EXPECT_EQ(ctl<QPushButton>(m, "cmdok")->text(), QStringLiteral("Enregistrer"));
  EXPECT_TRUE(ctl<QLabel>(m, "LblCpt_z")->isHidden());
  EXPECT_EQ(m->CmbWilaya->currentText(), QStringLiteral("16   ALGER"));
  EXPECT_EQ(m->CmbCommune->currentText(), QStringLiteral("1602   SIDI M HAMED"));
  for (int i = 0; i < m->CmbCommune->count(); ++i) EXPECT_TRUE(m->CmbCommune->itemText(i).startsWith("16"));
  m->unload();

  EmployeeInput autre = national();
  // A different last four digits gives a second, distinct row; with a NULL commune nothing is
  // selected in either box.
  autre.numSS = autre.numSS.left(6) + QStringLiteral("1111");
  m = ouvrir(autre, 1, QString());
  EXPECT_EQ(m->CmbWilaya->currentIndex(), -1);
  EXPECT_EQ(m->CmbCommune->currentIndex(), -1);
  m->unload();
}

TEST_F(ModificationWindow, AnImportedProfessionStaysUntilAnotherTradeIsPicked) {
  // An employee imported with trade 0002 and a free-text profession, shown.
  auto ouvrirImporte = [&](const EmployeeInput& e) {
    // The stored row is then given trade 0002 and the free text "MACON QUALIFIE", and rs_sal is
    // requeried so the window sees these values.
    frm_mod_sal* m = ouvrir(e, 1, QStringLiteral("1601"));
    app.cnx().execute(QStringLiteral("update salarie set IdFonction = '0002', profes = 'MACON QUALIFIE' where "
                                     "Num_Salarie = ?"),
                      {e.numSS + e.cle});
    app.main().rs_sal.requery();
    selectPrefix(m->CmbCommune, QStringLiteral("1601"));
    // Showing the window runs its show logic; the messages are cleared afterwards so the checks
    // see only those of the save.
    app.ui().showModal(m);
    app.ui().clear();
    return m;
  };
  auto profession = [&](const EmployeeInput& e) {
    return app.cnx().scalar(QStringLiteral("select IdFonction || '/' || profes from salarie where Num_Salarie = ?"),
                            {e.numSS + e.cle});
  };
  // Saved with the trade it had: the imported profession stays.
  const EmployeeInput e = national();
  frm_mod_sal* m = ouvrirImporte(e);
  // Saved without touching the trade, the imported profession is kept.
  ctl<QPushButton>(m, "cmdok")->click();
  ASSERT_EQ(app.ui().texts(), QStringList{QStringLiteral("Salarié Modifié avec Succès!")});
  EXPECT_EQ(profession(e), QVariant(QStringLiteral("0002/MACON QUALIFIE")));

  // Another trade picked through the filter: its label.
  EmployeeInput autre = national();
  autre.numSS = autre.numSS.left(6) + QStringLiteral("1111");
  // The second employee has its own number, with the key computed for it by Cle_SS.
  autre.cle = Cle_SS(autre.numSS);
  m = ouvrirImporte(autre);
  // "CHARPENT" matches a single trade; choosing it makes the save write that trade's code and
  // label, "0005/CHARPENTIER".
  edit(m, "TxtFiltreFct")->setText(QStringLiteral("CHARPENT"));
  auto* liste = ctl<QListWidget>(m, "List_Fonction");
  ASSERT_EQ(liste->count(), 1);
  liste->setCurrentRow(0);
  QTest::keyClick(liste, Qt::Key_Return);  // chosen: Enter on the entry
  ctl<QPushButton>(m, "cmdok")->click();
  ASSERT_EQ(app.ui().texts(), QStringList{QStringLiteral("Salarié Modifié avec Succès!")});
  EXPECT_EQ(profession(autre), QVariant(QStringLiteral("0005/CHARPENTIER")));
}

TEST_F(ModificationWindow, APostalAccountThatIsNotDigitsIsRefused) {
  const EmployeeInput e = national();
  frm_mod_sal* m = ouvrir(e, 1, QStringLiteral("1601"));
  selectPrefix(m->CmbCommune, QStringLiteral("1601"));
  app.ui().showModal(m);
  // Letters and signs are both refused: the window stays open, the box keeps the text, and the CCP
  // column stays NULL, as ouvrir never filled it.
  for (const char* compte : {"abc", "+-x"}) {
    app.ui().clear();
    m->num_cpt_ccpedit->setText(QString::fromLatin1(compte));
    ctl<QPushButton>(m, "cmdok")->click();
    EXPECT_EQ(app.ui().texts(),
              QStringList{QStringLiteral("Numéro de compte CCP incorrect !\r\nVerifiez le numéro ccp!")})
        << compte;
    EXPECT_FALSE(m->isUnloaded()) << compte;
    EXPECT_EQ(m->num_cpt_ccpedit->text(), QString::fromLatin1(compte));
    EXPECT_TRUE(app.cnx()
                    .scalar(QStringLiteral("select num_cpt_ccp from salarie where Num_Salarie = ?"), {e.numSS + e.cle})
                    .isNull());
  }
  // An account of zeros is kept as employees are stored with it.
  app.ui().clear();
  // Twenty zeros are accepted, and the save succeeds.
  m->num_cpt_ccpedit->setText(QStringLiteral("00000000000000000000"));
  ctl<QPushButton>(m, "cmdok")->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Salarié Modifié avec Succès!")});
}

TEST_F(ModificationWindow, NumberAndKeyCapturedAtTheFirstFocusOnly) {
  const EmployeeInput e = national();
  frm_mod_sal* m = ouvrir(e, 1, QStringLiteral("1601"));
  // Showing the window captures the current number and key in AncienNumSS and AncienneCleSS.
  app.ui().showModal(m);
  EXPECT_EQ(AncienNumSS, e.numSS);
  EXPECT_EQ(AncienneCleSS, e.cle);
  // A later focus on the number box after the number was changed does not overwrite what was
  // captured.
  m->num_salmask->setText(QStringLiteral("1111111111"));
  focus(m->num_salmask, QEvent::FocusIn);
  EXPECT_EQ(AncienNumSS, e.numSS);
  m->unload();
}

TEST_F(ModificationWindow, SavingANewNumberClosesTheWindowAndCarriesTheLines) {
  EmployeeInput e = national();
  // The employee is stored with cpt 2, and a ligne_das row with cpt_z 2 is added under its number
  // and key.
  frm_mod_sal* m = ouvrir(e, 2, QStringLiteral("1601"));
  selectPrefix(m->CmbCommune, QStringLiteral("1601"));
  app.ui().showModal(m);
  app.cnx().execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das) values (?, 2, "
                                   "'12345678', 2025, 1)"),
                    {e.numSS + e.cle});

  // First refused: the former number and key come back.
  const QString nouveau = e.numSS.left(6) + QStringLiteral("9999");
  m->num_salmask->setText(nouveau);
  m->clemask->setText(Cle_SS(nouveau));
  // With the answer No, the save is refused: number and key go back to their former values and the
  // window stays open.
  app.ui().answer(Answer::No);
  ctl<QPushButton>(m, "cmdok")->click();
  EXPECT_EQ(m->num_salmask->Text(), e.numSS);
  EXPECT_EQ(m->clemask->Text(), e.cle);
  EXPECT_FALSE(m->isUnloaded());

  app.ui().clear();
  m->num_salmask->setText(nouveau);
  m->clemask->setText(Cle_SS(nouveau));
  // With Yes the change is saved, the last message is the success, and the window is unloaded.
  app.ui().answer(Answer::Yes);
  ctl<QPushButton>(m, "cmdok")->click();
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Salarié Modifié avec Succès!"));
  EXPECT_TRUE(m->isUnloaded());
  // The ligne_das row with cpt_z 2 is now found under the new number and key, so the lines were
  // carried to it.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select count(*) from ligne_das where num_salarie = ? and cpt_z = 2"),
                             {nouveau + Cle_SS(nouveau)}),
            QVariant(1));
}

}  // namespace
