#pragma once
// Qt runs the control's code (its events, its signals, the host's calls by
// name): nothing it throws may unwind through Qt's frames. A failure ends
// the call with the fallback value and goes to the log; the library has no
// box of the host's to tell it in.
#include <QtGlobal>
#include <exception>

namespace spanwick {

template <typename R, typename F>
R noThrow(R fallback, F f) {
  try {
    return f();
  } catch (const std::exception& e) {
    qWarning("%s", e.what());
    return fallback;
  }
}

template <typename F>
void noThrow(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    qWarning("%s", e.what());
  }
}

}  // namespace spanwick
