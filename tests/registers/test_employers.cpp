// Employer register: the rules, the list window, entry, modification,
// deletion, the header sort and the switching of "Traitement des DAS".
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

#include "common/keys.h"
#include "platform/data_grid.h"
#include "platform/mask_ed_box.h"
#include "registers/add_emp.h"
#include "registers/employer_rules.h"
#include "registers/frm_imp.h"
#include "registers/mod_emp.h"
#include "registers/register_widgets.h"
#include "support/started_app.h"

using testing_support::StartedApp;

namespace {

// ---- Rules without widgets

TEST(EmployerRules, LineBreaksLeaveABlankWhereTheCarriageReturnWas) {
  // Each case pairs the text as typed with the text expected in storage: "A\r\nB" is stored as "A
  // \nB", so the CR of a pair becomes a blank before the kept LF, a lone CR becomes just a blank,
  // and a text without breaks is kept unchanged.
  struct Cas {
    const char* nom;
    QString saisi;
    QString stocke;
  } cas[] = {
      {"qt line break", QStringLiteral("SARL\nDU SUD"), QStringLiteral("SARL \nDU SUD")},
      {"cr lf", QStringLiteral("A\r\nB"), QStringLiteral("A \nB")},
      {"lone cr", QStringLiteral("A\rB"), QStringLiteral("A B")},
      {"two breaks", QStringLiteral("A\nB\nC"), QStringLiteral("A \nB \nC")},
      {"none", QStringLiteral("ABC"), QStringLiteral("ABC")},
  };
  // The case name goes into the failure message so that the failing row of the table can be
  // identified.
  for (const auto& c : cas) EXPECT_EQ(employeur::RemplacerRetours(c.saisi), c.stocke) << c.nom;
}

// Cle returns an optional key. A number with surrounding blanks keys like the trimmed number. A
// number with underscores or an inner blank gives no key. CleCorrecte is false when there is no
// key to compare with.
TEST(EmployerRules, KeyOfTheNumberSurroundingBlanksRemoved) {
  // " 12345678 " and "12345678" must give the same key, so Cle strips the surrounding blanks
  // before computing.
  EXPECT_EQ(employeur::Cle(QStringLiteral(" 12345678 ")), Cle_SS(QStringLiteral("12345678")));
  EXPECT_EQ(employeur::Cle(QStringLiteral("        ")), QStringLiteral("99"));  // the empty number
  EXPECT_FALSE(employeur::Cle(QStringLiteral("1234____")));                     // unfinished: no key
  EXPECT_FALSE(employeur::Cle(QStringLiteral("12 34")));
  EXPECT_TRUE(employeur::CleCorrecte(QStringLiteral("12345678"), Cle_SS(QStringLiteral("12345678"))));
  EXPECT_FALSE(employeur::CleCorrecte(QStringLiteral("1234____"), QStringLiteral("  ")));
}

// TropLong returns an empty text when every value fits. Here the values are 40 characters of
// raison sociale and 50 of address. One more character of raison sociale, 41 in all, gives the
// message that names the 40-character limit.
TEST(EmployerRules, ValuesTheirColumnsWouldNotHoldAreRefused) {
  employeur::Employeur e{QStringLiteral("12345678"), QString(40, QLatin1Char('R')), QString(50, QLatin1Char('A')),
                         QStringLiteral("0660112233"), QString(40, QLatin1Char('m'))};
  EXPECT_TRUE(employeur::TropLong(e).isEmpty());
  e.rais_soc += QLatin1Char('R');
  EXPECT_EQ(employeur::TropLong(e),
            QStringLiteral("Texte trop long : la raison sociale ne doit pas dépasser 40 caractères"));
}

// The box counts a line break as two places. So "ABCD" (4), the break (2) and "EFGH" (4) fill the
// 10 places, and "IJKL" is dropped.
TEST(EmployerRules, MultiLineBoxCountsALineBreakAsTwoCharacters) {
  registres::TexteMultiligne box;
  box.setMaxLength(10);
  box.setText(QStringLiteral("ABCD\nEFGHIJKL"));
  EXPECT_EQ(box.text(), QStringLiteral("ABCD\nEFGH"));
  // What is stored from it still fits.
  EXPECT_LE(employeur::RemplacerRetours(box.text()).size(), 10);
}

// What a full box keeps of a typed or pasted text: only the part of the
// insertion that fits; what stood before and after it is never cut.
TEST(EmployerRules, AFullMultiLineBoxKeepsItsTextAroundAnInsertion) {
  // Fields of each case: the text already in the box, the cursor position, the text inserted
  // there, and the text the box must then hold.
  struct Cas {
    const char* nom;
    QString avant;
    int position;
    QString insere;
    QString apres;
  } cas[] = {
      {"key in the middle of a full box", QStringLiteral("ABCDEFGHIJ"), 3, QStringLiteral("x"),
       QStringLiteral("ABCDEFGHIJ")},
      {"paste that fits in part", QStringLiteral("ABCDEFG"), 2, QStringLiteral("xyzw"), QStringLiteral("ABxyzCDEFG")},
      {"line break needs two places", QStringLiteral("ABCDEFGHI"), 4, QStringLiteral("\n"),
       QStringLiteral("ABCDEFGHI")},
      {"line break that fits", QStringLiteral("ABCDEFGH"), 4, QStringLiteral("\n"), QStringLiteral("ABCD\nEFGH")},
  };
  // Each case builds a fresh box with a 10-place limit, so no case sees the text left by another.
  for (const auto& c : cas) {
    registres::TexteMultiligne box;
    box.setMaxLength(10);
    box.setText(c.avant);
    // The insertion is made through the box's own cursor, placed at the case position, as typing
    // or pasting would do it. For example, "xyzw" at position 2 of the 7 characters "ABCDEFG"
    // keeps only "xyz", the 3 places left.
    QTextCursor curseur = box.textCursor();
    curseur.setPosition(c.position);
    curseur.insertText(c.insere);
    // The texts are compared as std::string so that a failure prints both texts readably.
    EXPECT_EQ(box.text().toStdString(), c.apres.toStdString()) << c.nom;
  }
}

// A text loaded from the database shows its stored line breaks without the
// blank the save put before them, and is given back as loaded until changed.
TEST(EmployerRules, ALoadedMultiLineTextIsGivenBackUntilChanged) {
  // The box is limited to 10 places, the same limit as the entry boxes above.
  registres::TexteMultiligne box;
  box.setMaxLength(10);
  // charger takes the stored form and shows it without the blank that storage put before each line
  // break.
  box.charger(QStringLiteral("ABCD \nEFGH"));
  EXPECT_EQ(box.text(), QStringLiteral("ABCD\nEFGH"));
  // While the shown text is unchanged, aStocker gives back the loaded stored form and ignores the
  // converted text it is passed.
  EXPECT_EQ(box.aStocker(QStringLiteral("converti")), QStringLiteral("ABCD \nEFGH"));
  box.setPlainText(QStringLiteral("ABCD\nEFG"));
  // Once the text differs from what was loaded, aStocker returns the converted text it was given.
  EXPECT_EQ(box.aStocker(QStringLiteral("converti")), QStringLiteral("converti"));
  box.setPlainText(QStringLiteral("ABCD\nEFGH"));  // typed back as it was
  // texteIntact compares the current text with the loaded one, not whether an edit happened.
  // Typing the text back therefore restores the stored form.
  EXPECT_EQ(box.texteIntact(), QStringLiteral("ABCD \nEFGH"));
  box.setText(QStringLiteral("ABCD\nEFGH"));  // set as typed: nothing loaded
  // setText forgets the loaded text, so texteIntact then holds nothing even though the shown text
  // is identical.
  EXPECT_FALSE(box.texteIntact());
}

// ---- Windows

QString numero(int i) { return QStringLiteral("1000000%1").arg(i); }
// The expected key of a number is always computed with Cle_SS, the same function the windows are
// checked against.
QString cle(const QString& n) { return Cle_SS(n); }

// Each test gets a freshly started application. The helpers write straight to the database and
// read it back, bypassing the windows except where a window is under test.
struct EmployerWindows : ::testing::Test {
  StartedApp app;
  MDI_princ& m() { return app.main(); }

