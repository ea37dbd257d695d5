// The grid, the masked box, the forms and the UI service as the windows use them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <map>

#include "platform/choice_list.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/form.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/vb_values.h"
#include "support/scripted_ui.h"

using namespace platform;

namespace {

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(dir.filePath("g.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    cnx.open(dir.filePath("g.db"));
    cnx.execute("create table employeur (num_emp char(8) not null, rais_soc char(40), primary key (num_emp))");
    for (auto [n, r] : {std::pair{"30000001", "BETA"}, {"10000001", "ALPHA"}, {"20000001", "GAMMA"}})
      cnx.execute("insert into employeur values (?, ?)", {n, r});
    rs.open("employeur", cnx);
    grid.setDataSource(&rs);
  }
  QTemporaryDir dir;
  Connection cnx;
  Recordset rs;
  DataGrid grid;
};

TEST_F(GridTest, SelectedRowAndCurrentRowMoveTogether) {
  ASSERT_EQ(grid.model()->rowCount(), 3);
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "rais_soc");
  grid.setColumnCaption(1, "Raison Sociale");
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Raison Sociale");

  int changes = 0;
  QObject::connect(&grid, &DataGrid::rowColChange, [&] { ++changes; });
  grid.selectRow(2);
  EXPECT_EQ(rs.absolutePosition(), 3);
  EXPECT_EQ(rs.field("rais_soc").toString(), "GAMMA");
  rs.setAbsolutePosition(2);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  EXPECT_GE(changes, 2);

  // A row added through the recordset shows at the end and is selected.
  rs.addNew();
  rs.setField("num_emp", "40000001");
  rs.update();
  EXPECT_EQ(grid.model()->rowCount(), 4);
  EXPECT_EQ(grid.currentIndex().row(), 3);
}

// A click on a row raises the row change once, also on the row that is
// already current when the grid opens (a single header must be selectable).
TEST_F(GridTest, AClickRaisesTheRowChangeOnceEvenOnTheCurrentRow) {
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  int changes = 0;
  QObject::connect(&grid, &DataGrid::rowColChange, [&] { ++changes; });
  auto cliquer = [&](int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 0)).center());
  };
  cliquer(0);  // the current row
  EXPECT_EQ(changes, 1);
  cliquer(2);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(rs.absolutePosition(), 3);
}

// A row change whose move cannot write the pending edit (a key taken
// twice): the failure reaches the one box, through the callback guard, and
// the grid follows its recordset again afterwards.
TEST_F(GridTest, ARowChangeThatCannotWriteItsEditTellsItOnce) {
  QStringList boxes;
  platform::setFailureReport([&](const QString& text) { boxes << text; });
  rs.setAbsolutePosition(1);
  rs.setField("num_emp", "10000001");  // the second row's key
  int changes = 0;
  QObject::connect(&grid, &DataGrid::rowColChange, [&] { ++changes; });
  grid.selectRow(2);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_FALSE(boxes.value(0).isEmpty());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(rs.absolutePosition(), 1);  // the move did not happen
  rs.cancelUpdate();
  rs.setAbsolutePosition(2);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  platform::setFailureReport({});
}

// An entry is chosen once by a click, once by a double-click (as the window
// system sends it: press, release, press, release), once by Enter.
TEST(ChoiceListTest, EachWayOfChoosingChoosesOnce) {
  ChoiceList liste;
  liste.addItems({QStringLiteral("MACON"), QStringLiteral("CHARPENTIER"), QStringLiteral("PLOMBIER")});
  liste.resize(200, 120);
  liste.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
  QSignalSpy choisis(&liste, &ChoiceList::chosen);
  const auto centre = [&](int row) {
    return liste.viewport()->mapTo(&liste, liste.visualItemRect(liste.item(row)).center());
  };
  QTest::mouseClick(liste.windowHandle(), Qt::LeftButton, {}, centre(1));
  ASSERT_EQ(choisis.size(), 1);
  EXPECT_EQ(choisis.takeFirst().at(0).toInt(), 1);
  QTest::mouseDClick(liste.windowHandle(), Qt::LeftButton, {}, centre(2));
  ASSERT_EQ(choisis.size(), 1);
  EXPECT_EQ(choisis.takeFirst().at(0).toInt(), 2);
  liste.setCurrentRow(0);
  QTest::keyClick(&liste, Qt::Key_Return);
  ASSERT_EQ(choisis.size(), 1);
  EXPECT_EQ(choisis.takeFirst().at(0).toInt(), 0);
}

