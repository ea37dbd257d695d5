#include "platform/ui_service.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "platform/busy_pointer.h"
#include "platform/engine_error.h"
#include "platform/form.h"
#include "platform/qt_callback.h"
#include "platform/text_file.h"

namespace platform {

namespace {
UiService* installed = nullptr;

QtUiService& qtService() {
  static QtUiService service;
  return service;
}

// CR LF and lone CR written by the old texts become Qt line breaks.
QString shownText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// A box or a dialog stands above the dialog the clerk is answering, else
// above the window in use.
QWidget* activeParent() {
  if (QWidget* dialogue = QApplication::activeModalWidget()) return dialogue;
  return QApplication::activeWindow();
}

QString& dossierDialogues() {
  static QString dossier;
  return dossier;
}

QString depart(const FileRequest& r) {
  if (r.directory.isEmpty()) return r.fileName;
  if (r.fileName.isEmpty()) return r.directory;
  return r.directory + QLatin1Char('/') + r.fileName;
}
}  // namespace

QString defaultDialogFolder() { return dossierDialogues(); }

QString trimmedSaveName(const QString& name) {
  qsizetype n = name.size();
  while (n > 0 && (name[n - 1] == u'.' || name[n - 1] == u' ')) --n;
  return n == 0 ? name : name.left(n);
}

QString withDefaultSuffix(const QString& path, const QString& suffix) {
  if (suffix.isEmpty() || path.isEmpty()) return path;
  const QFileInfo info(path);
  if (info.fileName().isEmpty()) return path;
  const QString nom = trimmedSaveName(info.fileName());
  const QString chemin = path.left(path.size() - info.fileName().size()) + nom;
  if (!QFileInfo(nom).suffix().isEmpty()) return chemin;
  return chemin + QLatin1Char('.') + suffix;
}
void setDefaultDialogFolder(const QString& folder) { dossierDialogues() = folder; }

int titleBarWidth(const QString& title) {
  // The window manager's title font is bold and may be larger than ours.
  QFont police = QApplication::font();
  police.setBold(true);
  police.setPointSizeF(police.pointSizeF() * 1.15);
  // Its icon, three buttons and the margins.
  constexpr int kCadre = 140;
  return QFontMetrics(police).horizontalAdvance(title) + kCadre;
}

namespace {
// What every caller reaches: the installed service, the busy pointer taken
// off around what the clerk must answer. A box or a dialog runs events of its
// own, no part of the work that opened it: a callback of ours failing there
// is told, not kept for that work.
class ServiceGarde : public UiService {
 public:
  Answer message(const MessageRequest& r) override {
    BusyPointerOff p;
    QtCall propre(QtCall::Report);
    return cible().message(r);
  }
  std::optional<QString> openFile(const FileRequest& r) override {
    BusyPointerOff p;
    QtCall propre(QtCall::Report);
    return cible().openFile(r);
  }
  std::optional<QString> saveFile(const FileRequest& r) override {
    BusyPointerOff p;
    QtCall propre(QtCall::Report);
    return cible().saveFile(r);
  }
  std::optional<PrintChoice> printDialog(const PrintRequest& r) override {
    BusyPointerOff p;
    QtCall propre(QtCall::Report);
    return cible().printDialog(r);
  }
  void showModal(QWidget* window) override {
    // What could not be read is not shown: one box, and the window goes.
    if (auto* form = qobject_cast<Form*>(window); form && form->refuseShow()) return;
    BusyPointerOff p;
    QtCall propre(QtCall::Report);
    cible().showModal(window);
  }
  std::unique_ptr<ProgressDisplay> progress(const ProgressRequest& r) override { return cible().progress(r); }
  QDate today() override { return cible().today(); }
  void endProgram() override { cible().endProgram(); }
  bool programEnded() const override { return cible().programEnded(); }

 private:
  static UiService& cible() { return installed ? *installed : qtService(); }
};

// A progress that shows nothing and is never stopped.
class SansProgression : public ProgressDisplay {
 public:
  void show(const QString&, qint64, qint64) override {}
  bool stopAsked() override { return false; }
};

// Qt's progress window, stopped by Escape as by "Annuler" and by closing it.
// Escape is taken here, before any shortcut: Qt's own shortcut for it is
// made again when the window's button is replaced, and two shortcuts on one
// key do nothing.
class FenetreProgression : public QProgressDialog {
 public:
  using QProgressDialog::QProgressDialog;

