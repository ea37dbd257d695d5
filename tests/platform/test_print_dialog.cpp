// The print dialog offers only what the print-outs honour, and what it
// chooses is what is printed: the page range (only those pages drawn), the
// reverse order, the proposed PDF file; and the pages made one at a time
// are the pages the line printer makes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/print_page.h"
#include "platform/ui_service.h"

namespace pp = platform::print;

namespace {

// A document of `count` pages, each holding its number as "Page<n>".
pp::Document numbered(int count) {
  pp::Document doc;
  doc.title = QStringLiteral("Essai");
  for (int i = 1; i <= count; ++i) doc.newPage().add(pp::Text{0, 0, QStringLiteral("Page%1").arg(i), {}});
  return doc;
}

// The pages of a PDF file as pdftotext reads them, each page's words joined.
QStringList pdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  for (QString& page : pages) page = page.simplified();
  return pages;
}

struct ScopedLastPdf {
  ~ScopedLastPdf() { platform::rememberPdfFile(QString()); }
};

TEST(PageSelection, PagesDrawnAndTheirOrder) {
  struct Case {
    const char* name;
    QPageRanges pages;
    bool reverse;
    std::vector<qint64> drawn;
  };
  QPageRanges twoToThree;
  twoToThree.addRange(2, 3);
  QPageRanges split;
  split.addPage(5);
  split.addRange(1, 2);
  QPageRanges beyond;
  beyond.addRange(4, 9);
  const Case cases[] = {{"all", {}, false, {0, 1, 2, 3, 4}},
                        {"all reversed", {}, true, {4, 3, 2, 1, 0}},
                        {"2 to 3", twoToThree, false, {1, 2}},
                        {"2 to 3 reversed", twoToThree, true, {2, 1}},
                        {"5 and 1-2, in page order", split, false, {0, 1, 4}},
                        {"a range past the end stops at the last page", beyond, false, {3, 4}}};
  for (const Case& c : cases) EXPECT_EQ(pp::selectedPages({c.pages, c.reverse}, 5), c.drawn) << c.name;
}

TEST(PageSelection, OnlyTheChosenPagesAreInThePdfInTheChosenOrder) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
  QTemporaryDir dir;
  const pp::Document doc = numbered(6);
  QPageRanges pages;
  pages.addRange(2, 4);
  struct Case {
    const char* name;
    platform::PrintChoice choice;
    QStringList read;
  };
  const QString pdf = dir.filePath(QStringLiteral("choix.pdf"));
  const Case cases[] = {
      {"pages 2 to 4", {{}, pdf, 1, pages, false}, {"Page2", "Page3", "Page4"}},
      {"pages 2 to 4 reversed", {{}, pdf, 1, pages, true}, {"Page4", "Page3", "Page2"}},
      {"two copies of pages 2 to 4",
       {{}, pdf, 2, pages, false},
       {"Page2", "Page3", "Page4", "Page2", "Page3", "Page4"}},
      {"every page reversed", {{}, pdf, 1, {}, true}, {"Page6", "Page5", "Page4", "Page3", "Page2", "Page1"}}};
  for (const Case& c : cases) {
    QString error;
    ASSERT_TRUE(pp::print(doc, c.choice, &error)) << c.name << error.toStdString();
    EXPECT_EQ(pdfPages(pdf), c.read) << c.name;
  }
}

// Clicks "Options >>" so that the options are shown as the clerk sees them.
void showOptions(QPrintDialog& dialog) {
  dialog.show();
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->text().contains(QStringLiteral(">>"))) {
      b->click();
      break;
    }
}

bool offered(QPrintDialog& dialog, const char* name) {
  auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
  return w && w->isVisibleTo(&dialog) && w->isEnabled();
}

TEST(PrintDialog, OffersOnlyWhatIsHonoured) {
  ScopedLastPdf restore;
  QPrinter printer;
  const auto dialog = platform::buildPrintDialog(printer, {1, QStringLiteral("Liste"), 7}, nullptr);
  showOptions(*dialog);
  // Honoured: the copies, a page range up to the last page, the reverse order.
  EXPECT_TRUE(offered(*dialog, "copies"));
  EXPECT_TRUE(offered(*dialog, "printRange"));
  EXPECT_TRUE(offered(*dialog, "reverse"));
  EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("to"))->maximum(), 7);
  // Not honoured, not offered.
  for (const char* name : {"collate", "pageSetCombo", "pagesRadioButton", "pagesLineEdit", "properties",
                           "printCurrentPage", "printSelection"})
    EXPECT_FALSE(offered(*dialog, name)) << name;
  dialog->close();

  // A document whose pages are not known is printed whole: no range offered.
  QPrinter other;
  const auto whole = platform::buildPrintDialog(other, {1, QStringLiteral("Liste"), 0}, nullptr);
  showOptions(*whole);
  EXPECT_FALSE(offered(*whole, "printRange"));
  EXPECT_TRUE(offered(*whole, "reverse"));
  whole->close();
}

TEST(PrintDialog, WhatIsChosenIsWhatThePrintGets) {
  ScopedLastPdf restore;
  QPrinter printer;
  const auto dialog = platform::buildPrintDialog(printer, {1, QStringLiteral("Liste"), 7}, nullptr);
  showOptions(*dialog);
  dialog->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
  dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(3);
  dialog->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(5);
  dialog->findChild<QCheckBox*>(QStringLiteral("reverse"))->setChecked(true);
  dialog->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
  dialog->accept();
  const platform::PrintChoice choice = platform::printChoiceOf(printer);
  QPageRanges expected;
  expected.addRange(3, 5);
  EXPECT_EQ(choice.pages, expected);
  EXPECT_TRUE(choice.reverse);
  EXPECT_EQ(choice.copies, 2);
}

