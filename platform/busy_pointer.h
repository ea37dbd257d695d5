#pragma once
// The program's busy pointer: one state, whoever asks for it.
//
// Promises: while a BusyPointer lives, the pointer is busy over every window
// of the program, unless a BusyPointerOff begun after it lives (a box or
// dialog the clerk must answer: the ordinary pointer everywhere) or a
// BusyPointerExcept names a window that is shown (the ordinary pointer over
// that window, the busy one over the program's other windows). The latest
// of the BusyPointer and BusyPointerOff alive says: long work run from a
// window shown modally (whose show keeps a BusyPointerOff) is busy too. When the last of them ends, every window
// has the pointer it had before. Nothing else of the program sets the
// application's override pointer (tools/check-floors fails when a file does).
#include <QPointer>

class QWidget;

namespace platform {

// The busy pointer while the object lives (nested ones show one pointer).
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  // Applies the state again: the windows opened since are made busy, a
  // window named by a BusyPointerExcept and since deleted is forgotten.
  static void refresh();
};

// No busy pointer while the object lives: the clerk is asked something.
class BusyPointerOff {
 public:
  BusyPointerOff();
  ~BusyPointerOff();
  BusyPointerOff(const BusyPointerOff&) = delete;
  BusyPointerOff& operator=(const BusyPointerOff&) = delete;
};

// While the object lives and `window` is shown, the ordinary pointer over
// `window` (the progress window, whose "Annuler" the clerk may press), the
// busy pointer over the program's other windows.
class BusyPointerExcept {
 public:
  explicit BusyPointerExcept(QWidget* window);
  ~BusyPointerExcept();
  BusyPointerExcept(const BusyPointerExcept&) = delete;
  BusyPointerExcept& operator=(const BusyPointerExcept&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace platform
