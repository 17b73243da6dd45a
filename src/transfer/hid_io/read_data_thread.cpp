#include "transfer/hid_io/read_data_thread.h"

namespace rotalux {

namespace {
constexpr auto kFailedReadPause = std::chrono::milliseconds(10);
}  // namespace

CReadDataThread::CReadDataThread(HidLink& link, InputReport& input)
    : reader_(link, input), thread_([this] { Execute(); }) {}

CReadDataThread::~CReadDataThread() {
  Stop();
}

std::unique_ptr<ReadThread> CReadDataThread::Start(HidLink& link, InputReport& input) {
  return std::make_unique<CReadDataThread>(link, input);
}

void CReadDataThread::Stop() {
  if (!thread_.joinable()) return;
  terminated_.store(true);
  WakeUp();
  thread_.join();
}

void CReadDataThread::WakeUp() {
  reader_.Link().readEvent().Set();
  if (auto handle = reader_.Link().ReadHandle()) handle->Cancel();
}

void CReadDataThread::Execute() {
  ReadEvent& event = reader_.Link().readEvent();
  while (!terminated_.load()) {
    event.Reset();
    // Stop raises the flag before it sets the event, so a request that the
    // reset has just swallowed is seen here.
    if (terminated_.load()) break;
    switch (reader_.ReadOnce(kReadLimit)) {
      case ReadStep::NoHandle:
        // Nothing to read from until a discovery or Stop sets the event.
        event.WaitFor(kReadLimit);
        break;
      case ReadStep::Failed:
        // A handle whose device has gone fails every read at once; pause
        // until a discovery or Stop rather than spin.
        event.WaitFor(kFailedReadPause);
        break;
      case ReadStep::Received:
      case ReadStep::Nothing:
        break;
    }
  }
}

}  // namespace rotalux
