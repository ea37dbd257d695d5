#pragma once
// The hourglass while a long command runs; the default pointer comes back
// however the command ends.
#include <QApplication>

namespace common {

class Sablier {
 public:
  Sablier() = default;
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;
  void montrer() {
    if (!actif_) QApplication::setOverrideCursor(Qt::WaitCursor);
    actif_ = true;
  }
  // The default pointer back (before a box or a dialog); montrer() again later.
  void retirer() {
    if (actif_) QApplication::restoreOverrideCursor();
    actif_ = false;
  }
  ~Sablier() { retirer(); }

 private:
  bool actif_ = false;
};

}  // namespace common