  // The row is inserted directly, with address "ADRESSE " plus the name and an empty phone and
  // mail. rs_emp is requeried so the main window's shared recordset shows the new row.
  void employeurEnBase(const QString& num, const QString& rs) {
    app.cnx().execute(
        QStringLiteral("insert into employeur (num_emp, rais_soc, adresse, tel, Mail) values (?,?,?,?,?)"),
        {num, rs, QStringLiteral("ADRESSE ") + rs, QString(), QString()});
    m().rs_emp.requery();
  }
  // The list is opened through the "wImp" menu item and looked up by window name. qobject_cast
  // yields null if no such window is open.
  Frm_imp* ouvrirListe() {
    m().item(QStringLiteral("wImp"))->trigger();
    return qobject_cast<Frm_imp*>(m().fenetre(QStringLiteral("Frm_imp")));
  }
  // The "Ajouter" button of the list opens the entry window, which is then looked up by name.
  add_emp* ouvrirAjout(Frm_imp* liste) {
    liste->ajouterBtn->click();
    return qobject_cast<add_emp*>(m().fenetre(QStringLiteral("add_emp")));
  }
  // All six boxes are overwritten, so an entry window reused across cases keeps nothing from the
  // previous case. Phone and mail default to empty.
  static void saisir(add_emp* f, const QString& num, const QString& k, const QString& rs, const QString& adr,
                     const QString& tel = {}, const QString& mail = {}) {
    f->num_empmask->setText(num);
    f->clemask->setText(k);
    f->Rais_SocEdit->setText(rs);
    f->AdresseEdit->setText(adr);
    f->telEdit->setText(tel);
    f->mailEdit->setText(mail);
  }
  // The column name is placed into the SQL text and the number is bound as a parameter. Only
  // literal column names from these tests are passed.
  QVariant colonne(const QString& num, const QString& col) {
    return app.cnx().scalar(QStringLiteral("select %1 from employeur where num_emp = ?").arg(col), {num});
  }
  // Counts every employer row, whatever the windows show.
  int nombre() { return app.cnx().scalar(QStringLiteral("select count(*) from employeur")).toInt(); }
};

// With no employer, the list allows only "Ajouter". Its menu item is disabled while the list is
// open and enabled again when it closes.
TEST_F(EmployerWindows, ListOnAnEmptyTableDisablesModifyAndDeleteAndItsMenuItemWhileOpen) {
  Frm_imp* liste = ouvrirListe();
  ASSERT_TRUE(liste);
  EXPECT_EQ(liste->windowTitle(), QStringLiteral("Employeur"));
  EXPECT_EQ(liste->widthTwips(), 7900);
  EXPECT_FALSE(liste->Command1->isEnabled());
  EXPECT_FALSE(liste->suppBtn->isEnabled());
  EXPECT_TRUE(liste->ajouterBtn->isEnabled());
  // Opening the list disables its own menu item, which prevents a second copy.
  EXPECT_FALSE(m().item(QStringLiteral("wImp"))->isEnabled());
  liste->cmdclose->click();
  EXPECT_TRUE(m().item(QStringLiteral("wImp"))->isEnabled());
}

// A full creation: the masks start unfilled, then a valid entry is saved, reported and made
// visible to the list.
TEST_F(EmployerWindows, CreatingAnEmployerStoresItEnablesTheCommandsAndReportsSuccess) {
  Frm_imp* liste = ouvrirListe();
  add_emp* f = ouvrirAjout(liste);
  ASSERT_TRUE(f);
  // The number mask starts as eight underscores, that is unfilled, and the key mask as two blanks.
  EXPECT_EQ(f->num_empmask->Text(), QStringLiteral("________"));
  EXPECT_EQ(f->clemask->Text(), QStringLiteral("  "));
  const QString n = numero(1);
  saisir(f, n, cle(n), QStringLiteral("SARL\nDU SUD"), QStringLiteral("RUE 1"), QStringLiteral("0660112233"),
         QStringLiteral("a@b.com"));
  // Command1 validates the entry and, on success, writes the row and closes the window.
  f->Command1->click();

  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Employeur ajouté avec succès!")});
  EXPECT_EQ(app.ui().messages.value(0).icon, platform::Icon::Information);
  // The line break typed in the raison sociale is stored with a blank before it, as
  // RemplacerRetours does.
  EXPECT_EQ(colonne(n, QStringLiteral("rais_soc")).toString(), QStringLiteral("SARL \nDU SUD"));
  EXPECT_EQ(colonne(n, QStringLiteral("tel")).toString(), QStringLiteral("0660112233"));
  EXPECT_EQ(colonne(n, QStringLiteral("Mail")).toString(), QStringLiteral("a@b.com"));
  // After a successful creation the entry window is closed.
  EXPECT_FALSE(m().fenetre(QStringLiteral("add_emp")));
  EXPECT_TRUE(liste->Command1->isEnabled());
  EXPECT_TRUE(liste->suppBtn->isEnabled());
  // No campaign year: "Traitement des DAS" stays unavailable.
  EXPECT_FALSE(m().item(QStringLiteral("wdas"))->isEnabled());
}

TEST_F(EmployerWindows, CreatingAnEmployerEnablesDasProcessingOnlyWhenACampaignExists) {
  // One row in annee is enough for a campaign to exist. rs_annee is requeried so the main window
  // sees it.
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'x')"));
  m().rs_annee.requery();
  Frm_imp* liste = ouvrirListe();
  // The list is closed first, so the check after the save also shows that a successful creation
  // reopens the list.
  liste->unload();  // the list reopens after the creation
  // The entry window is obtained straight from the main window rather than through the list's
  // button.
  add_emp* f = m().obtenir<add_emp>(QStringLiteral("add_emp"));
  // vider resets every box before the entry is typed.
  f->vider();
  const QString n = numero(2);
  saisir(f, n, cle(n), QStringLiteral("A"), QStringLiteral("B"));
  f->Command1->click();
  EXPECT_TRUE(m().item(QStringLiteral("wdas"))->isEnabled());
  EXPECT_TRUE(m().fenetre(QStringLiteral("Frm_imp")));
  // An empty phone and e-mail are stored as empty texts.
  EXPECT_EQ(colonne(n, QStringLiteral("tel")).toString(), QString());
  EXPECT_EQ(colonne(n, QStringLiteral("Mail")).toString(), QString());
}

