#include "platform/print_page.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/long_work.h"
#include "platform/qt_callback.h"
#include "platform/text_file.h"
#include "platform/ui_service.h"

namespace platform::print {

namespace {

QFont toQFont(const Font& f) {
  QFont font(f.family);
  // Where the family is missing, fall back on a font of the same kind: the
  // line printer's columns need a fixed pitch.
  if (f.family.contains(QStringLiteral("Courier"), Qt::CaseInsensitive))
    font.setStyleHint(QFont::TypeWriter);
  else
    font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(f.pointSize > 0 ? f.pointSize : 10);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  return font;
}

// Draws pages onto a painter already begun on the printer, twips turned into
// device units.
class PagePainter {
 public:
  PagePainter(QPainter& painter, const Document& document, double dotsPerInch, bool grayscale = false)
      : painter_(painter), document_(document), scale_(dotsPerInch / kTwipsPerInch), grayscale_(grayscale) {}

  void draw(const Page& page) {
    for (const Item& item : page.items) std::visit([this](const auto& i) { drawItem(i); }, item);
  }

 private:
  double x(int twips) const { return (document_.marginLeft + twips) * scale_; }
  double y(int twips) const { return (document_.marginTop + twips) * scale_; }
  double len(int twips) const { return twips * scale_; }
  QPen pen(int thickness) const {
    QPen p(Qt::black);
    p.setWidthF(std::max(1.0, len(thickness)));
    return p;
  }

  static bool sameFont(const Font& a, const Font& b) {
    return a.family == b.family && a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
  }

  void drawItem(const Text& t) {
    // A page of the line printer is all in one font: it is set once.
    if (!fontSet_ || !sameFont(font_, t.font)) {
      painter_.setFont(toQFont(t.font));
      font_ = t.font;
      fontSet_ = true;
    }
    painter_.setPen(Qt::black);
    // Without a width or height the box is made wide and tall enough for
    // the text to stand at x as its alignment says.
    const double wide = len(4 * kTwipsPerInch * 10);
    const double height = t.height > 0 ? len(t.height) : wide;
    QRectF box;
    if (t.width > 0)
      box = QRectF(x(t.x), y(t.y), len(t.width), height);
    else if (t.align == Align::Left)
      box = QRectF(x(t.x), y(t.y), wide, height);
    else if (t.align == Align::Right)
      box = QRectF(x(t.x) - wide, y(t.y), wide, height);
    else
      box = QRectF(x(t.x) - wide / 2, y(t.y), wide, height);
    int flags = Qt::AlignTop;
    flags |= t.align == Align::Left ? Qt::AlignLeft : t.align == Align::Right ? Qt::AlignRight : Qt::AlignHCenter;
    if (t.width > 0 && t.height > 0) {
      flags |= Qt::TextWordWrap;
      painter_.save();
      painter_.setClipRect(box);
      painter_.drawText(box, flags, t.text);
      painter_.restore();
    } else {
      painter_.drawText(box, flags | Qt::TextDontClip, t.text);
    }
  }

  void drawItem(const Line& l) {
    painter_.setPen(pen(l.thickness));
    painter_.drawLine(QPointF(x(l.x1), y(l.y1)), QPointF(x(l.x2), y(l.y2)));
  }

  void drawItem(const Rect& r) {
    painter_.setPen(pen(r.thickness));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(x(r.x), y(r.y), len(r.width), len(r.height)));
  }

  void drawItem(const Picture& p) {
    if (p.image.isNull()) return;
    const QRectF box(x(p.x), y(p.y), len(p.width), len(p.height));
    if (grayscale_)
      painter_.drawImage(box, p.image.convertToFormat(QImage::Format_Grayscale8));
    else
      painter_.drawImage(box, p.image);
  }