 protected:
  bool event(QEvent* e) override {
    return runCallback(bool(), [&]() -> bool {
      if (e->type() == QEvent::ShortcutOverride && echap(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
      }
      return QProgressDialog::event(e);
    });
  }
  void keyPressEvent(QKeyEvent* e) override {
    runCallback([&] {
      if (!echap(e)) return QProgressDialog::keyPressEvent(e);
      e->accept();
      emit canceled();
    });
  }

 private:
  static bool echap(const QKeyEvent* e) { return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier; }
};

// Qt's progress window, opened once the work has lasted a moment. It is
// updated, and the program's events run, at most every 100 ms: until it
// shows, only what repaints the windows; then everything, the window being
// modal and taking the keyboard.
class ProgressionQt : public ProgressDisplay {
 public:
  explicit ProgressionQt(ProgressRequest r) : demande_(std::move(r)) { debut_.start(); }
  // The window may already be gone with the window it was opened over.
  ~ProgressionQt() override {
    pointeur_.reset();
    delete fenetre_.data();
  }
  ProgressionQt(const ProgressionQt&) = delete;
  ProgressionQt& operator=(const ProgressionQt&) = delete;

  void show(const QString& texte, qint64 fait, qint64 total) override {
    if (!texte.isEmpty()) texte_ = texte;
    if (depuis_.isValid() && depuis_.elapsed() < kIntervalle) return;
    depuis_.start();
    if (!fenetre_ && debut_.elapsed() >= kAttente) ouvrir();
    if (fenetre_) {
      // The bar counts in ten-thousandths: any total fits.
      fenetre_->setMaximum(total > 0 ? kEchelle : 0);
      fenetre_->setValue(total > 0 ? int(std::min<qint64>(kEchelle, fait * kEchelle / total)) : 0);
      fenetre_->setLabelText(texte_.isEmpty() ? demande_.text : texte_);
      BusyPointer::refresh();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } else {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
  }
  bool stopAsked() override { return arrete_; }
  void flush() override {
    if (fenetre_) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

 private:
  static constexpr int kIntervalle = 100;
  static constexpr int kAttente = 400;
  static constexpr int kEchelle = 10000;

  void ouvrir() {
    fenetre_ = new FenetreProgression(activeParent());
    fenetre_->setObjectName(QStringLiteral("Progression"));
    fenetre_->setWindowTitle(demande_.title);
    fenetre_->setWindowModality(Qt::ApplicationModal);
    fenetre_->setAutoClose(false);
    fenetre_->setAutoReset(false);
    fenetre_->setMinimumDuration(0);
    fenetre_->setMinimumWidth(titleBarWidth(demande_.title) + 120);
    auto* annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("CmdAnnuler"));
    fenetre_->setCancelButton(annuler);
    fenetre_->setLabelText(texte_.isEmpty() ? demande_.text : texte_);
    QObject::connect(fenetre_.data(), &QProgressDialog::canceled, fenetre_.data(),
                     callback([this] { arrete_ = true; }));
    // A pointer that shows the clerk may press "Annuler"; the busy one stays
    // over the other windows.
    fenetre_->setCursor(Qt::ArrowCursor);
    fenetre_->show();
    fenetre_->activateWindow();
    pointeur_.emplace(fenetre_.data());
  }

  ProgressRequest demande_;
  QString texte_;
  QElapsedTimer debut_, depuis_;
  QPointer<QProgressDialog> fenetre_;
  std::optional<BusyPointerExcept> pointeur_;
  bool arrete_ = false;
};
}  // namespace

std::unique_ptr<ProgressDisplay> UiService::progress(const ProgressRequest&) {
  return std::make_unique<SansProgression>();
}

std::unique_ptr<ProgressDisplay> QtUiService::progress(const ProgressRequest& r) {
  return std::make_unique<ProgressionQt>(r);
}

UiService& UiService::instance() {
  static ServiceGarde garde;
  return garde;
}

void UiService::install(UiService* service) { installed = service; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
  return UiService::instance().message({text, title, icon, buttons, defaultButton});
}

Answer MsgBoxDetails(const QString& text, const QString& details, Icon icon, const QString& title) {
  MessageRequest r{text, title, icon, Buttons::Ok, 1};
  r.details = details;
  return UiService::instance().message(r);
}

std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& r, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  // A fixed box: a title and a close button, no minimise or maximise.
  box->setWindowFlags(Qt::Dialog);
  setFixedFrame(box.get());
  box->setWindowTitle(r.title);
  box->setText(shownText(r.text));
  if (!r.details.isEmpty()) box->setDetailedText(shownText(r.details));
  switch (r.icon) {
    case Icon::None:
      box->setIcon(QMessageBox::NoIcon);
      break;
    case Icon::Information:
      box->setIcon(QMessageBox::Information);
      break;
    case Icon::Warning:
      box->setIcon(QMessageBox::Warning);
      break;
    case Icon::Critical:
      box->setIcon(QMessageBox::Critical);
      break;
    case Icon::Question:
      box->setIcon(QMessageBox::Question);
      break;
  }
  QList<QMessageBox::StandardButton> order;
  switch (r.buttons) {
    case Buttons::Ok:
      order = {QMessageBox::Ok};
      break;
    case Buttons::OkCancel:
      order = {QMessageBox::Ok, QMessageBox::Cancel};
      break;
    case Buttons::YesNo:
      order = {QMessageBox::Yes, QMessageBox::No};
      break;
    case Buttons::YesNoCancel:
      order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
      break;
    case Buttons::RetryCancel:
      order = {QMessageBox::Retry, QMessageBox::Cancel};
      break;
  }
  for (auto b : order) box->addButton(b);
  int def = qBound(1, r.defaultButton, int(order.size())) - 1;
  box->setDefaultButton(order[def]);
  box->setEscapeButton(order.size() == 1 ? order[0] : order.last());
  // The box sizes itself on its text: a line across its layout keeps it as
  // wide as its title needs.
  if (auto* grille = qobject_cast<QGridLayout*>(box->layout()))
    grille->addItem(new QSpacerItem(titleBarWidth(r.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
  return box;
}

Answer QtUiService::message(const MessageRequest& r) {
  auto box = buildMessageBox(r, activeParent());
  box->exec();
  switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Retry:
      return Answer::Retry;
    default:
      return r.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

std::optional<QString> QtUiService::openFile(const FileRequest& r) {
  QString path = QFileDialog::getOpenFileName(activeParent(), r.title, depart(r), r.filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

namespace {

// The save dialog, which drops the trailing dots and blanks of the name typed
// before it adds its default suffix, runs the request's check on the file
// (a file that cannot be written is refused before anything is asked), then
// asks before replacing that file.
class DialogueEnregistrement : public QFileDialog {
 public:
  DialogueEnregistrement(QWidget* parent, const FileRequest& r)
      : QFileDialog(parent, r.title, r.directory, r.filter), check_(r.check), suffixe_(r.defaultSuffix) {}

  void accept() override {
    runCallback([&] {
      if (auto* nom = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QString court = trimmedSaveName(nom->text());
        if (court != nom->text()) nom->setText(court);
      }
      if (check_) {
        const QString chemin = selectedFiles().value(0);
        // A folder typed is opened by the dialog, not checked.
        if (!chemin.isEmpty() && !QFileInfo(chemin).isDir()) {
          if (!check_(withDefaultSuffix(chemin, suffixe_))) return;
        }
      }
      QFileDialog::accept();
    });
  }

 private:
  std::function<bool(const QString&)> check_;
  QString suffixe_;
};

}  // namespace

std::optional<QString> QtUiService::saveFile(const FileRequest& r) {
  DialogueEnregistrement dialog(activeParent(), r);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(r.defaultSuffix);
  if (!r.fileName.isEmpty()) dialog.selectFile(depart(r));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString path = dialog.selectedFiles().value(0);
  if (path.isEmpty()) return std::nullopt;
  // A native dialog may leave the suffix to its caller.
  return withDefaultSuffix(path, r.defaultSuffix);
}

namespace {
QString& dernierPdf() {
  static QString chemin;
  return chemin;
}

// Qt's print dialog, less what the print-outs do not honour. The dialog
// shows its widgets again as it opens and when another printer is chosen:
// they are hidden after it each time.
class DialogueImpression : public QPrintDialog {
 public:
  DialogueImpression(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
    // Its OK checks the PDF file as the print will write it, the questions
    // standing above the dialog.
    if (auto* boutons = findChild<QDialogButtonBox*>()) {
      if (QObject::disconnect(boutons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
        QObject::connect(boutons, &QDialogButtonBox::accepted, this, callback([this] {
                           if (fichierAccepte()) accept();
                         }));
    }
  }

  void setVisible(bool visible) override {
    runCallback([&] {
      QPrintDialog::setVisible(visible);
      if (visible) masquer();
    });
  }

  void masquer() {
    // The printer's properties (its paper, orientation and job options): the
    // documents set their own pages, and the print goes to a printer opened
    // afresh. The page sets, the server-side page lists and the collating:
    // the page range and the copies are drawn by the program itself.
    static const char* const nonHonores[] = {"properties",    "pageSetLabel", "pageSetCombo",     "pagesRadioButton",
                                             "pagesLineEdit", "collate",      "printCurrentPage", "printSelection"};
    for (const char* nom : nonHonores) cacher(nom);
    // Pages not known beforehand: the document prints whole.
    if (!pagesConnues) cacher("gbPrintRange");
  }

  bool pagesConnues = false;

 private:
  // A PDF file chosen: a name the system refuses is told in words, and
  // replacing a file is asked; both keep the dialog open.
  bool fichierAccepte() {
    auto* nom = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!nom || !nom->isEnabled()) return true;
    const QString chemin = withDefaultSuffix(nom->text(), QStringLiteral("pdf"));
    if (chemin.isEmpty()) return true;
    const QString refus = fileWriteCheck(chemin);
    if (!refus.isEmpty()) {
      MsgBox(refus, Buttons::Ok, Icon::Warning, windowTitle());
      return false;
    }
    if (QFileInfo::exists(chemin))
      return MsgBox(QStringLiteral("Le fichier « %1 » existe déjà.\rVoulez-vous le remplacer ?")
                        .arg(QDir::toNativeSeparators(chemin)),
                    Buttons::YesNo, Icon::Question, windowTitle(), 2) == Answer::Yes;
    return true;
  }

  void cacher(const char* nom) {
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(nom))) {
      w->setVisible(false);
      w->setEnabled(false);
    }
  }
};
}  // namespace

QString proposedPdfFile(const QString& documentName) {
  // The document's name made a file name: no folder separator, nothing a
  // file system refuses.
  QString nom;
  for (const QChar c : documentName.simplified())
    nom += c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'_') : c;
  nom = nom.trimmed();
  while (nom.startsWith(u'.')) nom.remove(0, 1);
  if (nom.isEmpty()) nom = QStringLiteral("impression");
  // The folder last used for a PDF file, else the dialogs' folder.
  QString dossier = dernierPdf().isEmpty() ? QString() : QFileInfo(dernierPdf()).absolutePath();
  if (dossier.isEmpty() || !QDir(dossier).exists())
    dossier = defaultDialogFolder().isEmpty() || !QDir(defaultDialogFolder()).exists() ? QDir::homePath()
                                                                                       : defaultDialogFolder();
  return QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
}

void rememberPdfFile(const QString& path) { dernierPdf() = path; }

std::unique_ptr<QPrintDialog> buildPrintDialog(QPrinter& printer, const PrintRequest& r, QWidget* parent) {
  printer.setCopyCount(std::max(1, r.copies));
  printer.setDocName(r.documentName);
  // The dialog proposes the printer's own output file; naming one makes the
  // output a PDF file, which goes back to the printer when there is one.
  printer.setOutputFileName(proposedPdfFile(r.documentName));
  printer.setOutputFormat(QPrinter::NativeFormat);
  auto dialog = std::make_unique<DialogueImpression>(&printer, parent);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
  if (r.pageCount > 0) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog->setMinMax(1, int(std::min<qint64>(r.pageCount, std::numeric_limits<int>::max())));
  }
  dialog->setOptions(options);
  auto* brut = dialog.get();
  brut->pagesConnues = r.pageCount > 0;
  if (auto* imprimantes = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
    QObject::connect(imprimantes, &QComboBox::currentIndexChanged, brut, callback([brut] { brut->masquer(); }));
  brut->masquer();
  return dialog;
}

PrintChoice printChoiceOf(const QPrinter& printer) {
  PrintChoice choice;
  if (printer.outputFormat() == QPrinter::PdfFormat)
    choice.pdfFile = printer.outputFileName();
  else
    choice.printer = printer.printerName();
  choice.copies = printer.copyCount();
  if (printer.printRange() == QPrinter::PageRange) choice.pages = printer.pageRanges();
  choice.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
  choice.grayscale = printer.colorMode() == QPrinter::GrayScale;
  choice.duplex = int(printer.duplex());
  return choice;
}

std::optional<PrintChoice> QtUiService::printDialog(const PrintRequest& r) {
  QPrinter printer;
  const std::unique_ptr<QPrintDialog> dialog = buildPrintDialog(printer, r, activeParent());
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  PrintChoice choice = printChoiceOf(printer);
  // A file typed without an extension is a PDF file all the same.
  choice.pdfFile = withDefaultSuffix(choice.pdfFile, QStringLiteral("pdf"));
  if (!choice.pdfFile.isEmpty()) rememberPdfFile(choice.pdfFile);
  return choice;
}

Icon failureIcon(const QString& text) { return byAnotherCopy(text) ? Icon::Warning : Icon::None; }

void QtUiService::showModal(QWidget* window) {
  QPointer<QWidget> guard(window);
  window->setWindowModality(Qt::ApplicationModal);
  if (!window->isWindow()) window->setWindowFlag(Qt::Dialog, true);
  window->show();
  // Runs events until the window is closed (a form: until it is unloaded).
  QEventLoop loop;
  while (guard && guard->isVisible()) {
    if (auto* form = qobject_cast<Form*>(guard.data()); form && form->isUnloaded()) break;
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
}

QDate QtUiService::today() { return QDate::currentDate(); }

void QtUiService::endProgram() {
  ended_ = true;
  QCoreApplication::exit(0);
}

}  // namespace platform
