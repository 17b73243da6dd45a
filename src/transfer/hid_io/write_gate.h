#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "transfer/hid_io/hid_device.h"

namespace rotalux {

// Lets blocking writes to a device through one at a time, each within a
// limit. The writes run on a thread of the gate's own so that the caller can
// stop waiting for one; a write that outlives its limit cannot be taken back
// and holds the gate until it returns. The next write waits for it first,
// and is not started at all if it is still on its way: reports reach the
// device in the order they were written, and at most one write is ever
// stuck. The thread is started by the first write and ends once the gate
// has gone and its last write has returned.
class WriteGate {
 public:
  WriteGate() = default;
  ~WriteGate();
  WriteGate(const WriteGate&) = delete;
  WriteGate& operator=(const WriteGate&) = delete;

  // Runs `write` unless the write before is still on its way by the end of
  // `limit`; TimedOut when either has not finished within `limit`.
  WriteOutcome Write(std::function<WriteOutcome()> write, std::chrono::milliseconds limit);

 private:
  struct Writer;

  std::mutex mutex_;
  std::shared_ptr<Writer> writer_;
};

}  // namespace rotalux
