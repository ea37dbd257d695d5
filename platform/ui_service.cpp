#include "platform/ui_service.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "platform/form.h"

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

QWidget* activeParent() { return QApplication::activeWindow(); }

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

QString withDefaultSuffix(const QString& path, const QString& suffix) {
  if (suffix.isEmpty() || path.isEmpty()) return path;
  const QFileInfo info(path);
  if (!info.suffix().isEmpty() || info.fileName().isEmpty()) return path;
  return path + QLatin1Char('.') + suffix;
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

UiService& UiService::instance() { return installed ? *installed : qtService(); }

void UiService::install(UiService* service) { installed = service; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
  return UiService::instance().message({text, title, icon, buttons, defaultButton});
}

std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& r, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  // A fixed box: a title and a close button, no minimise or maximise.
  box->setWindowFlags(Qt::Dialog);
  setFixedFrame(box.get());
  box->setWindowTitle(r.title);
  box->setText(shownText(r.text));
  switch (r.icon) {
    case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
    case Icon::Warning: box->setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
  }
  QList<QMessageBox::StandardButton> order;
  switch (r.buttons) {
    case Buttons::Ok: order = {QMessageBox::Ok}; break;
    case Buttons::OkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case Buttons::YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
    case Buttons::YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case Buttons::RetryCancel: order = {QMessageBox::Retry, QMessageBox::Cancel}; break;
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
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return r.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

std::optional<QString> QtUiService::openFile(const FileRequest& r) {
  QString path = QFileDialog::getOpenFileName(activeParent(), r.title, depart(r), r.filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> QtUiService::saveFile(const FileRequest& r) {
  QFileDialog dialog(activeParent(), r.title, r.directory, r.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(r.defaultSuffix);
  if (!r.fileName.isEmpty()) dialog.selectFile(depart(r));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString path = dialog.selectedFiles().value(0);
  if (path.isEmpty()) return std::nullopt;
  // A native dialog may leave the suffix to its caller.
  return withDefaultSuffix(path, r.defaultSuffix);
}

std::optional<PrintChoice> QtUiService::printDialog(int copies) {
  QPrinter printer;
  printer.setCopyCount(copies);
  QPrintDialog dialog(&printer, activeParent());
  // The documents set their own pages and print whole: the dialog offers the
  // printer or a PDF file, and the copies.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintChoice choice;
  if (printer.outputFormat() == QPrinter::PdfFormat)
    choice.pdfFile = printer.outputFileName();
  else
    choice.printer = printer.printerName();
  choice.copies = printer.copyCount();
  return choice;
}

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