  QPainter& painter_;
  const Document& document_;
  double scale_;
  bool grayscale_ = false;
  Font font_;
  bool fontSet_ = false;
};

QPageLayout layoutOf(const Document& document) {
  // The margins are the document's own business: the page is drawn whole.
  return QPageLayout(document.pageSize, document.orientation, QMarginsF(0, 0, 0, 0));
}

// What a print says when its output fails, naming that output.
struct Echecs {
  QString demarrage;  // the output cannot be started
  QString page;       // %1: the page it did not take
  QString fin;        // the end of the document was refused
};

Echecs echecsGeneraux() {
  return {QStringLiteral("Impossible de démarrer l'impression."),
          QStringLiteral("L'impression s'est arrêtée à la page %1."),
          QStringLiteral("L'impression n'a pas pu être terminée.")};
}

Echecs echecsImprimante(const QString& nom) {
  return {QStringLiteral("L'imprimante « %1 » ne répond pas.").arg(nom),
          QStringLiteral("L'imprimante « %1 » n'a pas accepté la page %2.").arg(nom, QStringLiteral("%1")),
          QStringLiteral("L'imprimante « %1 » n'a pas pu terminer l'impression.").arg(nom)};
}

Echecs echecsFichier(const QString& path) {
  const QString nom = QDir::toNativeSeparators(path);
  return {QStringLiteral("Le fichier « %1 » ne peut pas être créé.").arg(nom),
          QStringLiteral("Le fichier « %1 » n'a pas pu recevoir la page %2.").arg(nom, QStringLiteral("%1")),
          QStringLiteral("Le fichier « %1 » n'a pas pu être terminé.").arg(nom)};
}

// Paints `copies` copies of the chosen pages on a device whose layout is
// already set, one page made at a time, each page a step of the long work
// running (a stop asked there abandons the output, then goes on up as
// WorkStopped). `failed` tells that the output can take no more: the print
// ends there. Memory running out ends the print with a French message; the
// program goes on.
bool paint(PageSource& source, QPagedPaintDevice& device, double dotsPerInch, int copies,
           const PageSelection& selection, QString* error, const Echecs& echecs, bool grayscale,
           const std::function<void()>& abandon, const std::function<bool()>& failed = {}) {
  const int total = std::max(1, copies);
  QPainter painter;
  try {
    const std::vector<qint64> order = selectedPages(selection, source.pageCount());
    if (!painter.begin(&device)) {
      if (error) *error = echecs.demarrage;
      return false;
    }
    PagePainter pages(painter, source.setup(), dotsPerInch, grayscale);
    Page page;
    bool first = true;
    const qint64 count = qint64(order.size()) * total;
    qint64 done = 0;
    for (int copy = 0; copy < total; ++copy) {
      for (const qint64 index : order) {
        workStep(done, count, QStringLiteral("Impression de la page %1 sur %2").arg(done + 1).arg(count));
        if (!first && !device.newPage()) {
          if (error) *error = echecs.page.arg(index + 1);
          // Nothing of an unfinished document is handed over.
          if (abandon) abandon();
          painter.end();
          return false;
        }
        first = false;
        source.makePage(index, page);
        pages.draw(page);
        ++done;
        if (failed && failed()) {
          painter.end();
          if (error) error->clear();
          return false;
        }
      }
    }
  } catch (const WorkStopped&) {
    if (abandon) abandon();
    if (painter.isActive()) painter.end();
    throw;
  } catch (const std::bad_alloc&) {
    if (abandon) abandon();
    if (painter.isActive()) painter.end();
    if (error) *error = QStringLiteral("La mémoire ne suffit pas pour imprimer ce document.");
    return false;
  }
  if (!painter.end()) {
    if (error) *error = echecs.fin;
    return false;
  }
  if (error) error->clear();
  return true;
}

// The same on a printer: the copies it was asked for (a preview's print
// dialog) are painted here as well, as some drivers and the PDF output
// would print them once; a stop discards the job.
bool paint(PageSource& source, QPrinter& printer, int copies, const PageSelection& selection, QString* error,
           const Echecs& echecs = echecsGeneraux()) {
  const int total = std::max(1, copies) * std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  printer.setFullPage(true);
  return paint(source, printer, printer.resolution(), total, selection, error, echecs,
               printer.colorMode() == QPrinter::GrayScale, [&printer] { printer.abort(); });
}

// The same on a preview's printer, which keeps the pages it was given: a
// stop ends the drawing there, the preview's pages kept for the preview
// (aborting it would delete them under the preview, then again with it).
bool paintPreview(PageSource& source, QPrinter& printer, QString* error) {
  printer.setFullPage(true);
  return paint(source, printer, printer.resolution(), 1, {}, error, echecsGeneraux(),
               printer.colorMode() == QPrinter::GrayScale, {});
}

// A PDF file being written: its bytes go into a temporary file beside it
// (written unbuffered, so that a disc that takes no more is seen at once),
// which takes its name only when whole. The first write that fails keeps
// the system's reason and refuses every write after it.
class SortiePdf : public QIODevice {
 public:
  explicit SortiePdf(const QString& path) : fichier_(path) {}
  bool ouvrir() {
    errno = 0;
    if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      raison_ = errno ? errno : EACCES;
      return false;
    }
    return open(QIODevice::WriteOnly);
  }
  bool echec() const { return raison_ != 0 || abandonne_; }
  int raison() const { return raison_; }
  // The temporary file goes; the target is not touched.
  void abandonner() {
    abandonne_ = true;
    fichier_.cancelWriting();
  }
  // The whole file takes its name; false (and raison()) when it cannot.
  bool valider() {
    if (echec()) {
      fichier_.cancelWriting();
      return false;
    }
    errno = 0;
    if (!fichier_.commit()) {
      raison_ = errno ? errno : EIO;
      return false;
    }
    return true;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    return runCallback(-1, [&]() -> qint64 {
      if (echec()) return -1;
      errno = 0;
      if (fichier_.write(data, size) != size) {
        // A short write with no error is a disc that took no more.
        raison_ = errno ? errno : ENOSPC;
        return -1;
      }
      return size;
    });
  }

