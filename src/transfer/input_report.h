#pragma once

#include <mutex>

#include "fan/fan_protocol.h"

namespace rotalux {

// The latest input report, shared by the reader thread and the timer ticks.
// The 9 bytes go in and out as one unit, so a tick never compares half of
// one report with half of another.
class InputReport {
 public:
  Report Load() const {
    std::lock_guard lock(mutex_);
    return report_;
  }
  void Store(const Report& report) {
    std::lock_guard lock(mutex_);
    report_ = report;
  }
  // Fills bytes first..last with 0xFF, the mark that no answer has come yet.
  void Blank(int first, int last) {
    std::lock_guard lock(mutex_);
    for (int i = first; i <= last; ++i) report_[i] = 0xFF;
  }

 private:
  mutable std::mutex mutex_;
  Report report_{};
};

}  // namespace rotalux
