#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "device/hid_device.h"

namespace rotalux {

// Lets blocking writes to a device through one at a time, each within a
// limit. A write runs on a thread of its own so that the caller can stop
// waiting for it; one that outlives its limit cannot be taken back and
// holds the gate until it returns. The next write waits for it first, and
// is not started at all if it is still on its way: reports reach the device
// in the order they were written, and at most one write is ever stuck.
class WriteGate {
 public:
  // Runs `write` unless the write before is still on its way by the end of
  // `limit`; TimedOut when either has not finished within `limit`.
  WriteOutcome Write(std::function<WriteOutcome()> write, std::chrono::milliseconds limit);

 private:
  struct Pending;

  std::mutex mutex_;
  std::shared_ptr<Pending> pending_;
};

}  // namespace rotalux