 private:
  QSaveFile fichier_;
  int raison_ = 0;
  bool abandonne_ = false;
};

}  // namespace

QStringList Page::texts() const {
  QStringList out;
  for (const Item& item : items)
    if (const auto* t = std::get_if<Text>(&item)) out << t->text;
  return out;
}

namespace {
// The page's width and height in twips, from the size it is defined in.
QSize pageTwips(const QPageSize& size, QPageLayout::Orientation orientation) {
  QSizeF twips;
  if (size.definitionUnits() == QPageSize::Millimeter)
    twips = size.definitionSize() * (kTwipsPerInch / 25.4);
  else if (size.definitionUnits() == QPageSize::Inch)
    twips = size.definitionSize() * kTwipsPerInch;
  else
    twips = size.size(QPageSize::Point) * kTwipsPerPoint;
  const QSize whole(int(std::lround(twips.width())), int(std::lround(twips.height())));
  return orientation == QPageLayout::Landscape ? whole.transposed() : whole;
}
}  // namespace

int Document::printableWidth() const { return pageTwips(pageSize, orientation).width() - marginLeft - marginRight; }

int Document::printableHeight() const { return pageTwips(pageSize, orientation).height() - marginTop - marginBottom; }

QStringList Document::texts() const {
  QStringList out;
  for (const Page& page : pages) out << page.texts();
  return out;
}

std::vector<qint64> selectedPages(const PageSelection& selection, qint64 count) {
  std::vector<qint64> order;
  if (selection.pages.isEmpty()) {
    order.reserve(size_t(std::max<qint64>(0, count)));
    for (qint64 i = 0; i < count; ++i) order.push_back(i);
  } else {
    // The ranges are kept sorted and merged: each page comes once.
    for (const QPageRanges::Range& r : selection.pages.toRangeList())
      for (qint64 p = std::max(1, r.from); p <= std::min<qint64>(r.to, count); ++p) order.push_back(p - 1);
  }
  if (selection.reverse) std::reverse(order.begin(), order.end());
  return order;
}

namespace {
bool renderOn(PageSource& source, QPrinter& printer, int copies, const PageSelection& selection, QString* error,
              const Echecs& echecs) {
  printer.setPageLayout(layoutOf(source.setup()));
  if (!source.setup().title.isEmpty()) printer.setDocName(source.setup().title);
  return paint(source, printer, copies, selection, error, echecs);
}

bool pdfOn(PageSource& source, const QString& path, int copies, const PageSelection& selection, bool grayscale,
           QString* error) {
  constexpr int kResolution = 1200;
  SortiePdf sortie(path);
  if (!sortie.ouvrir()) {
    if (error) *error = fileWriteError(path, sortie.raison());
    return false;
  }
  QPdfWriter writer(&sortie);
  writer.setResolution(kResolution);
  writer.setPageLayout(layoutOf(source.setup()));
  if (!source.setup().title.isEmpty()) {
    writer.setCreator(source.setup().title);
    writer.setTitle(source.setup().title);
  }
  QString raison;
  const bool ecrit = paint(
      source, writer, kResolution, copies, selection, &raison, echecsFichier(path), grayscale,
      [&sortie] { sortie.abandonner(); }, [&sortie] { return sortie.echec(); });
  if (!ecrit && !sortie.echec()) {
    // Not a write that failed (memory, a page): nothing is kept either.
    sortie.abandonner();
    if (error) *error = raison;
    return false;
  }
  if (!sortie.valider()) {
    if (error) *error = fileWriteError(path, sortie.raison());
    return false;
  }
  if (error) error->clear();
  return true;
}
}  // namespace

