#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace rotalux {

// How a download to one fan ended.
enum class DownloadResult {
  Done,         // the fan took every report
  NoFan,        // no fan to go to: none is connected, or none is the one asked for
  CannotOpen,   // the fan is there, but this process may not open it
  InUse,        // another download, of this program or another, holds the fan
  Silent,       // the fan left a report unanswered for the answer limit
  WrongEcho,    // it answered a report wrongly until the answer limit
  Unplugged,    // the fan went away
  Cancelled,    // the download's owner stopped it or started another
  WriteFailed,  // every report went out, but some could not be written
};

// What a download to one fan came to. The transfer makes it once, where the
// download ends; whoever shows it makes its texts from it.
struct DownloadOutcome {
  DownloadResult result = DownloadResult::Done;
  // The fan by the name a user knows it by, and its hidraw node; empty where
  // the download does not know which fan it is (a link of its own follows
  // whichever fan comes first). For NoFan, the fan asked for, empty when any
  // would do.
  std::string fan{};
  std::string node{};
  // CannotOpen: why, an errno value. WrongEcho: the report answered wrongly,
  // numbered from 1; report 1 is answered wrongly without the ready mark.
  int reason = 0;
  // NoFan: the names of the fans connected.
  std::vector<std::string> present{};
  int reportsSent = 0;
  int reportCount = 0;
  std::chrono::steady_clock::duration elapsed{};

  bool operator==(const DownloadOutcome&) const = default;
};

}  // namespace rotalux