// Each column shows its caption and its texts whole (a text typed over two
// lines on one line), and the last one takes the room left beside them.
TEST_F(GridTest, ColumnsShowTheirCaptionsAndTextsWhole) {
  cnx.execute("insert into employeur values (?, ?)",
              {"40000001", QStringLiteral("ENTREPRISE DES TRAVAUX PUBLICS \nDU SUD")});
  rs.requery();
  grid.resize(700, 200);
  grid.setColumnCaption(0, QStringLiteral("Numéro de l'employeur"));
  const QFontMetrics fm(grid.font());
  const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
  EXPECT_EQ(grid.model()->index(3, 1).data().toString(), QStringLiteral("ENTREPRISE DES TRAVAUX PUBLICS  DU SUD"));
  EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(grid.model()->index(3, 1).data().toString()) + margins);
  EXPECT_GE(grid.columnWidth(0),
            QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Numéro de l'employeur")));
  EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width());
}

TEST_F(GridTest, HeaderSortAcceptsOnlyAFieldOfTheRecordset) {
  QString clicked;
  QObject::connect(&grid, &DataGrid::headClick, [&](const QString& f) { clicked = f; });
  emit grid.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(clicked, "rais_soc");
  ASSERT_TRUE(sortRecordset(rs, "select * from employeur", clicked));
  EXPECT_EQ(rs.field("rais_soc").toString(), "ALPHA");
  EXPECT_EQ(grid.model()->index(2, 1).data().toString(), "GAMMA");
  EXPECT_FALSE(sortRecordset(rs, "select * from employeur", "rais_soc; drop table employeur"));
  EXPECT_TRUE(cnx.tableExists("employeur"));
}

