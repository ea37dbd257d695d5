#pragma once
// A UI service that answers in order and records what was shown. Install it
// with a ScopedUi in a test; nothing waits for a person.
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

#include "platform/ui_service.h"

namespace testing_support {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

struct ShownMessage {
  QString text;
  QString title;
  Icon icon;
  Buttons buttons;
  int defaultButton;
  QString details = {};  // the box's details part, "" when none
};

class ScriptedUi : public platform::UiService {
 public:
  // Answers for the next message boxes, in order. With none queued a box
  // gets its first button (OK, Yes, Retry).
  void answer(Answer a) { answers_.push_back(a); }
  // Files for the next open/save dialogs (nullopt = cancel); a save path is
  // the name typed, to which the dialog adds the request's default suffix.
  // A save path the request's check refuses is followed by the next one.
  void openWith(std::optional<QString> path) { opens_.push_back(std::move(path)); }
  void saveWith(std::optional<QString> path) { saves_.push_back(std::move(path)); }
  // Answers for the next print dialogs (nullopt = cancel); a number of
  // copies alone keeps the system's default printer. With none queued the
  // dialog is confirmed as it opened.
  void printWith(std::optional<platform::PrintChoice> choice) { prints_.push_back(std::move(choice)); }
  void printWith(int copies) { prints_.push_back(platform::PrintChoice{{}, {}, copies}); }
  // What to do with the next modal window: the handler drives it and must
  // close it (it is closed after the handler otherwise). With none queued the
  // window is left open, not blocking, for the test to drive.
  void onModal(std::function<void(QWidget*)> handler) { modals_.push_back(std::move(handler)); }
  void setToday(const QDate& d) { today_ = d; }
  // The progress windows from now on are the Qt ones, for the test to drive
  // (stopProgressAt() then does nothing).
  void useQtProgress() { qtProgress_ = true; }
  // Presses "Annuler" of the progress window at its n-th update (counted
  // from 1 over every progress window from now on); 0: never.
  void stopProgressAt(int update) {
    stopAt_ = update;
    progressUpdates = 0;
  }

  Answer message(const platform::MessageRequest& r) override;
  std::optional<QString> openFile(const platform::FileRequest& r) override;
  std::optional<QString> saveFile(const platform::FileRequest& r) override;
  std::optional<platform::PrintChoice> printDialog(const platform::PrintRequest& r) override;
  void showModal(QWidget* window) override;
  std::unique_ptr<platform::ProgressDisplay> progress(const platform::ProgressRequest& r) override;
  QDate today() override { return today_; }
  void endProgram() override { ended_ = true; }
  bool programEnded() const override { return ended_; }

  QList<ShownMessage> messages;  // every box shown
  // Run while each box is shown (as the clerk reads it), before its answer.
  std::function<void(const platform::MessageRequest&)> onMessage;
  int underHourglass = 0;  // boxes and dialogs shown under the wait cursor
  QList<platform::FileRequest> fileRequests;
  int printDialogs = 0;                               // print dialogs opened
  QList<platform::PrintRequest> printRequests;        // what each was opened for
  QList<QPointer<QWidget>> modalShown;                // every window shown modally
  QStringList texts() const;                          // just the texts of the boxes
  QList<platform::ProgressRequest> progressRequests;  // every progress window opened
  int progressUpdates = 0;                            // updates of the progress windows
  QStringList progressTexts;                          // what each update said
  int progressUnderHourglass = 0;                     // updates made under the wait cursor
  bool progressStopped = false;                       // "Annuler" was pressed
  void clear() {
    messages.clear();
    fileRequests.clear();
    modalShown.clear();
    printDialogs = 0;
    underHourglass = 0;
    printRequests.clear();
    progressRequests.clear();
    progressTexts.clear();
    progressUpdates = 0;
    progressUnderHourglass = 0;
    progressStopped = false;
  }

 private:
  std::deque<Answer> answers_;
  std::deque<std::optional<QString>> opens_, saves_;
  std::deque<std::optional<platform::PrintChoice>> prints_;
  std::deque<std::function<void(QWidget*)>> modals_;
  QDate today_ = QDate(2026, 12, 14);
  int stopAt_ = 0;
  bool qtProgress_ = false;
  platform::QtUiService qt_;
  friend class ProgressionScriptee;
  bool ended_ = false;
};

// Installs a ScriptedUi for the life of the object.
class ScopedUi {
 public:
  ScopedUi() { platform::UiService::install(&ui); }
  ~ScopedUi() { platform::UiService::install(nullptr); }
  ScriptedUi ui;
};

}  // namespace testing_support
