// The page model of print-outs: the character-cell line printer, and the
// rendering of a model into a PDF file read back with pdftotext.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QToolBar>
#include <cerrno>

#include "platform/print_page.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"

namespace pp = platform::print;

namespace {

// Fails the test by exception rather than reading the wrong item: items.at throws on an index past
// the end, and std::get throws if that item is not a Text.
const pp::Text& textAt(const pp::Page& page, int index) { return std::get<pp::Text>(page.items.at(index)); }

// A printLine with no text still adds an item with empty text and moves down a line, so the title
// is the second item, one line height down.
TEST(LinePrinter, LinesGoDownThePageInTheCurrentFont) {
  pp::LinePrinter printer;
  printer.setFontSize(12);
  printer.printLine();
  printer.printLine(QStringLiteral("TITRE"));
  const pp::Document doc = printer.endDoc();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(doc.texts(), QStringList({"", "TITRE"}));
  const pp::Text& title = textAt(doc.pages[0], 1);
  EXPECT_EQ(title.x, 0);
  EXPECT_EQ(title.y, printer.lineHeight());
  EXPECT_EQ(title.font.pointSize, 12);
  // 12 points is 12 × 20 = 240 twips, and a fifth of that adds 48, giving 288.
  EXPECT_EQ(printer.lineHeight(), 288);  // 12 points and a fifth, in twips
}

// Tabs go to stops every 8 cells. At column 0 that gives 8 blanks; after the 15 characters of "
// Ligne N°: 5, " it gives one blank, to column 16. A CR, a LF or a CRLF each start a new printed
// line, and a CRLF is one break, not two.
TEST(LinePrinter, TabsAndLineEndsInsideALine) {
  pp::LinePrinter printer;
  printer.printLine(QStringLiteral("\tTITRE"));
  printer.printLine(QStringLiteral("  Ligne N°: 5, \tN° SS: 1\rsuite"));
  printer.printLine(QStringLiteral("a\r\nb\nc"));
  const pp::Document doc = printer.endDoc();
  EXPECT_EQ(doc.texts(),
            QStringList({QStringLiteral("        TITRE"), QStringLiteral("  Ligne N°: 5,  N° SS: 1"),
                         QStringLiteral("suite"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  // The piece after the CR is a line of its own, so "suite", the third item, sits two line heights
  // down.
  EXPECT_EQ(textAt(doc.pages[0], 2).y, 2 * printer.lineHeight());
}

TEST(LinePrinter, AFullPageGoesOnToTheNext) {
  pp::LinePrinter printer;
  // Integer division gives the whole lines that fit, so printing one more must overflow.
  const int perPage = printer.document().printableHeight() / printer.lineHeight();
  for (int i = 0; i < perPage + 1; ++i) printer.printLine(QString::number(i));
  // The overflowing line went to the top of page two, so the next line's position is one line
  // height down.
  EXPECT_EQ(printer.currentY(), printer.lineHeight());
  const pp::Document doc = printer.endDoc();
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(int(doc.pages[0].items.size()), perPage);
  EXPECT_EQ(textAt(doc.pages[1], 0).text, QString::number(perPage));
  EXPECT_EQ(textAt(doc.pages[1], 0).y, 0);
}

// A line printer whose lines hold exactly `cells` cells of its font.
pp::LinePrinter printerOfCells(int cells) {
  // Starts from the default setup so the font and the other margins stay as the printer normally
  // has them.
  pp::Document setup = pp::LinePrinter::defaultSetup();
  // Built only to read the cell width of the default font in twips.
  const int cell = pp::LinePrinter(setup).cellWidth();
  // Gives the leftover width to the right margin so the printable width is exactly `cells` cells.
  // For example, 20 cells of 144 twips take 2880, and the margin grows by printableWidth − 2880.
  setup.marginRight += setup.printableWidth() - cells * cell;
  return pp::LinePrinter(setup);
}

// One wrap case: a name shown on failure, the input line, the continuation indent in cells, and
// the lines expected on paper.
struct WrapCase {
  const char* name;
  QString line;
  int indent;
  QStringList printed;
};

// Traces on 20 cells: "aaaa bbbb cccc dddd eeee" breaks at the blank before "eeee", and that blank
// is dropped. 45 x's are cut into 20, then 4 + 16, then 4 + 9. An indent of 25 leaves the
// continuation 10 blanks, half of the 20 cells. A CR line starts with no indent.
TEST(LinePrinter, ALineLongerThanThePaperWrapsWhole) {
  const WrapCase cases[] = {
      {"fits", "aaaa bbbb", 4, {"aaaa bbbb"}},
      {"exactly full", "aaaaaaaaa bbbbbbbbbb", 4, {"aaaaaaaaa bbbbbbbbbb"}},
      {"at the last blank", "aaaa bbbb cccc dddd eeee ffff", 4, {"aaaa bbbb cccc dddd", "    eeee ffff"}},
      {"blank right after the last cell", "aaaaaaaaa bbbbbbbbbb  cc", 4, {"aaaaaaaaa bbbbbbbbbb", "    cc"}},
      {"a word longer than the line is cut",
       QString(45, u'x'),
       4,
       {QString(20, u'x'), "    " + QString(16, u'x'), "    " + QString(9, u'x')}},
      {"leading blanks are no place to break",
       QString(15, u' ') + "abcdefghijklmnop",
       4,
       {QString(15, u' ') + "abcde", "    fghijklmnop"}},
      {"only blanks beyond the paper", "abc" + QString(30, u' '), 4, {"abc" + QString(17, u' ')}},
      {"an indent too wide for the paper is halved",
       QString(30, u'y'),
       25,
       {QString(20, u'y'), QString(10, u' ') + QString(10, u'y')}},
      {"TAB and CR first, then the wrap", "\tab cd ef gh ij kl\rmn", 2, {"        ab cd ef gh", "  ij kl", "mn"}},
  };
  // A fresh printer for each case, so each starts at the top of an empty page.
  for (const WrapCase& c : cases) {
    pp::LinePrinter printer = printerOfCells(20);
    // Guards the helper: the expected pieces only hold for lines of exactly 20 cells.
    ASSERT_EQ(printer.cellsPerLine(), 20);
    printer.setContinuationIndent(c.indent);
    printer.printLine(c.line);
    const pp::Document doc = printer.endDoc();
    EXPECT_EQ(doc.texts(), c.printed) << c.name;
    // Each piece on a line of its own, one under the other.
    for (size_t i = 0; i < doc.pages[0].items.size(); ++i)
      EXPECT_EQ(textAt(doc.pages[0], int(i)).y, int(i) * printer.lineHeight()) << c.name;
  }
}

TEST(LinePrinter, CellsOfTheDefaultPaperHoldALineOfTheFont) {
  // A4 portrait, half-inch margins, 12 points: some 72 cells of a Courier.
  pp::LinePrinter printer;
  printer.setFontSize(12);
  // 144 twips is 7.2 points, six tenths of the 12-point size.
  EXPECT_GE(printer.cellWidth(), 144);
  EXPECT_GE(printer.cellsPerLine(), 60);
  // Cells are whole, so any width left over beyond the last whole cell stays unused.
  EXPECT_LE(printer.cellsPerLine() * printer.cellWidth(), printer.document().printableWidth());
  // A larger font holds fewer cells.
  const int at12 = printer.cellsPerLine();
  printer.setFontSize(24);
  EXPECT_LT(printer.cellsPerLine(), at12);
}

TEST(LinePrinter, EndDocHandsOverAndStartsAgain) {
  pp::LinePrinter printer;
  // A printer with nothing printed hands over a document with no pages at all, not one empty page.
  EXPECT_TRUE(printer.endDoc().pages.empty());  // nothing printed, nothing sent
  printer.printLine(QStringLiteral("un"));
  // Forces a page break, so "deux" starts page two though page one is nearly empty.
  printer.newPage();
  printer.printLine(QStringLiteral("deux"));
  const pp::Document first = printer.endDoc();
  ASSERT_EQ(first.pages.size(), 2u);
  EXPECT_EQ(first.pages[1].texts(), QStringList({"deux"}));
  // After endDoc the printer starts a fresh document, so "trois" is the only text of the next one.
  printer.printLine(QStringLiteral("trois"));
  EXPECT_EQ(printer.endDoc().texts(), QStringList({"trois"}));
}

TEST(PageModel, PrintableAreaFollowsOrientationAndMargins) {
  pp::Document doc;  // A4, one-inch margins
  // A4 is 11906 × 16838 twips, and two one-inch margins of 1440 twips each take 2880.
  EXPECT_EQ(doc.printableWidth(), 11906 - 2880);
  EXPECT_EQ(doc.printableHeight(), 16838 - 2880);
  doc.orientation = QPageLayout::Landscape;
  // Landscape swaps the sides, so the width now comes from the A4 height.
  EXPECT_EQ(doc.printableWidth(), 16838 - 2880);
}

// Words of a PDF with their boxes, in points, from `pdftotext -bbox`.
struct Word {
  QString text;
  // Bounding box in points; y grows down the page, which the test comparing Gauche above Droite
  // relies on.
  double xMin, yMin, xMax, yMax;
  // Counts from 1, the first page element seen.
  int page;
};

std::vector<Word> wordsOf(const QString& pdf, const QString& tool) {
  QProcess p;
  // The "-" output argument makes pdftotext write its HTML to standard output.
  p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // EXPECT rather than ASSERT since the function returns a value. On a timeout, whatever output
  // exists is still parsed.
  EXPECT_TRUE(p.waitForFinished(30000));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<Word> words;
  int page = 0;
  for (const QString& line : html.split(u'\n')) {
    // Each page element starts the next page number, so words are tagged 1, 2, … in file order.
    if (line.contains(QStringLiteral("<page "))) ++page;
    if (!line.contains(QStringLiteral("<word "))) continue;
    // Reads the number between `name="` and the next quote; for example, xMin="72.0" gives 72.
    auto attr = [&](const char* name) {
      const QString key = QString::fromLatin1(name) + QStringLiteral("=\"");
      const int at = int(line.indexOf(key)) + int(key.size());
      return line.mid(at, line.indexOf(u'"', at) - at).toDouble();
    };
    // The word's text lies between the first '>' of the line and "</word>", so each word element
    // must sit on one line.
    const int open = int(line.indexOf(u'>')) + 1;
    const QString text = line.mid(open, line.indexOf(QStringLiteral("</word>")) - open);
    words.push_back({text, attr("xMin"), attr("yMin"), attr("xMax"), attr("yMax"), page});
  }
  return words;
}

TEST(PageModel, RendersToPdfWithTextWhereTheModelPutsIt) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));

  pp::Document doc;
  doc.title = QStringLiteral("Essai");
  pp::Page& page = doc.newPage();
  pp::Font bold;
  bold.pointSize = 12;
  bold.bold = true;
  // Item positions are twips from the printable area's top-left corner, not from the paper edge.
  page.add(pp::Text{0, 0, QStringLiteral("Gauche"), bold});
  // With Right alignment and a width of 7200, the text ends at x + 7200, that is 360 points, and
  // Center puts its middle at x + 3600.
  page.add(pp::Text{0, 720, QStringLiteral("Droite"), {}, pp::Align::Right, 7200});
  page.add(pp::Text{0, 1440, QStringLiteral("Centre"), {}, pp::Align::Center, 7200});
  page.add(pp::Text{0, 2160, QStringLiteral("Numéro 12 €"), {}});
  page.add(pp::Line{0, 2880, 7200, 2880});
  page.add(pp::Rect{0, 3600, 1440, 1440});
  doc.newPage().add(pp::Text{1440, 0, QStringLiteral("Suite"), {}});

  QString error;
  // Asks for 2 copies of the two-page document.
  ASSERT_TRUE(pp::writePdf(doc, pdf, 2, &error)) << error.toStdString();
  const auto words = wordsOf(pdf, tool);

  auto find = [&](const QString& text, int pageNumber) -> const Word* {
    for (const Word& w : words)
      if (w.text == text && w.page == pageNumber) return &w;
    return nullptr;
  };
  // Two copies of two pages, one after the other.
  for (int copy = 0; copy < 2; ++copy) {
    ASSERT_NE(find(QStringLiteral("Gauche"), 1 + 2 * copy), nullptr) << copy;
    ASSERT_NE(find(QStringLiteral("Suite"), 2 + 2 * copy), nullptr) << copy;
  }
  // Two copies of two pages make four pages in the PDF.
  EXPECT_EQ(words.back().page, 4);
  // One inch margin: the items' origin is at 72 points; 7200 twips = 360 points.
  const double tolerance = 3;
  // 1440 twips of margin is 72 points, so a text at x 0 starts near 72.
  EXPECT_NEAR(find(QStringLiteral("Gauche"), 1)->xMin, 72, tolerance);
  EXPECT_NEAR(find(QStringLiteral("Droite"), 1)->xMax, 72 + 360, tolerance);
  const Word* centre = find(QStringLiteral("Centre"), 1);
  EXPECT_NEAR((centre->xMin + centre->xMax) / 2, 72 + 180, tolerance);
  // x 1440 twips adds another 72 points to the margin.
  EXPECT_NEAR(find(QStringLiteral("Suite"), 2)->xMin, 72 + 72, tolerance);
  EXPECT_LT(find(QStringLiteral("Gauche"), 1)->yMin, find(QStringLiteral("Droite"), 1)->yMin);
  // pdftotext splits "Numéro 12 €" into words; finding the accented word and the euro sign shows
  // those glyphs survive as text.
  EXPECT_NE(find(QStringLiteral("Numéro"), 1), nullptr);
  EXPECT_NE(find(QStringLiteral("€"), 1), nullptr);
}

TEST(PageModel, LinePrinterOutputRendersInLandscapeToo) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
  pp::Document setup = pp::LinePrinter::defaultSetup();
  setup.orientation = QPageLayout::Landscape;
  pp::LinePrinter printer(setup);
  printer.printLine(QStringLiteral("\tLISTE DES ERREURS"));
  printer.printLine(QStringLiteral("  Erreur : Nom incorrect"));
  ASSERT_TRUE(pp::writePdf(printer.endDoc(), pdf));
  QProcess p;
  // The -layout mode keeps the reading order, so indexOf can compare where the lines fall.
  p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("LISTE DES ERREURS"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Erreur : Nom incorrect"))) << text.toStdString();
  // The title, printed first, must come out above the error line.
  EXPECT_LT(text.indexOf(QStringLiteral("LISTE")), text.indexOf(QStringLiteral("Erreur")));
}

QString pdfText(const QString& pdf) {
  QProcess p;
  // Calls pdftotext by name from PATH; callers check it exists before calling.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PageModel, PrintGoesToTheFileOrPrinterChosenWithItsCopies) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
  QTemporaryDir dir;
  pp::Document doc;
  doc.title = QStringLiteral("Essai");
  doc.newPage().add(pp::Text{0, 0, QStringLiteral("Exemplaire"), {}});
  doc.newPage().add(pp::Text{0, 0, QStringLiteral("Suite"), {}});

  // A PDF file chosen in the print dialog gets the copies, one after the other.
  const QString pdf = dir.filePath(QStringLiteral("choisi.pdf"));
  QString error;
  // An empty printer name with a file path sends the print to that PDF, three copies.
  ASSERT_TRUE(pp::print(doc, platform::PrintChoice{{}, pdf, 3}, &error)) << error.toStdString();
  const QString text = pdfText(pdf);
  EXPECT_EQ(text.count(QStringLiteral("Exemplaire")), 3);
  EXPECT_EQ(text.count(QStringLiteral("Suite")), 3);
  // The first "Suite" comes before the second "Exemplaire", so each copy is the whole document in
  // turn, not each page three times.
  EXPECT_LT(text.indexOf(QStringLiteral("Suite")), text.indexOf(QStringLiteral("Exemplaire"), 1));

  // A printer chosen by name is the one printed to, not the default one.
  EXPECT_FALSE(pp::print(doc, platform::PrintChoice{QStringLiteral("Imprimante du Bureau"), {}, 1}, &error));
  EXPECT_EQ(error, QStringLiteral("L'imprimante « Imprimante du Bureau » est introuvable."));

  // A file that cannot be written is named, with the reason.
  const QString absent = dir.filePath(QStringLiteral("absent/liste.pdf"));
  EXPECT_FALSE(pp::print(doc, platform::PrintChoice{{}, absent, 1}, &error));
  // The "absent" folder does not exist in the temporary directory, so opening the file fails with
  // ENOENT.
  EXPECT_EQ(error, platform::fileWriteError(absent, ENOENT));
  EXPECT_TRUE(error.contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(absent))));
  // A failed print leaves no file behind.
  EXPECT_FALSE(QFileInfo::exists(absent));
}