bool render(const Document& document, QPrinter& printer, int copies, QString* error) {
  DocumentPages pages(document);
  return render(pages, printer, copies, {}, error);
}

bool render(PageSource& source, QPrinter& printer, int copies, const PageSelection& selection, QString* error) {
  return renderOn(source, printer, copies, selection, error, echecsGeneraux());
}

bool writePdf(const Document& document, const QString& path, int copies, QString* error) {
  DocumentPages pages(document);
  return writePdf(pages, path, copies, error);
}

bool writePdf(PageSource& source, const QString& path, int copies, QString* error) {
  return pdfOn(source, path, copies, {}, false, error);
}

bool print(const Document& document, const PrintChoice& choice, QString* error) {
  DocumentPages pages(document);
  return print(pages, choice, error);
}

bool print(PageSource& source, const PrintChoice& choice, QString* error) {
  const PageSelection selection{choice.pages, choice.reverse};
  // A file typed without an extension is a PDF file all the same.
  if (!choice.pdfFile.isEmpty())
    return pdfOn(source, withDefaultSuffix(choice.pdfFile, QStringLiteral("pdf")), choice.copies, selection,
                 choice.grayscale, error);
  const QPrinterInfo info =
      choice.printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(choice.printer);
  if (info.isNull()) {
    if (error)
      *error = choice.printer.isEmpty() ? QStringLiteral("Aucune imprimante n'est installée.")
                                        : QStringLiteral("L'imprimante « %1 » est introuvable.").arg(choice.printer);
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  if (choice.grayscale) printer.setColorMode(QPrinter::GrayScale);
  printer.setDuplex(QPrinter::DuplexMode(choice.duplex));
  return renderOn(source, printer, choice.copies, selection, error, echecsImprimante(info.printerName()));
}

namespace {
// The pages' count for the print dialog, the pages drawn as they are
// counted: a long work the clerk may stop.
qint64 compterPages(PageSource& source, const QString& workTitle) {
  LongWork comptage(workTitle, QStringLiteral("Mise en pages"));
  return source.pageCount();
}

// Runs a print command's steps: a stop or memory running out is told once.
bool annoncer(const PrintAnnouncer& announce, const std::function<bool(QString&)>& steps) {
  QString error;
  try {
    if (steps(error)) return true;
  } catch (const WorkStopped&) {
    // The printer's job or the file's temporary copy was discarded.
    if (announce.stopped) announce.stopped();
    return false;
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("La mémoire ne suffit pas pour imprimer ce document.");
  }
  if (!error.isEmpty() && announce.failed) announce.failed(error);
  return false;
}
}  // namespace

bool printThroughDialog(PageSource& source, const QString& workTitle, const PrintAnnouncer& announce,
                        const std::function<std::unique_ptr<PageSource>(int copies)>& withCopies) {
  return annoncer(announce, [&](QString& error) {
    const qint64 count = compterPages(source, workTitle);
    const std::optional<PrintChoice> choice = ui().printDialog({1, source.setup().title, count});
    if (!choice || choice->copies < 1) return false;
    PrintChoice chosen = *choice;
    // A file typed without an extension is a PDF file all the same.
    if (!chosen.pdfFile.isEmpty()) {
      chosen.pdfFile = withDefaultSuffix(chosen.pdfFile, QStringLiteral("pdf"));
      error = fileWriteCheck(chosen.pdfFile);
      if (!error.isEmpty()) return false;
    }
    LongWork work(workTitle, source.setup().title);
    if (withCopies && chosen.pages.isEmpty() && chosen.copies > 1) {
      const std::unique_ptr<PageSource> copies = withCopies(chosen.copies);
      chosen.copies = 1;
      return print(*copies, chosen, &error);
    }
    return print(source, chosen, &error);
  });
}

bool saveAsPdf(PageSource& source, const FileRequest& request, const QString& workTitle,
               const PrintAnnouncer& announce) {
  // A file that cannot be written is refused in the dialog, as the print
  // dialog refuses it, before the dialog asks to replace it.
  FileRequest demande = request;
  demande.check = [&announce](const QString& path) {
    const QString refus = fileWriteCheck(path);
    if (refus.isEmpty()) return true;
    if (announce.failed) announce.failed(refus);
    return false;
  };
  return annoncer(announce, [&](QString& error) {
    const std::optional<QString> path = ui().saveFile(demande);
    if (!path) return false;
    rememberPdfFile(*path);
    // A name the system refuses is told before any page is made.
    error = fileWriteCheck(*path);
    if (!error.isEmpty()) return false;
    LongWork work(workTitle, source.setup().title);
    return writePdf(source, *path, 1, &error);
  });
}

namespace {
// The preview's own actions that reach its printer: found by the slots Qt
// connects them to, and taken from it.
QAction* prendreAction(QPrintPreviewDialog* dialog, const char* slot) {
  for (QAction* action : dialog->findChildren<QAction*>())
    if (QObject::disconnect(action, SIGNAL(triggered(bool)), dialog, slot)) return action;
  return nullptr;
}
QAction* prendreAction(QPrintPreviewWidget* widget, const char* slot) {
  for (QAction* action : widget->window()->findChildren<QAction*>())
    if (QObject::disconnect(action, SIGNAL(triggered(bool)), widget, slot)) return action;
  return nullptr;
}

// The preview of the pages it keeps.
QPrintPreviewDialog* ouvrirApercu(std::shared_ptr<const Document> pagesMontrees, QWidget* parent,
                                  PrintAnnouncer announce) {
  const Document& document = *pagesMontrees;
  auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (!document.title.isEmpty()) dialog->setWindowTitle(document.title);
  dialog->printer()->setPageLayout(layoutOf(document));
  dialog->printer()->setDocName(document.title);
  auto* vue = dialog->findChild<QPrintPreviewWidget*>();
  QAction* imprimer = prendreAction(dialog.get(), SLOT(_q_print()));
  QAction* miseEnPage = prendreAction(dialog.get(), SLOT(_q_pageSetup()));
  QAction* portrait = vue ? prendreAction(vue, SLOT(setPortraitOrientation())) : nullptr;
  QAction* paysage = vue ? prendreAction(vue, SLOT(setLandscapeOrientation())) : nullptr;
  // Without them the preview would print past the print command: none is
  // shown.
  if (!imprimer || !miseEnPage || !portrait || !paysage)
    throw std::logic_error("l'aperçu avant impression ne peut pas être relié à la commande d'impression");
  // The document's pages are drawn on their own paper: nothing to set up.
  for (QAction* a : {miseEnPage, portrait, paysage}) {
    a->setVisible(false);
    a->setEnabled(false);
  }
  imprimer->setObjectName(QStringLiteral("ApercuImprimer"));
  // Reached with the keyboard too: Qt's toolbar buttons take no focus.
  imprimer->setShortcut(QKeySequence::Print);
  imprimer->setShortcutContext(Qt::WindowShortcut);
  QPrintPreviewDialog* brut = dialog.get();
  // The pages shown are the pages printed.
  QObject::connect(imprimer, &QAction::triggered, brut, callback([brut, pagesMontrees, announce] {
                     DocumentPages pages(*pagesMontrees);
                     // Printed: the preview has done its work, and closes as it always has.
                     if (printThroughDialog(pages, QStringLiteral("Impression"), announce)) brut->close();
                   }));
  // Qt asks for the pages while it lays the preview out (from show()): a
  // stop or a failure there ends the drawing at the callback's edge, goes
  // on up once Qt has returned, and the preview closes afterwards, never
  // inside its own drawing. A page that cannot be drawn is told then too.
  QObject::connect(brut, &QPrintPreviewDialog::paintRequested, brut,
                   callback([brut, pagesMontrees, announce](QPrinter* printer) {
                     QString error;
                     try {
                       DocumentPages pages(*pagesMontrees);
                       paintPreview(pages, *printer, &error);
                     } catch (...) {
                       // A drawing that fails closes the preview, queued: never inside its drawing.
                       QMetaObject::invokeMethod(brut, &QWidget::close, Qt::QueuedConnection);
                       throw;
                     }
                     if (!error.isEmpty() && announce.failed)
                       QMetaObject::invokeMethod(QCoreApplication::instance(),
                                                 callback([failed = announce.failed, error] { failed(error); }),
                                                 Qt::QueuedConnection);
                   }));
  QtCall qt;
  dialog->show();
  // Shown: the preview owns itself from here (it goes when closed).
  dialog.release();
  try {
    qt.rethrow();
    // A stop pressed after the last page was drawn, while the progress
    // window still showed, is a stop too.
    workCheckNow();
  } catch (...) {
    // Out of sight at once; the close is queued (never inside a drawing).
    brut->hide();
    QMetaObject::invokeMethod(brut, &QWidget::close, Qt::QueuedConnection);
    throw;
  }
  return brut;
}
}  // namespace

QPrintPreviewDialog* openPreview(const Document& document, QWidget* parent, PrintAnnouncer announce) {
  return ouvrirApercu(std::make_shared<const Document>(document), parent, std::move(announce));
}

QPrintPreviewDialog* openPreview(PageSource& source, QWidget* parent, PrintAnnouncer announce, QString* refusal) {
  if (refusal) refusal->clear();
  try {
    const qint64 count = source.pageCountUpTo(kPreviewPageLimit);
    if (count > kPreviewPageLimit) {
      if (refusal)
        *refusal = QStringLiteral(
                       "L'aperçu ne peut pas montrer plus de %1 pages, et ce document en a davantage : imprimez-le ou "
                       "enregistrez-le en PDF.")
                       .arg(kPreviewPageLimit);
      return nullptr;
    }
    auto document = std::make_shared<Document>(source.setup());
    document->pages.clear();
    document->pages.resize(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
      workStep(i, count, QStringLiteral("Mise en pages : page %1 sur %2").arg(i + 1).arg(count));
      source.makePage(i, document->pages[size_t(i)]);
    }
    return ouvrirApercu(std::move(document), parent, std::move(announce));
  } catch (const std::bad_alloc&) {
    if (refusal) *refusal = QStringLiteral("La mémoire ne suffit pas pour l'aperçu de ce document.");
    return nullptr;
  }
}

// ---- LinePrinter -------------------------------------------------------------

LinePrinter::LinePrinter(Document setup) : setup_(std::move(setup)), document_(setup_) {
  setup_.pages.clear();
  document_.pages.clear();
}

Document LinePrinter::defaultSetup() {
  Document d;
  d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = kTwipsPerInch / 2;
  return d;
}

int LinePrinter::lineHeight() const { return int(std::lround(font_.pointSize * kTwipsPerPoint * 1.2)); }

int LinePrinter::cellWidth() const {
  // Courier's cells are 0.6 of the size; the font that stands in for it is
  // measured (a cell is as wide as its widest capital letter, so that a
  // proportional stand-in does not run off the page either).
  double perPoint = 0.6;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QFont f = toQFont(font_);
    f.setPixelSize(1000);
    const QFontMetricsF metrics(f);
    perPoint =
        std::max({metrics.horizontalAdvance(u' '), metrics.horizontalAdvance(u'M'), metrics.horizontalAdvance(u'W')}) /
        1000.0;
  }
  const double size = font_.pointSize > 0 ? font_.pointSize : 10;
  return std::max(1, int(std::ceil(size * kTwipsPerPoint * perPoint)));
}

