#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "transfer/hid_io/hid_link.h"
#include "transfer/hid_io/input_report.h"

namespace rotalux {

// What one read of the report reader came to.
enum class ReadStep {
  Received,  // a report is now in the shared InputReport
  NoHandle,  // not connected, or no handle opened since the download began
  Failed,    // the handle's device has gone
  Nothing,   // the read timed out or was cancelled
};

// Reads the fan's input reports into the shared InputReport, one read at a
// time. It reads only handles that a discovery after its construction
// opened: a handle from before the download may still hold answers of the
// one before.
class ReportReader {
 public:
  ReportReader(HidLink& link, InputReport& input)
      : link_(link), input_(input), openingsBefore_(link.Openings()) {}

  // One read on the current handle, waiting at most `limit`.
  ReadStep ReadOnce(std::chrono::milliseconds limit);

  HidLink& Link() { return link_; }

 private:
  HidLink& link_;
  InputReport& input_;
  const std::uint64_t openingsBefore_;
};

// The reader of a download as the transfer sees it: started with the
// download, stopped when it ends.
class ReadThread {
 public:
  virtual ~ReadThread() = default;
  // Ends the reading and waits until it has ended.
  virtual void Stop() = 0;
};

// Starts the reader of a download. The program runs it on a thread of its
// own; tests step it by hand.
using ReadThreadStarter =
    std::function<std::unique_ptr<ReadThread>(HidLink& link, InputReport& input)>;

}  // namespace rotalux