// Every case is refused with the listed warnings, all under the program's title. The table keeps
// only its one existing row and the entry window stays open.
TEST_F(EmployerWindows, EachRefusalOfCreationShowsItsMessageAndWritesNothing) {
  // This existing employer is what the "duplicate" case collides with. It is also why the row
  // count checked below stays at 1.
  employeurEnBase(numero(5), QStringLiteral("EXISTANT"));
  const QString n = numero(1);
  struct Cas {
    const char* nom;
    QString num, k, rs, adr, tel, mail;
    QStringList messages;
  } cas[] = {
      {"no key",
       n,
       QStringLiteral("  "),
       QStringLiteral("A"),
       QStringLiteral("B"),
       {},
       {},
       {QStringLiteral("Veuillez saisir la clé du numéro")}},
      {"wrong key",
       n,
       QStringLiteral("00"),
       QStringLiteral("A"),
       QStringLiteral("B"),
       {},
       {},
       {QStringLiteral("Veillez saisir un numéro correct SVP")}},
      {"bad phone",
       n,
       cle(n),
       QStringLiteral("A"),
       QStringLiteral("B"),
       QStringLiteral("1660112233"),
       {},
       {QStringLiteral("le pemier chiffre doit impérativement commencer par zéro !"),
        QStringLiteral("Numéro de télephone incorrecte, exemple format (10 chiffres) : 0660112233 ou 0021445566")}},
      {"bad mail",
       n,
       cle(n),
       QStringLiteral("A"),
       QStringLiteral("B"),
       {},
       QStringLiteral("ab.com"),
       {QStringLiteral("EMail incorrecte, manque du caractère '@' !!"), QStringLiteral("Format E - Mail incorrecte")}},
      {"duplicate",
       numero(5),
       cle(numero(5)),
       QStringLiteral("A"),
       QStringLiteral("B"),
       {},
       {},
       {QStringLiteral("cet employeur existe déja!")}},
      {"no name",
       n,
       cle(n),
       QStringLiteral("   "),
       QStringLiteral("B"),
       {},
       {},
       {QStringLiteral("Veuillez saisir la raison sociale SVP")}},
      {"no address",
       n,
       cle(n),
       QStringLiteral("A"),
       QStringLiteral(" "),
       {},
       {},
       {QStringLiteral("Veuillez saisir une adresse SVP")}},
      // A pasted NUL is named before any other rule (the key is missing too).
      {"NUL in the address",
       n,
       QStringLiteral("  "),
       QStringLiteral("A"),
       QStringLiteral("B") + QChar(0),
       {},
       {},
       {QStringLiteral("Le champ « Adresse » contient un caractère nul (NUL), qui ne peut pas être enregistré : "
                       "veuillez le retirer SVP.")}},
  };
  // One list serves all cases. Each case reopens or refills the entry window and types every box
  // anew.
  Frm_imp* liste = ouvrirListe();
  for (const auto& c : cas) {
    add_emp* f = ouvrirAjout(liste);
    // Messages are cleared so that only those of this case are compared.
    app.ui().clear();
    saisir(f, c.num, c.k, c.rs, c.adr, c.tel, c.mail);
    f->Command1->click();
    EXPECT_EQ(app.ui().texts(), c.messages) << c.nom;
    for (const auto& msg : app.ui().messages) {
      EXPECT_EQ(msg.title, QStringLiteral("DECLARATIONS VELMORANT")) << c.nom;
      EXPECT_EQ(msg.icon, platform::Icon::Warning) << c.nom;
    }
    // Nothing was written: only the row inserted before the loop is present.
    EXPECT_EQ(nombre(), 1) << c.nom;
    EXPECT_TRUE(m().fenetre(QStringLiteral("add_emp"))) << c.nom;
  }
}

