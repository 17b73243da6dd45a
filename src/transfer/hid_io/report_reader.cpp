#include "transfer/hid_io/report_reader.h"

namespace rotalux {

ReadStep ReportReader::ReadOnce(std::chrono::milliseconds limit) {
  auto handle = link_.Connected() ? link_.ReadHandleOpenedAfter(openingsBefore_) : nullptr;
  if (!handle) return ReadStep::NoHandle;
  Report buffer{};
  switch (handle->Read(buffer, limit)) {
    case ReadOutcome::Received:
      // A read on a handle that discovery has replaced has ended by now, so
      // it can never deliver after the next read has started.
      input_.Store(buffer);
      return ReadStep::Received;
    case ReadOutcome::Failed:
      return ReadStep::Failed;
    case ReadOutcome::TimedOut:
    case ReadOutcome::Cancelled:
      break;
  }
  return ReadStep::Nothing;
}

}  // namespace rotalux
