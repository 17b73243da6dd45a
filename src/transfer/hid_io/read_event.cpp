/*
 * A flag guarded by a mutex carries the event, so a Set that comes before WaitFor still ends that
 * wait at once.
 */
#include "transfer/hid_io/read_event.h"

namespace rotalux {

void ReadEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  changed_.notify_all();
}

void ReadEvent::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool ReadEvent::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return set_; });
}

}  // namespace rotalux