// A four-digit number with a key yields a single message without an icon, and nothing is stored.
TEST_F(EmployerWindows, AnUnfinishedNumberWithAKeyEndsInTheErrorBox) {
  Frm_imp* liste = ouvrirListe();
  add_emp* f = ouvrirAjout(liste);
  saisir(f, QStringLiteral("1234"), QStringLiteral("12"), QStringLiteral("A"), QStringLiteral("B"));
  f->Command1->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(nombre(), 0);
}

// The list is placed on the second employer before the refused duplicate. The refusal moves the
// shared recordset to position 1, where numero(5) stands. Positions count from 1.
TEST_F(EmployerWindows, DuplicateOnCreationMovesTheListToThatEmployer) {
  employeurEnBase(numero(5), QStringLiteral("A"));
  employeurEnBase(numero(6), QStringLiteral("B"));
  Frm_imp* liste = ouvrirListe();
  m().rs_emp.setAbsolutePosition(2);
  add_emp* f = ouvrirAjout(liste);
  saisir(f, numero(5), cle(numero(5)), QStringLiteral("X"), QStringLiteral("Y"));
  f->Command1->click();
  EXPECT_EQ(m().rs_emp.absolutePosition(), 1);
}

// Leaving the key box with no key shows nothing. A wrong key "00" shows the correct-number
// warning, and so does a key typed after an unfinished number, which has no key, so the same text
// appears twice. Entering the phone box trims its blanks.
TEST_F(EmployerWindows, FocusRulesOfTheEntryWindow) {
  Frm_imp* liste = ouvrirListe();
  add_emp* f = ouvrirAjout(liste);
  f->num_empmask->setText(QStringLiteral("12345678"));
  f->clemask->setText(QStringLiteral("  "));
  f->clemask_LostFocus();  // no key yet: nothing
  EXPECT_TRUE(app.ui().messages.isEmpty());
  f->clemask->setText(QStringLiteral("00"));
  f->clemask_LostFocus();
  f->num_empmask->setText(QStringLiteral("1234"));
  f->clemask->setText(QStringLiteral("12"));
  f->clemask_LostFocus();  // an unfinished number has no key
  EXPECT_EQ(app.ui().texts(), QStringList(2, QStringLiteral("Veillez saisir un numéro correct SVP")));
  f->telEdit->setText(QStringLiteral("  0660 "));
  f->telEdit_GotFocus();
  EXPECT_EQ(f->telEdit->text(), QStringLiteral("0660"));
}

