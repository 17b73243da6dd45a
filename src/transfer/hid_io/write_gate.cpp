/*
 * Write hands each callable to a detached thread through a shared Writer and waits there for its
 * outcome. Writer's mutex guards that exchange, while the gate's own mutex admits one caller at a
 * time.
 */
#include "transfer/hid_io/write_gate.h"

#include <condition_variable>
#include <system_error>
#include <thread>

namespace rotalux {

// The writing thread and what it shares with the gate. The thread holds it
// too, so a write stuck past the gate's end still has it.
struct WriteGate::Writer {
  std::mutex mutex;
  std::condition_variable changed;
  std::function<WriteOutcome()> next;
  bool writing = false;
  bool gateGone = false;
  WriteOutcome outcome = WriteOutcome::WaitFailed;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return next || gateGone; });
      // Testing next before gateGone lets a write already handed over run even when the gate goes
      // first.
      if (!next) return;
      const std::function<WriteOutcome()> write = std::move(next);
      // A moved-from std::function has an unspecified state, so it is emptied explicitly or the
      // loop might run again.
      next = nullptr;
      lock.unlock();
      const WriteOutcome result = write();
      lock.lock();
      outcome = result;
      writing = false;
      changed.notify_all();
    }
  }
};

WriteGate::~WriteGate() {
  if (!writer_) return;
  {
    std::lock_guard lock(writer_->mutex);
    writer_->gateGone = true;
  }
  writer_->changed.notify_all();
}

WriteOutcome WriteGate::Write(std::function<WriteOutcome()> write,
                              std::chrono::milliseconds limit) {
  // One deadline covers both waits: with a limit of 100 ms, 60 spent on the write before leave 40
  // for this one.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::lock_guard gate(mutex_);
  if (!writer_) {
    auto writer = std::make_shared<Writer>();
    try {
      std::thread([writer] { writer->Run(); }).detach();
    } catch (const std::system_error&) {
      return WriteOutcome::WaitFailed;
    }
    // Kept only once the thread runs, so after a failed start the next Write tries again.
    writer_ = std::move(writer);
  }
  Writer& writer = *writer_;
  std::unique_lock lock(writer.mutex);
  const auto idle = [&] { return !writer.writing; };
  if (!writer.changed.wait_until(lock, deadline, idle)) return WriteOutcome::TimedOut;
  writer.next = std::move(write);
  writer.writing = true;
  writer.changed.notify_all();
  if (!writer.changed.wait_until(lock, deadline, idle)) return WriteOutcome::TimedOut;
  return writer.outcome;
}

}  // namespace rotalux