TEST(PageModel, PreviewOpensWithoutWaitingAndDeletesItselfWhenClosed) {
  pp::Document doc;
  doc.title = QStringLiteral("Lignes DAS");
  doc.newPage().add(pp::Text{0, 0, QStringLiteral("DAS VELMORANT"), {}});
  // Returns once the dialog is shown, without a modal loop; the QPointer turns null once the
  // dialog is deleted.
  QPointer<QPrintPreviewDialog> preview = pp::openPreview(doc, nullptr, {});
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Lignes DAS"));
  // Its printer icon is the program's print command, and no action of it
  // reaches Qt's own print or page set-up any more; the page set-up and the
  // two orientations (the document's own) are not offered.
  QAction* imprimer = preview->findChild<QAction*>(QStringLiteral("ApercuImprimer"));
  ASSERT_NE(imprimer, nullptr);
  EXPECT_TRUE(imprimer->isVisible());
  // Counts the visible actions across every toolbar of a dialog.
  auto offered = [](QWidget* dialog) {
    int n = 0;
    for (QToolBar* bar : dialog->findChildren<QToolBar*>())
      for (QAction* a : bar->actions()) n += a->isVisible() ? 1 : 0;
    return n;
  };
  // A plain Qt preview as the baseline; the three fewer actions are the page set-up and the two
  // orientations.
  QPrintPreviewDialog plain;
  EXPECT_EQ(offered(&plain) - offered(preview), 3);
  // The keyboard reaches it: Ctrl+P in the preview (what it runs is left out here).
  {
    // Cuts every slot off the action so Ctrl+P cannot really print; the spy still sees the signal.
    QObject::disconnect(imprimer, &QAction::triggered, nullptr, nullptr);
    QSignalSpy declenche(imprimer, &QAction::triggered);
    preview->activateWindow();
    // Key events go to the active window, so the shortcut reaches the preview only once it has
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(declenche.count(), 1);
  }
  for (QAction* a : preview->findChildren<QAction*>()) {
    // With the string-based form, disconnect returns false when no such connection exists, proving
    // Qt's own print and page set-up slots are not wired to any action.
    EXPECT_FALSE(QObject::disconnect(a, SIGNAL(triggered(bool)), preview.data(), SLOT(_q_print())));
    EXPECT_FALSE(QObject::disconnect(a, SIGNAL(triggered(bool)), preview.data(), SLOT(_q_pageSetup())));
  }
  preview->close();
  // Closing only queues the deletion; delivering the DeferredDelete events runs it now, so the
  // QPointer is null by the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(preview);
}

}  // namespace