// Two employers are in the table, PREMIER at position 1 and SECOND at position 2 in insertion
// order, and the list is open before each test.
struct EmployerModification : EmployerWindows {
  void SetUp() override {
    employeurEnBase(numero(1), QStringLiteral("PREMIER"));
    employeurEnBase(numero(2), QStringLiteral("SECOND"));
    liste = ouvrirListe();
  }
  // modifier places the shared recordset on a position, clicks "Modifier" and returns the
  // modification window, or null.
  mod_emp* modifier(int position) {
    m().rs_emp.setAbsolutePosition(position);
    liste->Command1->click();
    return qobject_cast<mod_emp*>(m().fenetre(QStringLiteral("mod_emp")));
  }
  Frm_imp* liste = nullptr;
};

TEST_F(EmployerModification, ModifyFillsTheWindowAndSavesTheChange) {
  mod_emp* f = modifier(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->num_empmask->Text(), numero(1));
  EXPECT_EQ(f->clemask->Text(), cle(numero(1)));
  EXPECT_EQ(f->rais_socEdit->text(), QStringLiteral("PREMIER"));
  f->rais_socEdit->setText(QStringLiteral("NOUVEAU\nNOM"));
  // The box accepts the blank, but the stored phone is "002144556": the blank is gone before the
  // save.
  f->telEdit->setText(QStringLiteral("0021 44556"));  // the box holds 10 characters
  f->OKButton->click();
  // A successful modification shows no message and closes the window.
  EXPECT_TRUE(app.ui().messages.isEmpty());  // no message on success
  EXPECT_EQ(colonne(numero(1), QStringLiteral("rais_soc")).toString(), QStringLiteral("NOUVEAU \nNOM"));
  EXPECT_EQ(colonne(numero(1), QStringLiteral("tel")).toString(), QStringLiteral("002144556"));
  EXPECT_FALSE(m().fenetre(QStringLiteral("mod_emp")));
}

// Taking another employer's number is refused and the list stays on the edited row. The corrected
// number then renames that same row: PREMIER moves to numero(3), SECOND is untouched and the count
// stays at 2, so no row is inserted.
TEST_F(EmployerModification, TheNumberOfAnotherEmployerIsRefusedAndTheCorrectedSaveChangesTheRightOne) {
  mod_emp* f = modifier(1);
  f->num_empmask->setText(numero(2));
  f->clemask->setText(cle(numero(2)));
  f->OKButton->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Cet Employeur Existe Déja!")});
  EXPECT_EQ(m().rs_emp.absolutePosition(), 1);
  const QString n3 = numero(3);
  f->num_empmask->setText(n3);
  f->clemask->setText(cle(n3));
  f->OKButton->click();
  EXPECT_EQ(colonne(n3, QStringLiteral("rais_soc")).toString(), QStringLiteral("PREMIER"));
  EXPECT_EQ(colonne(numero(2), QStringLiteral("rais_soc")).toString(), QStringLiteral("SECOND"));
  EXPECT_EQ(nombre(), 2);
}