struct MaskCase {
  const char* name;
  const char* mask;
  const char* typed;
  const char* shown;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, ShowsPromptsInItsText) {
  const auto& c = GetParam();
  MaskEdBox box;
  box.setMask(c.mask);
  box.setPromptChar('_');
  box.setText(c.typed);
  EXPECT_EQ(box.Text(), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{"EmptyDate", "##/##/####", "", "__/__/____"},
                                           MaskCase{"FullDate", "##/##/####", "05/03/2024", "05/03/2024"},
                                           MaskCase{"EmptyPatternClears", "##/##/####", "__/__/____", "__/__/____"},
                                           MaskCase{"UnfinishedNumber", "##########", "123", "123_______"},
                                           MaskCase{"EmployerNumber", "########", "12345678", "12345678"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaskEdBoxTest, TypingKeepsDigitsOnlyAndEmptyMaskIsPlain) {
  MaskEdBox box;
  box.setMask("##/##/####");
  box.setPromptChar('_');
  box.setFocus();
  box.setCursorPosition(0);
  box.insert("12a");
  EXPECT_EQ(box.Text(), "12/__/____");
  EXPECT_EQ(box.clipText(), "12");
  box.setMask("");
  box.setMaxLength(5);
  box.setText("ABCDEFG");
  EXPECT_EQ(box.Text(), "ABCDE");
}

// A click anywhere into a box that holds no typed character puts the cursor
// at the first position to fill, so the digits typed next are all kept; in
// a box that holds some, the click places the cursor where it lands.
struct ClickCase {
  const char* name;
  const char* mask;
  char prompt;
  const char* before;  // the box's text before the click
  double at;           // where the click lands, a fraction of the box's width
  const char* typed;
  const char* shown;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class MaskClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MaskClickTest, TypingAfterAClick) {
  const auto& c = GetParam();
  QWidget window;
  window.resize(300, 60);
  MaskEdBox box(&window);
  box.setGeometry(10, 10, 200, 24);
  box.setPromptChar(QLatin1Char(c.prompt));
  box.setMask(QString::fromLatin1(c.mask));
  box.setText(QString::fromLatin1(c.before));
  QLineEdit other(&window);
  other.setGeometry(10, 36, 200, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  other.setFocus();
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(int(box.width() * c.at), box.height() / 2));
  QTest::keyClicks(&box, QString::fromLatin1(c.typed));
  EXPECT_EQ(box.Text().toStdString(), std::string(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskClickTest,
    ::testing::Values(ClickCase{"EmployerNumberAfterItsPrompts", "########", '_', "", 0.9, "12345678", "12345678"},
                      ClickCase{"EmployerNumberInTheMiddle", "########", '_', "", 0.2, "1234", "1234____"},
                      ClickCase{"KeyWithBlankPrompt", "99", ' ', "", 0.9, "47", "47"},
                      ClickCase{"DateAfterItsPrompts", "##/##/####", '_', "__/__/____", 0.9, "15061985", "15/06/1985"},
                      ClickCase{"DateInTheYear", "##/##/####", '_', "", 0.3, "01", "01/__/____"},
                      ClickCase{"StartedNumberKeepsTheClickPlace", "########", '_', "12", 0.01, "9", "92______"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AmountBoxTest, AppliesItsPictureWhenFocusLeaves) {
  vb::setDecimalSeparator(',');
  AmountBox box;
  box.setDisplayFormat("## ### ### ###.00");
  box.setText("1234567,5");
  box.applyFormat();
  EXPECT_EQ(box.text(), "1 234 567,50");
  box.setText("abc");
  box.applyFormat();
  EXPECT_EQ(box.text(), "abc");
}

// The limit holds for what is typed only: an amount the program shows is
// shown whole, so a save without a keystroke stores it unchanged.
TEST(AmountBoxTest, TheLimitHoldsForTypingOnly) {
  AmountBox box;
  box.setMaxLength(15);
  box.setText("12 345 678 901,23");
  EXPECT_EQ(box.text(), "12 345 678 901,23");
  box.setFocus();
  box.end(false);
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), "12 345 678 901,2");  // shortening is allowed
  box.setText("123456789012345");
  box.end(false);
  QTest::keyClicks(&box, "6");
  EXPECT_EQ(box.text(), "123456789012345");  // typing past the limit is not
  box.setText("12");
  QTest::keyClicks(&box, "3");
  EXPECT_EQ(box.text(), "123");
}

TEST(UiServiceTest, ScriptedDoubleAnswersInOrderAndRecords) {
  testing_support::ScopedUi s;
  s.ui.answer(Answer::No);
  EXPECT_EQ(MsgBox("Confirmer la Suppression?", Buttons::YesNo, Icon::Question, "Suppression"), Answer::No);
  EXPECT_EQ(MsgBox("ok", Buttons::OkCancel, Icon::Warning, "T"), Answer::Ok);
  ASSERT_EQ(s.ui.messages.size(), 2);
  EXPECT_EQ(s.ui.messages[0].title, "Suppression");
  EXPECT_EQ(s.ui.messages[1].icon, Icon::Warning);
  EXPECT_FALSE(ui().openFile({"Ouvrir", "", "", "", ""}).has_value());
}

TEST(UiServiceTest, StandardButtonsAreInFrench) {
  // The real box, closed by a timer once shown: its buttons carry Qt's French texts.
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Oui");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Non");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Annuler");
}

TEST(FormTest, FixedBorderKeepsTheSizeInTwipsWithoutMinMaxButtons) {
  QMdiArea area;
  area.resize(1000, 800);
  Form child;
  child.setFixedBorder();
  child.setSizeTwips(4380, 3000);
  child.showInMdi(&area);
  ASSERT_TRUE(child.subWindow());
  EXPECT_EQ(child.subWindow()->size(), QSize(292, 200));
  EXPECT_EQ(child.subWindow()->minimumSize(), child.subWindow()->maximumSize());
  EXPECT_FALSE(child.subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
  // The size is the sub-window's, frame and title bar included: the form
  // fills what lies inside, so nothing placed in it reaches past the frame.
  area.show();
  QApplication::processEvents();
  EXPECT_EQ(child.geometry(), child.subWindow()->contentsRect());
  child.moveTwips(4000, 2500);
  EXPECT_EQ(child.subWindow()->pos(), QPoint(266, 166));
  int closings = 0;
  QObject::connect(&child, &Form::unloaded, [&] { ++closings; });
  child.unload();
  child.unload();
  EXPECT_EQ(closings, 1);
}

// The keyboard every form gets, on a bare form: Enter presses the focused
// button, the default button from a field (not from a multi-line box, which
// keeps its line break), or the button tied to a search box; Escape the
// "Fermer" button (or the one set); the window opens on its first control.
TEST(FormKeyboardTest, EnterAndEscapePressTheirButtons) {
  Form form;
  form.resize(400, 300);
  auto* disabled = new QLineEdit(&form);
  disabled->setEnabled(false);
  auto* champ = new QLineEdit(&form);
  auto* recherche = new QLineEdit(&form);
  auto* lignes = new QPlainTextEdit(&form);
  auto* chercher = new QPushButton(QStringLiteral("Chercher"), &form);
  auto* ok = new QPushButton(QStringLiteral("Créer"), &form);
  auto* annuler = new QPushButton(QStringLiteral("&Annuler"), &form);
  auto* fermer = new QPushButton(QStringLiteral("&Fermer"), &form);
  std::map<QPushButton*, int> clics;
  for (auto* b : {chercher, ok, annuler, fermer}) QObject::connect(b, &QPushButton::clicked, [&clics, b] { ++clics[b]; });
  pressOnEnter(recherche, chercher);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), champ);  // the first control that takes the focus

  const struct {
    QWidget* focus;
    Qt::Key touche;
    QPushButton* presse;  // nullptr: none
  } cas[] = {
      {champ, Qt::Key_Return, nullptr},  // no default button yet
      {ok, Qt::Key_Return, ok},          {fermer, Qt::Key_Enter, fermer},  {recherche, Qt::Key_Return, chercher},
      {champ, Qt::Key_Escape, fermer},   {lignes, Qt::Key_Return, nullptr},
  };
  for (const auto& c : cas) {
    clics.clear();
    c.focus->setFocus();
    QTest::keyClick(c.focus, c.touche);
    int total = 0;
    for (auto& [b, n] : clics) total += n;
    EXPECT_EQ(total, c.presse ? 1 : 0) << c.focus->metaObject()->className() << " " << c.touche;
    if (c.presse) {
      EXPECT_EQ(clics[c.presse], 1);
    }
  }
  EXPECT_EQ(lignes->toPlainText(), QStringLiteral("\n"));

  // A message box over the form keeps its own keys.
  {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("DECLARATIONS VELMORANT"), QStringLiteral("Attention"),
                    QMessageBox::Ok, &form);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    clics.clear();
    QTest::keyClick(box.button(QMessageBox::Ok), Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(clics[fermer], 0);
  }
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  form.setDefaultButton(ok);
  clics.clear();
  champ->setFocus();
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(clics[ok], 1);
  // Without "Fermer", "Annuler" is the cancel button; a button set comes first.
  fermer->hide();
  EXPECT_EQ(form.cancelButton(), annuler);
  form.setCancelButton(ok);
  EXPECT_EQ(form.cancelButton(), ok);
}

// A key the mask refuses, typed over a selection, leaves the box as it was.
TEST(MaskEdBoxTest, ARefusedKeyOverASelectionChangesNothing) {
  const struct {
    const char* masque;
    QChar invite;
    const char* texte;
    Qt::Key touche;
    const char* attendu;
  } cas[] = {
      {"########", QLatin1Char('_'), "12345678", Qt::Key_A, "12345678"},
      {"########", QLatin1Char('_'), "12345678", Qt::Key_Space, "12345678"},
      {"########", QLatin1Char('_'), "12345678", Qt::Key_4, "4_______"},
      {"99", QLatin1Char(' '), "12", Qt::Key_Z, "12"},
      {"99", QLatin1Char(' '), "12", Qt::Key_Space, "  "},
      {"##/##/####", QLatin1Char('_'), "15/06/1985", Qt::Key_Slash, "15/06/1985"},
      {"##/##/####", QLatin1Char('_'), "15/06/1985", Qt::Key_3, "3_/__/____"},
  };
  for (const auto& c : cas) {
    MaskEdBox box;
    box.setMask(QString::fromLatin1(c.masque));
    box.setPromptChar(c.invite);
    box.setText(QString::fromLatin1(c.texte));
    box.selectAll();
    QTest::keyClick(&box, c.touche);
    EXPECT_EQ(box.Text(), QString::fromLatin1(c.attendu)) << c.masque << " " << c.texte << " " << c.touche;
  }
}

}  // namespace