TEST(PrintDialog, ProposesAFileNamedAfterTheDocumentInTheFolderLastUsed) {
  ScopedLastPdf restore;
  QTemporaryDir dir;
  const QString before = platform::defaultDialogFolder();
  platform::setDefaultDialogFolder(dir.path());
  const QString title = QStringLiteral("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2010");
  struct Case {
    const char* name;
    QString document;
    QString file;
  };
  const Case cases[] = {
      {"the list's title", title, title + ".pdf"},
      {"no folder separator or forbidden character", QStringLiteral("A/B:C*D?"), QStringLiteral("A_B_C_D_.pdf")},
      {"no name", QString(), QStringLiteral("impression.pdf")},
      {"blanks only", QStringLiteral("   "), QStringLiteral("impression.pdf")}};
  for (const Case& c : cases) EXPECT_EQ(platform::proposedPdfFile(c.document), dir.filePath(c.file)) << c.name;

  // The dialog shows it as its output file: a file, not a folder.
  {
    QPrinter printer;
    const auto dialog = platform::buildPrintDialog(printer, {1, title, 3}, nullptr);
    dialog->show();
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(QDir::fromNativeSeparators(file->text()), dir.filePath(title + ".pdf"));
    dialog->close();
  }
  // The next print proposes the document's own name, in the folder of the
  // file chosen last (never that file: another list would overwrite it).
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("autre")));
  const QString chosen = dir.filePath(QStringLiteral("autre/ma liste.pdf"));
  platform::rememberPdfFile(chosen);
  const QString expected = dir.filePath(QStringLiteral("autre/") + title + QStringLiteral(".pdf"));
  EXPECT_EQ(platform::proposedPdfFile(title), expected);
  {
    QPrinter printer;
    const auto dialog = platform::buildPrintDialog(printer, {1, title, 3}, nullptr);
    dialog->show();
    EXPECT_EQ(QDir::fromNativeSeparators(dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text()), expected);
    dialog->close();
  }
  platform::setDefaultDialogFolder(before);
}

// Lines of every kind: short, wrapped, with a CR, and enough of them to fill
// several pages, a wrapped line straddling a page's end.
QStringList manyLines() {
  QStringList lines;
  for (int i = 0; i < 400; ++i) {
    if (i % 7 == 3)
      lines << QStringLiteral("  Ligne N°: %1, \tN° SS: 1, \tNom : A B\r  Erreur : court").arg(i);
    else if (i % 5 == 0)
      lines << QStringLiteral("mot%1 ").arg(i).repeated(30);
    else
      lines << QStringLiteral("ligne %1").arg(i);
  }
  return lines;
}

TEST(LinePages, PagesMadeOneAtATimeAreTheLinePrintersPages) {
  const QStringList lines = manyLines();
  pp::LinePrinter printer;
  printer.setContinuationIndent(15);
  for (const QString& l : lines) printer.printLine(l);
  const pp::Document whole = printer.endDoc();

  pp::LinePages pages(pp::LinePrinter::defaultSetup(), printer.font(), 15, [&](qint64& position, QString& line) {
    if (position >= lines.size()) return false;
    line = lines[position++];
    return true;
  });
  ASSERT_GT(whole.pages.size(), 3u);
  ASSERT_EQ(pages.pageCount(), qint64(whole.pages.size()));
  // Made in any order, each page is the same.
  pp::Page page;
  for (qint64 i = pages.pageCount() - 1; i >= 0; --i) {
    pages.makePage(i, page);
    ASSERT_EQ(page.items.size(), whole.pages[size_t(i)].items.size()) << i;
    for (size_t k = 0; k < page.items.size(); ++k) {
      const auto& a = std::get<pp::Text>(page.items[k]);
      const auto& b = std::get<pp::Text>(whole.pages[size_t(i)].items[k]);
      EXPECT_EQ(a.text, b.text) << i << " " << k;
      EXPECT_EQ(a.y, b.y) << i << " " << k;
      EXPECT_EQ(a.x, b.x) << i << " " << k;
    }
  }
}

TEST(LinePages, ATooLongDocumentOpensNoPreviewAndSaysWhy) {
  qint64 count = (pp::kPreviewPageLimit + 1) * 60;
  pp::LinePages pages(pp::LinePrinter::defaultSetup(), pp::Font{QStringLiteral("Courier New"), 12}, 0,
                      [&](qint64& position, QString& line) {
                        if (position >= count) return false;
                        line = QString::number(position++);
                        return true;
                      });
  ASSERT_GT(pages.pageCount(), pp::kPreviewPageLimit);
  QString said;
  EXPECT_EQ(pp::openPreview(pages, nullptr, [&](const QString& e) { said = e; }), nullptr);
  EXPECT_EQ(said, QStringLiteral("L'aperçu ne peut pas montrer un document de %1 pages (%2 au plus) : imprimez-le ou "
                                 "enregistrez-le en PDF.")
                      .arg(pages.pageCount())
                      .arg(pp::kPreviewPageLimit));
}

}  // namespace
