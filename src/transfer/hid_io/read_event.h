#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rotalux {

// A manual-reset event: once set it stays set until reset. The link sets it
// when discovery replaces the handles, to wake the report reader.
class ReadEvent {
 public:
  void Set();
  void Reset();
  // Whether the event was set within `limit`.
  bool WaitFor(std::chrono::milliseconds limit);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

}  // namespace rotalux
