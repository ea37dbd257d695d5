// The print dialog offers only what the print-outs honour, and what it
// chooses is what is printed: the page range (only those pages drawn), the
// reverse order, the proposed PDF file; and the pages made one at a time
// are the pages the line printer makes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "platform/print_page.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"
#include "support/scripted_ui.h"

namespace pp = platform::print;
using platform::Answer;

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

// The dialog's OK with a PDF file: a name the system refuses is told in
// words and a file that exists is replaced only on "Oui", both asked
// through the UI service while the dialog stays open; nothing is written.
TEST(PrintDialog, ItsOkChecksThePdfFileAndAsksBeforeReplacingOne) {
  ScopedLastPdf restore;
  testing_support::ScopedUi s;
  QTemporaryDir dir;
  const QString ancien = dir.filePath(QStringLiteral("liste.pdf"));
  {
    QFile f(ancien);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancienne liste");
  }
  QPrinter printer;
  const auto dialog = platform::buildPrintDialog(printer, {1, QStringLiteral("Liste"), 3}, nullptr);
  dialog->show();
  // The PDF file in place of a printer: the last choice of the list.
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
  ASSERT_NE(printers, nullptr);
  printers->setCurrentIndex(printers->count() - 1);
  auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_TRUE(file && file->isEnabled());
  QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  ASSERT_NE(ok, nullptr);

  struct Case {
    const char* name;
    QString typed;
    std::optional<Answer> answer;
    QString said;
    bool accepted;
  };
  const QString tooLong = dir.filePath(QString(300, u'n') + QStringLiteral(".pdf"));
  const QString absent = dir.filePath(QStringLiteral("absent/liste.pdf"));
  const QString question = QStringLiteral("Le fichier « %1 » existe déjà.\rVoulez-vous le remplacer ?")
                               .arg(QDir::toNativeSeparators(ancien));
  const Case cases[] = {
      {"name too long", tooLong, {}, platform::fileWriteError(tooLong, ENAMETOOLONG), false},
      {"missing folder", absent, {}, platform::fileWriteError(absent, ENOENT), false},
      {"a file that exists, kept", ancien, Answer::No, question, false},
      {"typed without its extension, kept", dir.filePath(QStringLiteral("liste")), Answer::No, question, false},
      {"a file that exists, replaced", ancien, Answer::Yes, question, true}};
  for (const Case& c : cases) {
    s.ui.clear();
    file->setText(c.typed);
    if (c.answer) s.ui.answer(*c.answer);
    ok->click();
    ASSERT_EQ(s.ui.messages.size(), 1) << c.name;
    EXPECT_EQ(s.ui.messages[0].text, c.said) << c.name;
    EXPECT_EQ(s.ui.messages[0].buttons, c.answer ? platform::Buttons::YesNo : platform::Buttons::Ok) << c.name;
    EXPECT_EQ(s.ui.messages[0].defaultButton, c.answer ? 2 : 1) << c.name;
    EXPECT_EQ(dialog->isVisible(), !c.accepted) << c.name;
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted) << c.name;
  }
  EXPECT_EQ(platform::printChoiceOf(printer).pdfFile, ancien);
  // Checked, never written: the older file as it was, and nothing else.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.pdf")});
  QFile f(ancien);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("ancienne liste"));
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

// A document far longer than the preview holds: the preview is refused, as
// a preview, once the walk has passed the page after the limit; the lines
// beyond it are never read.
TEST(LinePages, ATooLongDocumentOpensNoPreviewAndIsLaidOutNoFurtherThanTheLimit) {
  const qint64 lines = (pp::kPreviewPageLimit + 1) * 60 * 20;
  qint64 read = 0;
  pp::LinePages pages(pp::LinePrinter::defaultSetup(), pp::Font{QStringLiteral("Courier New"), 12}, 0,
                      [&](qint64& position, QString& line) {
                        if (position >= lines) return false;
                        ++read;
                        line = QString::number(position++);
                        return true;
                      });
  QString refusal;
  int failures = 0;
  EXPECT_EQ(pp::openPreview(pages, nullptr, {[&](const QString&) { ++failures; }, {}}, &refusal), nullptr);
  EXPECT_EQ(refusal, QStringLiteral("L'aperçu ne peut pas montrer plus de %1 pages, et ce document en a davantage : "
                                    "imprimez-le ou enregistrez-le en PDF.")
                         .arg(pp::kPreviewPageLimit));
  EXPECT_FALSE(refusal.contains(QStringLiteral("impression n'a pas pu")));
  EXPECT_EQ(failures, 0);
  // One line a row: the pages laid out are the lines read over the rows of
  // a page, the page past the limit begun and no more.
  const qint64 laidOut = (read + pages.linesPerPage() - 1) / pages.linesPerPage();
  EXPECT_EQ(laidOut, pp::kPreviewPageLimit + 1) << read << " lines read";
  // The count goes on to the end when asked for, from where it stopped.
  const qint64 before = read;
  EXPECT_EQ(pages.pageCount(), (lines + pages.linesPerPage() - 1) / pages.linesPerPage());
  EXPECT_EQ(read, lines);
  EXPECT_GT(before, 0);
}

// A document within the limit is counted whole and shown.
TEST(LinePages, ADocumentWithinTheLimitIsShownWhole) {
  const qint64 lines = 5 * 60;
  pp::LinePages pages(pp::LinePrinter::defaultSetup(), pp::Font{QStringLiteral("Courier New"), 12}, 0,
                      [&](qint64& position, QString& line) {
                        if (position >= lines) return false;
                        line = QString::number(position++);
                        return true;
                      });
  QString refusal;
  QPointer<QPrintPreviewDialog> preview = pp::openPreview(pages, nullptr, {}, &refusal);
  ASSERT_TRUE(preview);
  EXPECT_TRUE(refusal.isEmpty());
  EXPECT_EQ(pages.pageCountUpTo(2), 3);
  EXPECT_EQ(pages.pageCountUpTo(pp::kPreviewPageLimit), pages.pageCount());
  preview->close();
}

}  // namespace