int LinePrinter::cellsPerLine() const {
  if (cellFont_.family != font_.family || cellFont_.pointSize != font_.pointSize || cells_ == 0) {
    cellFont_ = font_;
    cells_ = std::max(1, document_.printableWidth() / cellWidth());
  }
  return cells_;
}

QStringList physicalLines(const QString& text, int cells, int indent) {
  cells = std::max(1, cells);
  indent = std::min(std::max(0, indent), cells / 2);
  QStringList out;
  auto wrapped = [&](const QString& line) {
    QString rest = line;
    while (rest.size() > cells) {
      // The last blank that leaves something on this line, else a hard cut.
      qsizetype lead = 0;
      while (lead < rest.size() && rest[lead] == u' ') ++lead;
      qsizetype cut = cells;
      for (qsizetype i = cells; i > lead; --i) {
        if (rest[i] == u' ') {
          cut = i;
          break;
        }
      }
      out << rest.left(cut);
      qsizetype next = cut;
      while (next < rest.size() && rest[next] == u' ') ++next;
      if (next == rest.size()) return;
      rest = QString(indent, u' ') + rest.mid(next);
    }
    out << rest;
  };
  // A CR, a LF or a CR LF inside the text starts a new line.
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      wrapped(line);
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\t') {
      line += QString(8 - line.size() % 8, u' ');
    } else {
      line += c;
    }
  }
  wrapped(line);
  return out;
}

