#pragma once
// Code of ours that Qt calls back (a slot, a paint, a timer, a preview
// drawing its pages), and code of ours that calls into Qt and waits for it
// (a show that draws, the events a progress window lets run).
//
// Every door by which Qt runs code of ours is guarded, in one of these forms
// (tools/check-qt-callbacks finds each door and fails on one unguarded):
//   - a lambda given to connect(), QTimer::singleShot() or
//     QMetaObject::invokeMethod() is wrapped in callback(...);
//   - a member connected, an override of a Qt virtual (an event, an event
//     filter, a model's data ...) and a Q_INVOKABLE member have a body that
//     is one statement running through runCallback(), or through a trap of
//     ours that is itself one try block; or one try block catching `...` or
//     `const std::exception&` (code that must not reach this library: the
//     duration control, a device read by another thread); or one return of
//     a literal;
//   - a member Qt defines is connected with its Qt class (&QWidget::close).
// Our own virtual interfaces (declared virtual in a class of ours, called
// by our code) are no doors.
//
// Promises: nothing a callback run through runCallback() throws goes up
// through Qt's frames: Qt is not made to be unwound, and a window unwound in
// the middle of its own drawing is destroyed inside it. What the callback
// threw is kept by the innermost QtCall open (the code of ours below Qt,
// waiting for it to return), which throws it on once Qt has returned: the
// work ends there, and the callbacks Qt runs after it under the same QtCall
// do not run. With no QtCall open (the event loop, a modal box or dialog),
// a failure is told once, through the failure report, when the event loop
// runs again; a stop is the clerk's own and needs no box.
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// Runs code of ours that Qt called: true when it ran to its end; false when
// it threw (kept or reported as above) or did not run, an earlier callback
// under the same QtCall having failed.
bool runCallback(const std::function<void()>& callback) noexcept;

// The same for code of ours that Qt calls for a value (a model's data, an
// event filter's answer): f's value, or `fallback` when f threw or did not
// run.
template <typename F, typename R = std::invoke_result_t<F&>>
R runCallback(std::type_identity_t<R> fallback, F f) {
  std::optional<R> value;
  runCallback([&] { value.emplace(f()); });
  return value ? std::move(*value) : std::move(fallback);
}

// A callable for connect() and QTimer that runs `f` through runCallback(),
// with the signal's arguments or, when it takes none, without them. A class
// with a call template rather than a generic lambda: the choice between the
// two calls is made only for the arguments Qt passes (a compiler may check
// a generic lambda's branches for no arguments at all).
template <typename F>
class Guarded {
 public:
  explicit Guarded(F f) : f_(std::move(f)) {}
  template <typename... A>
  void operator()(A&&... args) {
    if constexpr (std::is_invocable_v<F&, A&&...>)
      runCallback([&] { f_(std::forward<A>(args)...); });
    else
      runCallback([&] { f_(); });
  }

 private:
  F f_;
};

template <typename F>
Guarded<F> callback(F f) {
  return Guarded<F>(std::move(f));
}

// Open around a call into Qt that may call code of ours back; rethrow()
// once Qt has returned. A Report QtCall keeps nothing: the failures of the
// callbacks under it are told at once (a modal box or dialog, whose own
// events are no part of the work that opened it).
class QtCall {
 public:
  enum Mode { Rethrow, Report };
  explicit QtCall(Mode mode = Rethrow);
  ~QtCall();
  QtCall(const QtCall&) = delete;
  QtCall& operator=(const QtCall&) = delete;

  // Whether a callback under it threw.
  bool failed() const { return bool(caught_); }
  // Throws what a callback kept here, once; nothing when none threw.
  void rethrow();

 private:
  friend bool runCallback(const std::function<void()>& callback) noexcept;
  Mode mode_;
  QtCall* outer_;
  std::exception_ptr caught_;
};

// The box through which the platform tells a failure no command is left to
// tell (a list whose rows cannot be read, a window that could not load, a
// callback that failed with nobody waiting): the program installs its
// common error box at start-up. Returns false, telling nothing, while none
// is installed.
void setFailureReport(std::function<void(const QString&)> report);
bool reportFailure(const QString& text);

}  // namespace platform
