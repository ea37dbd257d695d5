/*
 * Each dialog call records what it was asked in the public lists, then takes the front of its own
 * queue (answers, opened and saved paths, print choices, modal handlers), or a fixed default when
 * that queue is empty, so a test queues its replies before the code under test asks. Message
 * boxes, save dialogs and progress updates also count whether a wait cursor was set when they
 * appeared. Progress windows are ProgressionScriptee objects that update the ScriptedUi's counters
 * and read its stop point, unless useQtProgress() switched to the Qt service's own windows.
 */
#include "support/scripted_ui.h"

#include <QApplication>

#include "platform/form.h"

namespace testing_support {

// The answer of an unscripted box is the first button of its set, e.g. YesNoCancel gives Yes; the
// return after the switch covers a value outside the listed ones.
static Answer firstButton(Buttons b) {
  switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel:
      return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
      return Answer::Yes;
    case Buttons::RetryCancel:
      return Answer::Retry;
  }
  return Answer::Ok;
}

Answer ScriptedUi::message(const platform::MessageRequest& r) {
  if (QApplication::overrideCursor()) ++underHourglass;
  messages.append({r.text, r.title, r.icon, r.buttons, r.defaultButton, r.details});
  if (onMessage) onMessage(r);
  // With nothing queued the box still gets an answer, so a test scripts only the boxes that need a
  // button other than the first.
  if (answers_.empty()) return firstButton(r.buttons);
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

std::optional<QString> ScriptedUi::openFile(const platform::FileRequest& r) {
  fileRequests.append(r);
  if (opens_.empty()) return std::nullopt;
  auto p = opens_.front();
  opens_.pop_front();
  return p;
}

std::optional<QString> ScriptedUi::saveFile(const platform::FileRequest& r) {
  if (QApplication::overrideCursor()) ++underHourglass;
  fileRequests.append(r);
  // A name the request's check refuses keeps the dialog open: the next
  // queued path is the clerk's next try (none: the dialog is cancelled).
  while (!saves_.empty()) {
    auto p = saves_.front();
    saves_.pop_front();
    // The queued path is what the clerk typed: the dialog adds its default suffix.
    if (p) p = platform::withDefaultSuffix(*p, r.defaultSuffix);
    // A refused path is dropped and the loop tries the next queued one; when the queue runs out
    // the dialog counts as cancelled.
    if (p && r.check && !r.check(*p)) continue;
    return p;
  }
  return std::nullopt;
}

std::optional<platform::PrintChoice> ScriptedUi::printDialog(const platform::PrintRequest& r) {
  ++printDialogs;
  printRequests.append(r);
  // Unscripted, the dialog is confirmed with empty printer parts and the request's own number of
  // copies.
  if (prints_.empty()) return platform::PrintChoice{{}, {}, r.copies};
  auto c = prints_.front();
  prints_.pop_front();
  return c;
}

void ScriptedUi::showModal(QWidget* window) {
  modalShown.append(window);
  window->show();
  if (modals_.empty()) return;
  auto handler = std::move(modals_.front());
  modals_.pop_front();
  // The handler may destroy the window, so the guard is tested before closing whatever is still
  // visible; a Form is closed through unload() rather than close().
  QPointer<QWidget> guard(window);
  handler(window);
  if (guard && guard->isVisible()) {
    if (auto* f = qobject_cast<platform::Form*>(guard.data()))
      f->unload();
    else
      guard->close();
  }
}

class ProgressionScriptee : public platform::ProgressDisplay {
 public:
  explicit ProgressionScriptee(ScriptedUi& ui) : ui_(ui) {}
  void show(const QString& text, qint64, qint64) override {
    ++ui_.progressUpdates;
    if (QApplication::overrideCursor()) ++ui_.progressUnderHourglass;
    ui_.progressTexts << text;
    // The shared counter was reset by stopProgressAt(), so the stop point counts updates over
    // every progress window: with stopAt_ 3 and two updates in a first window, the first update of
    // the next window stops it.
    if (ui_.stopAt_ > 0 && ui_.progressUpdates >= ui_.stopAt_) {
      // Pressed once: a later work goes on.
      ui_.stopAt_ = 0;
      ui_.progressStopped = stopped_ = true;
    }
  }
  // Only the window that saw the stop point reports it; a window made later starts with stopped_
  // false.
  bool stopAsked() override { return stopped_; }

 private:
  ScriptedUi& ui_;
  bool stopped_ = false;
};

std::unique_ptr<platform::ProgressDisplay> ScriptedUi::progress(const platform::ProgressRequest& r) {
  progressRequests.append(r);
  if (qtProgress_) return qt_.progress(r);
  return std::make_unique<ProgressionScriptee>(*this);
}

QStringList ScriptedUi::texts() const {
  QStringList out;
  for (const auto& m : messages) out << m.text;
  return out;
}

}  // namespace testing_support
