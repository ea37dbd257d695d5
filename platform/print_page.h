#pragma once
// A page model for print-outs: pages of text runs, lines, rectangles and
// pictures placed in twips (1440 an inch) from the top left corner of the
// page's printable area (inside the margins). Reports and the line printer
// build a Document; tests read the model, and rendering draws it with
// QPainter on a printer, into a PDF file or in a preview window.
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

class QPrinter;
class QWidget;
class QPrintPreviewDialog;

namespace platform {
struct FileRequest;
struct PrintChoice;
}  // namespace platform

namespace platform::print {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;

struct Font {
  QString family = QStringLiteral("Arial");
  double pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

enum class Align { Left, Center, Right };

// A text run. Its box starts at (x, y). With a width the text is aligned
// within it; without one, x is the left edge, the centre or the right edge
// for Left, Center, Right. With a height too, the text wraps at word
// boundaries inside the box and is cut at its bottom.
struct Text {
  int x = 0;
  int y = 0;
  QString text;
  Font font;
  Align align = Align::Left;
  int width = 0;
  int height = 0;
};

struct Line {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int thickness = 15;  // one pixel at 96 dpi
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int thickness = 15;
};

struct Picture {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  QImage image;
};

using Item = std::variant<Text, Line, Rect, Picture>;

struct Page {
  std::vector<Item> items;

  template <typename T>
  void add(T item) {
    items.emplace_back(std::in_place_type<T>, std::move(item));
  }
  // The texts of the page in the order they were added.
  QStringList texts() const;
};

struct Document {
  QString title;  // the job's name and the preview's caption
  QPageSize pageSize = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  // Margins in twips: the items' origin is the top left margin corner.
  int marginLeft = 1440;
  int marginTop = 1440;
  int marginRight = 1440;
  int marginBottom = 1440;
  std::vector<Page> pages;

  Page& newPage() {
    pages.emplace_back();
    return pages.back();
  }
  // Size of the area inside the margins, in twips, with the orientation.
  int printableWidth() const;
  int printableHeight() const;
  // Every text of every page, page after page.
  QStringList texts() const;
};

// A document whose pages are made when they are drawn, one at a time: a
// print-out of any length holds one page in memory, and any page can be made
// alone, so that a page range or the reverse order costs no more.
class PageSource {
 public:
  virtual ~PageSource() = default;
  // Page size, orientation, margins and title (its pages are not used).
  virtual const Document& setup() const = 0;
  virtual qint64 pageCount() = 0;
  // The number of pages when there are at most `limit`, else limit + 1: a
  // source that lays its pages out as it counts them goes no further.
  virtual qint64 pageCountUpTo(qint64 limit) { return std::min(pageCount(), limit + 1); }
  // Page `index` (from 0) into *page, emptied first.
  virtual void makePage(qint64 index, Page& page) = 0;
};

// The pages of a document already made.
class DocumentPages : public PageSource {
 public:
  explicit DocumentPages(const Document& document) : document_(document) {}
  const Document& setup() const override { return document_; }
  qint64 pageCount() override { return qint64(document_.pages.size()); }
  void makePage(qint64 index, Page& page) override { page = document_.pages[size_t(index)]; }

