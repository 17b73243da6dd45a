#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "fake_fans/simulated_hid.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

// A record of the downloads to simulated fans, in a folder: for the fan
// recorded as NAME, NAME.bin gets the bytes it accepted, download after
// download, as `rotalux-cli image -o` writes an image, and NAME.log one line
// a download: "SHA256 LENGTH RESULT", the SHA-256 of those bytes in
// lowercase hex, their count and how the download ended.
class DownloadRecorder {
 public:
  DownloadRecorder(const SimulatedHid& hid, std::string folder);

  // The fan at `path` is recorded as `name`.
  void AddFan(const std::string& path, std::string name);

  // A download ended: records what the fan at the outcome's node accepted
  // since its last record. None when written, or when the fan is not one
  // recorded; else what could not be written and why.
  std::optional<std::string> Record(const DownloadOutcome& outcome);

 private:
  struct Fan {
    std::string name;
    // How many bytes of what the fan received are recorded already.
    std::size_t recorded = 0;
  };

  const SimulatedHid& hid_;
  std::string folder_;
  std::map<std::string, Fan, std::less<>> fans_;
};

}  // namespace rotalux
