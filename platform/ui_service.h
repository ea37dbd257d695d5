#pragma once
// One service through which every message box, common dialog, modal show, the
// clock and the end of the program go. The default shows real Qt dialogs;
// tests install a scripted double (tests/support/scripted_ui.h).
#include <QDate>
#include <QPageRanges>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMessageBox;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace platform {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
  QString text;  // kept as written: CR, LF or CR LF become line breaks when shown
  QString title;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  int defaultButton = 1;  // 1-based, in the order of the buttons
  // Shown on demand under the text, in a scrolled part of the box ("Détails"),
  // where the clerk can read, select and copy every line; empty: none.
  QString details = {};
};

// What the print dialog chose: a printer, or a PDF file in its place, the
// number of copies, the pages and their order, and how the printer prints.
struct PrintChoice {
  PrintChoice(QString printerName = {}, QString pdf = {}, int copyCount = 1, QPageRanges pageRanges = {},
              bool lastFirst = false)
      : printer(std::move(printerName)),
        pdfFile(std::move(pdf)),
        copies(copyCount),
        pages(std::move(pageRanges)),
        reverse(lastFirst) {}
  QString printer;  // the printer's name; empty: the system's default printer
  QString pdfFile;  // not empty: the print goes into this PDF file
  int copies = 1;
  QPageRanges pages;  // numbered from 1; empty: every page
  bool reverse = false;
  bool grayscale = false;
  int duplex = 0;  // QPrinter::DuplexMode
};

// What a print dialog is opened for: the copies it proposes, the document's
// name (its proposed PDF file is named after it) and its number of pages
// (0: unknown, no page range is offered).
struct PrintRequest {
  int copies = 1;
  QString documentName;
  qint64 pageCount = 0;
};

// A progress window: the work's title and what it does first.
struct ProgressRequest {
  QString title;
  QString text;
};

// A progress window opened by the UI service (see platform/long_work.h). It
// may wait a moment before it shows (a short work shows nothing); while it
// is up, it has the keyboard and the ordinary pointer, the program's windows
// repaint under the busy pointer and the rest of the program waits.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // How far the work is (total 0: not known) and what it does now.
  virtual void show(const QString& text, qint64 done, qint64 total) = 0;
  // The clerk pressed "Annuler" or Escape, or closed the window.
  virtual bool stopAsked() = 0;
  // Runs at once what waits (a key the clerk pressed since the last update,
  // which show() may not have run yet), before the work hands over.
  virtual void flush() {}
};

// The folder the open and save dialogs start in when a request names none
// (the installation folder, as the program's folder was the current one on
// the old platform). Empty until the program sets it.
QString defaultDialogFolder();
void setDefaultDialogFolder(const QString& folder);

struct FileRequest {
  QString title;
  QString fileName;  // proposed name (save) or initial name (open)
  QString filter;    // Qt filter text, e.g. "Fichiers texte (*.txt)"
  QString directory = defaultDialogFolder();
  // Save: the extension (without its ".") the dialog adds to a name typed
  // without one; empty adds nothing.
  QString defaultSuffix;
  // Save: run on the file chosen (as returned) before the dialog asks to
  // replace it; false keeps the dialog open, the check having told why.
  // Empty: every name is taken.
  std::function<bool(const QString& path)> check = {};
};

// A chosen path as a save dialog with this default suffix returns it: the
// file name's trailing dots and blanks dropped (as the old platform's file
// system dropped them), then the suffix added after a "." when the name has
// no extension. "X." gives "X.txt", never "X..txt". A name made only of dots
// and blanks is left as typed.
QString withDefaultSuffix(const QString& path, const QString& suffix);
// The file name typed in a save dialog without its trailing dots and blanks
// (as typed when nothing else would remain).
QString trimmedSaveName(const QString& name);

class UiService {
 public:
  virtual ~UiService() = default;

  virtual Answer message(const MessageRequest& request) = 0;
  // Open and save dialogs: the chosen path, or nothing when cancelled.
  virtual std::optional<QString> openFile(const FileRequest& request) = 0;
  virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
  // Print dialog: the printer or file chosen, the copies and the pages, or
  // nothing when cancelled.
  virtual std::optional<PrintChoice> printDialog(const PrintRequest& request) = 0;
  // Shows a window modally and returns when it is closed. A window whose
  // load failed (Form::loadStep) is not shown: its failure is told instead.
  virtual void showModal(QWidget* window) = 0;
  // A progress window for a long work (the default shows nothing and is
  // never stopped).
  virtual std::unique_ptr<ProgressDisplay> progress(const ProgressRequest& request);
  virtual QDate today() = 0;
  // Ends the program at once, as the old runtime's End did. Callers return
  // straight after calling it.
  virtual void endProgram() = 0;
  virtual bool programEnded() const = 0;

  // The installed service (the Qt one unless a test installed another),
  // seen through a guard that takes the busy pointer off while a box, a
  // dialog or a modal window is shown and puts it back after.
  static UiService& instance();
  // Installs a service; the caller keeps ownership. nullptr restores Qt's.
  static void install(UiService* service);
};

// The Qt implementation.
class QtUiService : public UiService {
 public:
  Answer message(const MessageRequest& request) override;
  std::optional<QString> openFile(const FileRequest& request) override;
  std::optional<QString> saveFile(const FileRequest& request) override;
  std::optional<PrintChoice> printDialog(const PrintRequest& request) override;
  void showModal(QWidget* window) override;
  std::unique_ptr<ProgressDisplay> progress(const ProgressRequest& request) override;
  QDate today() override;
  void endProgram() override;
  bool programEnded() const override { return ended_; }

 private:
  bool ended_ = false;
};

// The box the Qt service shows for a request: French buttons, the default
// and escape buttons, no minimise or maximise button, and wide enough for
// its whole title.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request, QWidget* parent);
// The width a window needs for its title to show whole in its title bar
// (with room for the frame's icon and buttons).
int titleBarWidth(const QString& title);

// The print dialog the Qt service shows on `printer`: it offers the printer
// or a PDF file, the copies, a page range (when the request knows the number
// of pages), the reverse order, colour and both sides; nothing the print-outs
// would not honour (the printer's own properties, page sets, collating,
// server-side page lists). Its PDF file is the last one chosen while the
// program runs, else the document's name in the dialogs' folder.
std::unique_ptr<QPrintDialog> buildPrintDialog(QPrinter& printer, const PrintRequest& request, QWidget* parent);
// What a confirmed print dialog chose on its printer.
PrintChoice printChoiceOf(const QPrinter& printer);
// The PDF file proposed for a document: its name made a file name, in the
// folder of the last PDF file chosen (else the dialogs' folder); and the
// file chosen, whose folder the next proposal takes.
QString proposedPdfFile(const QString& documentName);
void rememberPdfFile(const QString& path);

// The icon of a box that tells a failure: the warning icon when another copy
// of the program is the cause (it holds the file under a lock, it changed or
// deleted the row meanwhile), wherever the box is shown; none otherwise.
Icon failureIcon(const QString& text);

// Shorthands.
Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton = 1);
// An OK box whose details part holds `details`.
Answer MsgBoxDetails(const QString& text, const QString& details, Icon icon, const QString& title);
inline UiService& ui() { return UiService::instance(); }

}  // namespace platform