// The target of the save is fixed when the window is filled. Moving the list afterwards does not
// redirect it.
TEST_F(EmployerModification, SavesOntoTheEmployerItWasFilledFromNotTheOneSelectedLater) {
  mod_emp* f = modifier(1);
  m().rs_emp.setAbsolutePosition(2);  // the user selects another row of the list
  f->rais_socEdit->setText(QStringLiteral("CHANGE"));
  f->OKButton->click();
  EXPECT_EQ(colonne(numero(1), QStringLiteral("rais_soc")).toString(), QStringLiteral("CHANGE"));
  EXPECT_EQ(colonne(numero(2), QStringLiteral("rais_soc")).toString(), QStringLiteral("SECOND"));
}

// A double-click while the window is open reuses that same window, refills it from the now-current
// row, and the save goes to that row.
TEST_F(EmployerModification, DoubleClickRefillsTheOpenWindowWithTheClickedEmployer) {
  mod_emp* f = modifier(1);
  m().rs_emp.setAbsolutePosition(2);
  emit liste->DataGrid1->dblClick();
  EXPECT_EQ(m().fenetre(QStringLiteral("mod_emp")), f);
  EXPECT_EQ(f->rais_socEdit->text(), QStringLiteral("SECOND"));
  f->adresseEdit->setText(QStringLiteral("AILLEURS"));
  f->OKButton->click();
  EXPECT_EQ(colonne(numero(2), QStringLiteral("adresse")).toString(), QStringLiteral("AILLEURS"));
}

// RefusNumero returns an empty text for exactly eight digits. An empty or all-blank number gets
// the mandatory message. Anything else gets the incorrect message quoting the number without its
// surrounding blanks, so "1234    " is quoted as "1234" while inner blanks and underscores stay.
TEST(EmployerRules, TheNumberIsEightDigits) {
  const QString obligatoire = QStringLiteral("Veuillez saisir le numéro employeur SVP : il est obligatoire.");
  // Builds the expected refusal for a given number as it should be quoted.
  auto incorrect = [](const char* n) {
    return QStringLiteral(
               "Le numéro employeur « %1 » est incorrect : il doit comporter exactement 8 chiffres, "
               "sans blanc.")
        .arg(QString::fromLatin1(n));
  };
  const struct {
    const char* numero;
    QString refus;
  } cas[] = {
      {"12345678", {}},
      {"00000001", {}},
      {"", obligatoire},
      {"        ", obligatoire},
      {"1234    ", incorrect("1234")},
      {"    5678", incorrect("5678")},
      {"1234 678", incorrect("1234 678")},
      {"1234567", incorrect("1234567")},
      {"123456789", incorrect("123456789")},
      {"1234567a", incorrect("1234567a")},
      {"1234____", incorrect("1234____")},
  };
  // The case numbers are plain ASCII, so fromLatin1 converts them exactly.
  for (const auto& c : cas) EXPECT_EQ(employeur::RefusNumero(QString::fromLatin1(c.numero)), c.refus) << c.numero;
}

