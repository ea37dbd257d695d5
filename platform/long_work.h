#pragma once
// Long work that shows itself.
//
// Promises: a LongWork puts up the busy pointer while it lives (every box and
// dialog of the UI service takes it off while it is shown and puts it back
// after), and opens through the UI service a progress window with its title,
// what is being done, how far it is and "Annuler", which keeps the ordinary
// pointer and stops the work on Escape too. The window repaints while the
// work runs. The clerk's stop is seen at the next step: advance() then
// returns false, step() throws WorkStopped, which the command catches once
// it has undone what was half made. A LongWork opened inside another one
// shows itself in the outer one's window, which stays open. A callback of
// ours that failed while the window let the program's events run
// (platform/qt_callback.h) ends the work at that step: its failure goes on
// up from advance() and step() (a stop there is a stop of the work).
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "platform/busy_pointer.h"
#include "platform/work_stopped.h"

namespace platform {

class ProgressDisplay;

class LongWork {
 public:
  explicit LongWork(const QString& title, const QString& text = QString());
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // How far the work is (total 0: not known), and what it does now when the
  // text is not empty. false once the clerk asked to stop.
  bool advance(qint64 done, qint64 total, const QString& text = QString());
  // The same; throws WorkStopped once the clerk asked to stop.
  void step(qint64 done, qint64 total, const QString& text = QString());
  // The last look before the work hands its result over (a preview shown):
  // what the clerk pressed since the last step is run now, whatever the time
  // since it; throws WorkStopped when it was a stop.
  void checkNow();
  bool stopAsked() const { return stopped_; }

  // The innermost long work running (nullptr: none).
  static LongWork* current();

 private:
  ProgressDisplay& display();
  // Runs the display (an update, or what waits), then notes a stop.
  void runDisplay(const std::function<void(ProgressDisplay&)>& run);

  LongWork* outer_ = nullptr;
  BusyPointer busy_;
  std::unique_ptr<ProgressDisplay> display_;  // null when an outer work shows it
  QString text_;
  bool stopped_ = false;
};

// A step of the current long work, for loops that do not know whether one
// runs (nothing when none does); throws WorkStopped when it was stopped.
void workStep(qint64 done, qint64 total, const QString& text = QString());
// LongWork::checkNow of the current long work (nothing when none runs).
void workCheckNow();

}  // namespace platform