void LinePrinter::printLine(const QString& text) {
  for (const QString& physical : physicalLines(text, cellsPerLine(), indent_)) putLine(physical);
}

void LinePrinter::putLine(const QString& physicalLine) {
  if (!pageStarted_) {
    document_.newPage();
    pageStarted_ = true;
    y_ = 0;
  } else if (y_ > 0 && y_ + lineHeight() > document_.printableHeight()) {
    document_.newPage();
    y_ = 0;
  }
  Text t;
  t.y = y_;
  t.text = physicalLine;
  t.font = font_;
  document_.pages.back().add(t);
  y_ += lineHeight();
}

void LinePrinter::newPage() {
  if (!pageStarted_) document_.newPage();  // the runtime leaves the first page blank
  document_.newPage();
  pageStarted_ = true;
  y_ = 0;
}

Document LinePrinter::endDoc() {
  Document done = std::move(document_);
  document_ = setup_;
  pageStarted_ = false;
  y_ = 0;
  return done;
}

// ---- LinePages --------------------------------------------------------------

LinePages::LinePages(Document setup, Font font, int continuationIndent, NextLine next, qint64 positions)
    : setup_(std::move(setup)),
      font_(std::move(font)),
      indent_(continuationIndent),
      next_(std::move(next)),
      positions_(positions) {
  setup_.pages.clear();
  // The same measures as the line printer's, which pages the same lines alike.
  LinePrinter measures(setup_);
  measures.setFontName(font_.family);
  measures.setFontSize(font_.pointSize);
  cells_ = measures.cellsPerLine();
  lineHeight_ = measures.lineHeight();
  linesPerPage_ = std::max(1, setup_.printableHeight() / std::max(1, lineHeight_));
}