// Saving with the employer's own number unchanged is not taken as a duplicate of itself.
TEST_F(EmployerModification, KeepingItsOwnNumberIsAccepted) {
  mod_emp* f = modifier(2);
  f->OKButton->click();
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

// A number that is not eight digits is refused before anything else, with
// its key or without (an emptied number keys as "99").
TEST_F(EmployerModification, ANumberThatIsNotEightDigitsIsRefusedAndNothingWritten) {
  // Each case gives the number typed into the box and the single message it must produce.
  const struct {
    const char* nom;
    QString numero;
    QString message;
  } cas[] = {
      {"emptied", QStringLiteral("        "),
       QStringLiteral("Veuillez saisir le numéro employeur SVP : il est obligatoire.")},
      {"shorter", QStringLiteral("1234"),
       QStringLiteral("Le numéro employeur « 1234 » est incorrect : il doit comporter exactement 8 chiffres, "
                      "sans blanc.")},
      {"blank among the digits", QStringLiteral("1234 678"),
       QStringLiteral("Le numéro employeur « 1234 678 » est incorrect : il doit comporter exactement 8 chiffres, "
                      "sans blanc.")},
  };
  for (const auto& c : cas) {
    mod_emp* f = modifier(2);
    app.ui().clear();
    f->num_empmask->setText(c.numero);
    // The key typed is the one Cle computes, or "99" when it gives none, as for "1234". This makes
    // the number check, not the key, the reason for the refusal.
    f->clemask->setText(employeur::Cle(c.numero).value_or(QStringLiteral("99")));
    f->rais_socEdit->setText(QStringLiteral("CHANGE"));
    f->OKButton->click();
    EXPECT_EQ(app.ui().texts(), QStringList{c.message}) << c.nom;
    // On refusal the modification window stays open, the row keeps SECOND and the count stays at
    // 2.
    EXPECT_EQ(m().fenetre(QStringLiteral("mod_emp")), f) << c.nom;
    EXPECT_EQ(colonne(numero(2), QStringLiteral("rais_soc")).toString(), QStringLiteral("SECOND")) << c.nom;
    EXPECT_EQ(nombre(), 2) << c.nom;
  }
}

// The modification window has its own texts, with different wording and capitals from the creation
// window's. Each refusal leaves the first row's raison sociale as PREMIER.
TEST_F(EmployerModification, EachRefusalOfModificationShowsItsMessage) {
  struct Cas {
    const char* nom;
    QString k, rs, adr, tel, mail;
    QStringList messages;
  } cas[] = {
      {"wrong key",
       QStringLiteral("00"),
       QStringLiteral("A"),
       QStringLiteral("B"),
       {},
       {},
       {QStringLiteral("Veillez Saisir un Numéro Correct SVP!!!")}},
      {"no name",
       {},
       QStringLiteral(" "),
       QStringLiteral("B"),
       {},
       {},
       {QStringLiteral("Veuillez Saisir la Raison Sociale SVP!!!")}},
      {"no address",
       {},
       QStringLiteral("A"),
       QString(),
       {},
       {},
       {QStringLiteral("Veuillez Saisir une Adresse SVP!!!")}},
      {"bad phone",
       {},
       QStringLiteral("A"),
       QStringLiteral("B"),
       QStringLiteral("0212345678"),
       {},
       {QStringLiteral("le deuxième chiffre doit impérativement etre égal à zéro pour les lignes fixe "),
        QStringLiteral("Numéro de télephone incorrecte, exemple  format (10 chiffres) : 0660112233 ou 0021445566")}},
      {"bad mail",
       {},
       QStringLiteral("A"),
       QStringLiteral("B"),
       {},
       QStringLiteral("a@bcom"),
       {QStringLiteral("Adresse Mail incorrecte , manque du caractère '.' !!"),
        QStringLiteral("Format E - Mail incorrecte")}},
  };
  for (const auto& c : cas) {
    mod_emp* f = modifier(1);
    app.ui().clear();
    // An empty key in the case leaves the key loaded by "Modifier", so only the wrong-key case
    // changes it.
    if (!c.k.isEmpty()) f->clemask->setText(c.k);
    f->rais_socEdit->setText(c.rs);
    f->adresseEdit->setText(c.adr);
    f->telEdit->setText(c.tel);
    f->mailEdit->setText(c.mail);
    f->OKButton->click();
    EXPECT_EQ(app.ui().texts(), c.messages) << c.nom;
    // Whatever the refusal, the row the window was filled from is not written.
    EXPECT_EQ(colonne(numero(1), QStringLiteral("rais_soc")).toString(), QStringLiteral("PREMIER")) << c.nom;
  }
}

// The employer is removed behind the open window. Saving then reports there is nothing to modify
// and closes the window, without writing SECOND or any other row.
TEST_F(EmployerModification, TheEmployerDeletedMeanwhileIsNotRecreatedElsewhere) {
  mod_emp* f = modifier(1);
  app.cnx().execute(QStringLiteral("delete from employeur where num_emp = ?"), {numero(1)});
  m().rs_emp.requery();
  f->OKButton->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Aucun Elément à Modifier")});
  EXPECT_FALSE(m().fenetre(QStringLiteral("mod_emp")));
  EXPECT_EQ(colonne(numero(2), QStringLiteral("rais_soc")).toString(), QStringLiteral("SECOND"));
}

// Another copy of the program on the same folder deletes the last employer
// this copy shows and adds another, which takes the same rowid: neither
// "Supprimer" nor "Modifier" touches the new employer; both say why.
TEST_F(EmployerModification, AnotherCopyReplacedTheEmployerShownAndNothingIsLost) {
  // The list is placed on SECOND before the second connection changes the table underneath it.
  m().rs_emp.setAbsolutePosition(2);
  // The rowid of the row the list shows, later compared with the rowid of the newcomer.
  const QVariant rowid = app.cnx().scalar(QStringLiteral("select rowid from employeur where num_emp = ?"), {numero(2)});
  // A second connection to the same database file plays the part of the other copy of the program.
  platform::Connection autre;
  autre.open(app.cnx().path());
  autre.execute(QStringLiteral("delete from employeur where num_emp = ?"), {numero(2)});
  autre.execute(QStringLiteral("insert into employeur (num_emp, rais_soc, adresse) values (?, 'TROISIEME', 'X')"),
                {numero(3)});
  // SQLite gives a new row the largest rowid plus one, so deleting the last row and inserting
  // reuses its rowid. The check confirms that situation before going on.
  ASSERT_EQ(autre.scalar(QStringLiteral("select rowid from employeur where num_emp = ?"), {numero(3)}), rowid);

  // The confirmation is answered Yes. The two messages are the question and the refusal naming
  // another user, and TROISIEME is kept.
  app.ui().answer(platform::Answer::Yes);
  liste->suppBtn->click();
  ASSERT_EQ(app.ui().messages.size(), 2);
  EXPECT_TRUE(app.ui().messages[1].text.contains(QStringLiteral("Un autre utilisateur")))
      << app.ui().messages[1].text.toStdString();
  EXPECT_EQ(colonne(numero(3), QStringLiteral("rais_soc")).toString(), QStringLiteral("TROISIEME"));

  // "Modifier" now opens on the employer as the file holds it (the list
  // shows it too): what the clerk then changes is what the window shows.
  mod_emp* f = modifier(2);
  // The window opens without error even though the row changed underneath it.
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rais_socEdit->text(), QStringLiteral("TROISIEME"));
  EXPECT_EQ(m().rs_emp.field(QStringLiteral("rais_soc")).toString(), QStringLiteral("TROISIEME"));
  // Opening the window added no message to the two already shown.
  EXPECT_EQ(app.ui().messages.size(), 2);
  // Cancelling writes nothing: both remaining employers keep their names and the count stays at 2.
  f->CancelButton->click();
  EXPECT_EQ(colonne(numero(3), QStringLiteral("rais_soc")).toString(), QStringLiteral("TROISIEME"));
  EXPECT_EQ(colonne(numero(1), QStringLiteral("rais_soc")).toString(), QStringLiteral("PREMIER"));
  EXPECT_EQ(nombre(), 2);
}

