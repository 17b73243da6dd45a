#include "device/read_data_thread.h"

namespace rotalux {

namespace {
constexpr auto kFailedReadPause = std::chrono::milliseconds(10);
}  // namespace

CReadDataThread::CReadDataThread(HidLink& link, InputReport& input)
    : link_(link),
      input_(input),
      discoveriesBefore_(link.Discoveries()),
      thread_([this] { Execute(); }) {}

CReadDataThread::~CReadDataThread() {
  Stop();
}

void CReadDataThread::Stop() {
  if (!thread_.joinable()) return;
  terminated_.store(true);
  WakeUp();
  thread_.join();
}

void CReadDataThread::WakeUp() {
  link_.readEvent().Set();
  if (auto handle = link_.ReadHandle()) handle->Cancel();
}

void CReadDataThread::Execute() {
  Report buffer{};
  while (!terminated_.load()) {
    link_.readEvent().Reset();
    // Stop raises the flag before it sets the event, so a request that the
    // reset has just swallowed is seen here.
    if (terminated_.load()) break;
    auto handle = link_.Connected() ? link_.ReadHandleAfter(discoveriesBefore_) : nullptr;
    if (!handle) {
      // Nothing to read from until a discovery or Stop sets the event.
      link_.readEvent().WaitFor(kReadLimit);
      continue;
    }
    const ReadOutcome outcome = handle->Read(buffer, kReadLimit);
    if (outcome == ReadOutcome::Failed) {
      // A handle whose device has gone fails every read at once; pause until
      // a discovery or Stop rather than spin.
      link_.readEvent().WaitFor(kFailedReadPause);
      continue;
    }
    // A read on a handle that discovery has replaced has ended by now, so it
    // can never deliver after the next read has started.
    if (outcome == ReadOutcome::Received) input_.Store(buffer);
  }
}

}  // namespace rotalux
