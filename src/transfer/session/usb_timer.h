#pragma once

#include <chrono>

namespace rotalux {

// The 5 ms timer that polls for the fan's answers during a download. Its
// owner calls its tick handler on every tick while it is enabled; enabling it
// starts a full interval from now.
class UsbTimer {
 public:
  virtual ~UsbTimer() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

// Where the transfer gets the time from, for the waiting notice.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
};

class SteadyClock : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() const override {
    return std::chrono::steady_clock::now();
  }
};

}  // namespace rotalux