TEST_F(EmployerModification, DeletionAsksIsRefusedForADasHeaderAndDisablesAtTheLastEmployer) {
  // A campaign year and a DAS header for the first employer. Both recordsets are requeried so the
  // main window sees them. "wdas" is enabled by hand so that its disabling at the end can be
  // observed.
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2010, 'x')"));
  app.cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values (?, 2010, 1)"), {numero(1)});
  m().rs_EntDas.requery();
  m().rs_annee.requery();
  m().item(QStringLiteral("wdas"))->setEnabled(true);

  // "No" keeps the employer.
  m().rs_emp.setAbsolutePosition(2);
  // The answer No stops the deletion after the question, which has no icon and offers Yes and No.
  app.ui().answer(platform::Answer::No);
  liste->suppBtn->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text, QStringLiteral("confirmer la suppression?"));
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("confirmation"));
  EXPECT_EQ(app.ui().messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(nombre(), 2);

  // A DAS header holds the first one back.
  app.ui().clear();
  // The refusal is the second message, after the confirmation question, so the header check runs
  // once the question is answered.
  m().rs_emp.setAbsolutePosition(1);
  liste->suppBtn->click();
  EXPECT_EQ(app.ui().texts().value(1),
            QStringLiteral("Il existe une ou plusieurs en-têtes DAS pour cet employeur, supprimez les d'abord"));
  EXPECT_EQ(nombre(), 2);

  // The second goes; the first once its header is gone, and with it the commands.
  m().rs_emp.setAbsolutePosition(2);
  // With one employer left, delete stays enabled.
  liste->suppBtn->click();
  EXPECT_EQ(nombre(), 1);
  EXPECT_TRUE(liste->suppBtn->isEnabled());
  app.cnx().execute(QStringLiteral("delete from entete_das"));
  m().rs_EntDas.requery();
  // The recordset is moved back onto the remaining employer before deleting it.
  m().rs_emp.moveFirst();
  liste->suppBtn->click();
  // Removing the last employer disables "Modifier", "Supprimer" and "Traitement des DAS".
  EXPECT_EQ(nombre(), 0);
  EXPECT_FALSE(liste->Command1->isEnabled());
  EXPECT_FALSE(liste->suppBtn->isEnabled());
  EXPECT_FALSE(m().item(QStringLiteral("wdas"))->isEnabled());
}

// A header click re-sorts the main window's shared recordset by that column alone, keeps the grid
// bound to it and keeps the column's caption.
TEST_F(EmployerModification, HeaderClickSortsTheSharedEmployersByThatColumnOnly) {
  employeurEnBase(numero(0), QStringLiteral("AAA"));
  // The header signal is emitted directly, as a click on section 1 would do.
  liste->DataGrid1->horizontalHeader()->sectionClicked(1);  // "Raison Sociale"
  EXPECT_EQ(m().rs_emp.source(), QStringLiteral("select * from employeur order by rais_soc"));
  m().rs_emp.moveFirst();
  EXPECT_EQ(m().rs_emp.field(QStringLiteral("rais_soc")).toString(), QStringLiteral("AAA"));
  EXPECT_EQ(liste->DataGrid1->dataSource(), &m().rs_emp);
  EXPECT_EQ(liste->DataGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Raison Sociale"));
  // Anything but a field of the recordset is ignored.
  emit liste->DataGrid1->headClick(QStringLiteral("rais_soc; drop table employeur"));
  // A text that is not a field name leaves the sort unchanged and runs nothing: the three rows are
  // still there.
  EXPECT_EQ(m().rs_emp.source(), QStringLiteral("select * from employeur order by rais_soc"));
  EXPECT_EQ(nombre(), 3);
}

}  // namespace
