#pragma once

#include <cstdint>
#include <mutex>

#include "fan/fan_protocol.h"

namespace rotalux {

// What the send puts into the input report's bytes before each write: a byte
// still 0xFF has had no answer yet.
inline constexpr std::uint8_t kNoAnswerYet = 0xFF;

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
    for (int i = first; i <= last; ++i) report_[i] = kNoAnswerYet;
  }

 private:
  mutable std::mutex mutex_;
  Report report_{};
};

}  // namespace rotalux
