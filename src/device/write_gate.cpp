#include "device/write_gate.h"

#include <condition_variable>
#include <system_error>
#include <thread>

namespace rotalux {

struct WriteGate::Pending {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  WriteOutcome outcome = WriteOutcome::WaitFailed;

  void Finish(WriteOutcome result) {
    std::lock_guard lock(mutex);
    outcome = result;
    done = true;
    finished.notify_all();
  }

  bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex);
    return finished.wait_until(lock, deadline, [this] { return done; });
  }
};

WriteOutcome WriteGate::Write(std::function<WriteOutcome()> write,
                              std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::lock_guard lock(mutex_);
  if (pending_ && !pending_->WaitUntil(deadline)) return WriteOutcome::TimedOut;

  auto pending = std::make_shared<Pending>();
  try {
    std::thread([pending, write = std::move(write)] { pending->Finish(write()); }).detach();
  } catch (const std::system_error&) {
    return WriteOutcome::WaitFailed;
  }
  pending_ = pending;
  if (!pending->WaitUntil(deadline)) return WriteOutcome::TimedOut;
  return pending->outcome;
}

}  // namespace rotalux