void LinePages::paginate(qint64 pages) {
  // The walk goes on from where it stopped last.
  QString line;
  while (!paginated_ && qint64(starts_.size()) <= pages) {
    if (walk_.lines % 4096 == 0)
      workStep(walk_.position, positions_, QStringLiteral("Mise en pages : %1 pages").arg(qint64(starts_.size())));
    const qint64 at = walk_.position;
    if (!next_(walk_.position, line)) {
      paginated_ = true;
      break;
    }
    ++walk_.lines;
    const qint64 count = physicalLines(line, cells_, indent_).size();
    // Every page that starts inside this line.
    for (qint64 first = (walk_.physical + linesPerPage_ - 1) / linesPerPage_ * linesPerPage_;
         first < walk_.physical + count; first += linesPerPage_)
      starts_.push_back({at, int(first - walk_.physical)});
    walk_.physical += count;
  }
}

qint64 LinePages::pageCount() {
  paginate();
  return qint64(starts_.size());
}

qint64 LinePages::pageCountUpTo(qint64 limit) {
  paginate(limit);
  return std::min(qint64(starts_.size()), limit + 1);
}

void LinePages::makePage(qint64 index, Page& page) {
  paginate(index);
  page.items.clear();
  if (index < 0 || index >= qint64(starts_.size())) return;
  qint64 position = starts_[size_t(index)].position;
  int skip = starts_[size_t(index)].skip;
  QString line;
  int row = 0;
  while (row < linesPerPage_ && next_(position, line)) {
    const QStringList physical = physicalLines(line, cells_, indent_);
    for (qsizetype i = skip; i < physical.size() && row < linesPerPage_; ++i, ++row) {
      Text t;
      t.y = row * lineHeight_;
      t.text = physical[i];
      t.font = font_;
      page.add(t);
    }
    skip = 0;
  }
}

}  // namespace platform::print