 private:
  const Document& document_;
};

// Which pages a print draws and in what order: the pages of the ranges
// (numbered from 1; empty: every page), first to last or last to first.
struct PageSelection {
  QPageRanges pages;
  bool reverse = false;
};
// The pages drawn, in the order they are drawn (numbered from 0), for a
// document of `count` pages.
std::vector<qint64> selectedPages(const PageSelection& selection, qint64 count);

// The preview shows at most this many pages: its pages are all kept in memory.
constexpr qint64 kPreviewPageLimit = 2000;

// Every print below draws each page as a step of the long work running
// (platform/long_work.h): a stop there discards the printer's job or the
// PDF file's temporary file, then goes on up as WorkStopped.
//
// Draws the document, `copies` times one after the other, on a printer that
// the caller has set up (output format, file name, printer name); the page
// size, orientation and job name come from the document. Copies the printer
// itself was asked for are drawn too, in the same job, so that every output
// gets them whatever its driver does. false and *error (French) when the
// printer cannot be started.
bool render(const Document& document, QPrinter& printer, int copies = 1, QString* error = nullptr);
bool render(PageSource& source, QPrinter& printer, int copies, const PageSelection& selection,
            QString* error = nullptr);
// The same into a PDF file: written beside it under a temporary name, which
// the file takes only when whole; when it cannot be written whole, *error
// names the file and the reason (disc full, no right to write ...), and
// neither a part of it nor a temporary file is left: an older file of that
// name stays as it was.
bool writePdf(const Document& document, const QString& path, int copies = 1, QString* error = nullptr);
bool writePdf(PageSource& source, const QString& path, int copies, QString* error = nullptr);
// The same on what the print dialog chose: its PDF file, or its printer (the
// system's default when it names none), with its copies. The French *error
// names the file or the printer that failed. Only the pages the dialog
// chose are drawn, in the order it chose.
bool print(const Document& document, const PrintChoice& choice, QString* error = nullptr);
bool print(PageSource& source, const PrintChoice& choice, QString* error = nullptr);
// How a print command tells the clerk what became of a print, one box
// each: `failed` gets the French message (naming the file or the printer
// and the cause), `stopped` follows the clerk's "Annuler". A print dialog
// cancelled says nothing.
struct PrintAnnouncer {
  std::function<void(const QString& error)> failed;
  std::function<void()> stopped;
};

// The print command, the one way to a printer or a PDF file from a print
// dialog: the pages are counted (a long work titled `workTitle`), the print
// dialog of the UI service opens, a PDF file chosen there is checked before
// anything more is made for it, then the pages are drawn (a long work) as
// print() does. When the dialog chose several copies and no page range,
// `withCopies`, when given, makes the document that holds those copies
// itself (it is then printed once). true when the print was handed over
// whole; a failure or a stop is told once through `announce`.
bool printThroughDialog(PageSource& source, const QString& workTitle, const PrintAnnouncer& announce,
                        const std::function<std::unique_ptr<PageSource>(int copies)>& withCopies = {});
// The same into a PDF file chosen with the save dialog of the UI service
// (`request`; its default suffix is "pdf"): a file that cannot be written
// is refused in the dialog (announce.failed), before the dialog asks to
// replace it; then one copy is written as writePdf() does.
bool saveAsPdf(PageSource& source, const FileRequest& request, const QString& workTitle,
               const PrintAnnouncer& announce);

// Opens a preview window of the document, shown without waiting, which
// deletes itself when closed. Its printer icon is the print command above
// (on the pages shown; the preview closes once they are printed); the page
// set-up and the orientation are the document's own and are not offered.
// A page the preview cannot draw is told through announce.failed once Qt
// has drawn the preview. A stop or a failure while Qt has the preview draw
// its pages (from its show, inside a long work) ends the drawing there:
// the preview closes, never inside its own drawing, and the stop or the
// failure goes on up from here once Qt has returned.
QPrintPreviewDialog* openPreview(const Document& document, QWidget* parent, PrintAnnouncer announce);
// The same for pages made on demand: they are made once for the preview,
// which keeps them, each a step of the long work running. A document of more than kPreviewPageLimit pages opens
// no preview: it is laid out no further than the page past the limit, and
// *refusal says so (French, as a preview). nullptr and *refusal when the
// preview cannot be made.
QPrintPreviewDialog* openPreview(PageSource& source, QWidget* parent, PrintAnnouncer announce,
                                 QString* refusal = nullptr);

// The physical lines of one line of the line printer (below), `cells` cells
// wide: TABs expanded, a CR or LF starting a new line, a line too long for
// the paper wrapped with `indent` blanks before its continuations.
QStringList physicalLines(const QString& text, int cells, int indent);

// A printer in character-cell text mode: each printLine() writes one line
// under the previous one in the current font, and a full page goes on to the
// next. A TAB moves to the next tab stop (every 8 cells, a cell being the
// width of a blank); a CR or LF inside a line starts a new line at the left
// edge. Nothing is cut at the paper's edge: a line longer than the page is
// wide wraps at a blank (or, for a word longer than the line, at the last
// cell) onto continuation lines that begin with the continuation indent.
// endDoc() hands the document over and starts a new one.
class LinePrinter {
 public:
  explicit LinePrinter(Document setup = defaultSetup());

  void setFontName(const QString& family) { font_.family = family; }
  void setFontSize(double points) { font_.pointSize = points; }
  const Font& font() const { return font_; }
  // Blanks at the start of the continuation lines of a wrapped line.
  void setContinuationIndent(int cells) { indent_ = std::max(0, cells); }

  void printLine(const QString& text = QString());
  void newPage();
  Document endDoc();

  const Document& document() const { return document_; }
  int currentY() const { return y_; }
  // Height of one line in the current font, in twips.
  int lineHeight() const;
  // Width of one character cell in the current font, in twips, and how many
  // cells a line of the page holds.
  int cellWidth() const;
  int cellsPerLine() const;

  // A4 portrait with half-inch margins and 12-point Courier New.
  static Document defaultSetup();

 private:
  void putLine(const QString& physicalLine);

  Document setup_;
  Document document_;
  Font font_{QStringLiteral("Courier New"), 12};
  int y_ = 0;
  int indent_ = 0;
  mutable Font cellFont_;  // the font cells_ was measured for
  mutable int cells_ = 0;
  bool pageStarted_ = false;
};

// The line printer's pages made from a stream of lines, without a forced
// page break and in one font: `next` gives the line at a position of its own
// choosing (0 is the first) and moves the position on, false after the last
// line. The lines are walked once to find where each page starts; a page
// is then made from there. That walk is a step of the long work running
// (platform/long_work.h) every few thousand lines; `positions`, when known,
// is where the positions end, so that the walk shows how far it is.
class LinePages : public PageSource {
 public:
  using NextLine = std::function<bool(qint64& position, QString& line)>;
  LinePages(Document setup, Font font, int continuationIndent, NextLine next, qint64 positions = 0);

  const Document& setup() const override { return setup_; }
  qint64 pageCount() override;
  // The walk stops at the first line of page limit + 2.
  qint64 pageCountUpTo(qint64 limit) override;
  void makePage(qint64 index, Page& page) override;
  int linesPerPage() const { return linesPerPage_; }

 private:
  struct Start {
    qint64 position;  // of the line the page starts in
    int skip;         // its physical lines on the pages before
  };
  // Finds where the pages start, all of them or at least the first
  // `pages` + 1, going on from where the last call stopped.
  void paginate(qint64 pages = std::numeric_limits<qint64>::max());

  Document setup_;
  Font font_;
  int indent_;
  NextLine next_;
  qint64 positions_ = 0;
  int cells_ = 1;
  int lineHeight_ = 1;
  int linesPerPage_ = 1;
  bool paginated_ = false;  // every page start is known
  std::vector<Start> starts_;
  struct {
    qint64 position = 0;  // of the next line to walk
    qint64 physical = 0;  // physical lines before it
    qint64 lines = 0;     // lines walked
  } walk_;
};

}  // namespace platform::print
