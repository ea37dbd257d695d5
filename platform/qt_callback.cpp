#include "platform/qt_callback.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

#include "platform/vb_error.h"
#include "platform/work_stopped.h"

namespace platform {

namespace {
QtCall*& innermost() {
  static QtCall* call = nullptr;
  return call;
}

std::function<void(const QString&)>& failureReport() {
  static std::function<void(const QString&)> report;
  return report;
}

// A failure nobody waits for, told once Qt has returned to its event loop:
// never a box inside a paint or inside the signal that failed.
void tellLater(std::exception_ptr caught) {
  QString text;
  try {
    std::rethrow_exception(caught);
  } catch (const WorkStopped&) {
    return;  // the clerk's own stop
  } catch (const std::exception& e) {
    text = describe(e);
  } catch (...) {
    text = QStringLiteral("Une erreur inattendue s'est produite.");
  }
  QCoreApplication* app = QCoreApplication::instance();
  // One box at a time: the failures of a whole paint (each cell failing
  // the same) are one.
  static bool pending = false;
  if (!app || pending) {
    qWarning("%s", qUtf8Printable(text));
    return;
  }
  pending = true;
  QMetaObject::invokeMethod(
      app,
      [text] {
        try {
          if (!reportFailure(text)) qWarning("%s", qUtf8Printable(text));
          pending = false;
        } catch (...) {
          qWarning("%s", qUtf8Printable(text));
          pending = false;
        }
      },
      Qt::QueuedConnection);
}
}  // namespace

QtCall::QtCall(Mode mode) : mode_(mode), outer_(innermost()) { innermost() = this; }

QtCall::~QtCall() { innermost() = outer_; }

void QtCall::rethrow() {
  if (!caught_) return;
  std::exception_ptr caught = std::move(caught_);
  caught_ = nullptr;
  std::rethrow_exception(caught);
}

bool runCallback(const std::function<void()>& callback) noexcept {
  QtCall* waiting = innermost();
  if (waiting && waiting->mode_ == QtCall::Rethrow && waiting->caught_) return false;
  try {
    callback();
    return true;
  } catch (...) {
    if (waiting && waiting->mode_ == QtCall::Rethrow)
      waiting->caught_ = std::current_exception();
    else
      tellLater(std::current_exception());
    return false;
  }
}

void setFailureReport(std::function<void(const QString&)> report) { failureReport() = std::move(report); }

bool reportFailure(const QString& text) {
  if (!failureReport()) return false;
  // A copy: the box may install another report meanwhile.
  const auto report = failureReport();
  report(text);
  return true;
}

}  // namespace platform
