#pragma once
// The clerk's stop of a long work (platform/long_work.h), as it goes up.
#include <exception>

namespace platform {

// Thrown by LongWork::step (and workStep) when the clerk asked to stop.
class WorkStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "travail arrêté à la demande"; }
};

}  // namespace platform
