/*
 * Keeps nested LongWork objects as a stack through one static pointer: each constructor records
 * the innermost work as its outer and becomes innermost, and the destructor puts the outer back,
 * so works must end in reverse order of their start. Only the outermost opens a progress display.
 * advance, step and checkNow all go through runDisplay, which notes a stop asked in the window or
 * a WorkStopped thrown by a callback.
 */
#include "platform/long_work.h"

#include "platform/qt_callback.h"
#include "platform/ui_service.h"

namespace platform {

namespace {
LongWork*& innermost() {
  static LongWork* work = nullptr;
  return work;
}
}  // namespace

LongWork::LongWork(const QString& title, const QString& text) : outer_(innermost()), text_(text) {
  if (!outer_) display_ = ui().progress({title, text});
  innermost() = this;
}

LongWork::~LongWork() { innermost() = outer_; }

LongWork* LongWork::current() { return innermost(); }

// An inner work recurses to the outermost, the only one whose display_ was set, since display_ is
// filled only when outer_ was null.
ProgressDisplay& LongWork::display() { return outer_ ? outer_->display() : *display_; }

bool LongWork::advance(qint64 done, qint64 total, const QString& text) {
  if (!text.isEmpty()) text_ = text;
  runDisplay([&](ProgressDisplay& d) { d.show(text_, done, total); });
  return !stopped_;
}

void LongWork::checkNow() {
  runDisplay([](ProgressDisplay& d) { d.flush(); });
  if (stopped_) throw WorkStopped();
}

void LongWork::runDisplay(const std::function<void(ProgressDisplay&)>& run) {
  ProgressDisplay& d = display();
  {
    // The window repaints and the program's events run: what a callback of
    // ours threw there ends the work here, once Qt has returned.
    QtCall qt;
    run(d);
    try {
      qt.rethrow();
    } catch (const WorkStopped&) {
      stopped_ = true;
    }
  }
  // The window's own stop request is read after the update as well, whether or not a callback
  // threw.
  if (d.stopAsked()) stopped_ = true;
}

void LongWork::step(qint64 done, qint64 total, const QString& text) {
  if (!advance(done, total, text)) throw WorkStopped();
}

void workStep(qint64 done, qint64 total, const QString& text) {
  if (LongWork* w = LongWork::current()) w->step(done, total, text);
}

void workCheckNow() {
  if (LongWork* w = LongWork::current()) w->checkNow();
}

}  // namespace platform
