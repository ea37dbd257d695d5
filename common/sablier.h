#pragma once
// The hourglass while a long command runs; the default pointer comes back
// however the command ends.
#include <optional>

#include "platform/busy_pointer.h"

namespace common {

class Sablier {
 public:
  Sablier() = default;
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;
  void montrer() {
    if (!occupe_) occupe_.emplace();
  }
  // The default pointer back (before a box or a dialog); montrer() again later.
  void retirer() { occupe_.reset(); }

 private:
  std::optional<platform::BusyPointer> occupe_;
};

}  // namespace common
