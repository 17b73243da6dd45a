/*
 * Builds the progress line from the state, with the counts only while the download is running or
 * waiting.
 */
#include "transfer/session/download_progress_text.h"

namespace rotalux {

std::string DownloadProgressText(const DownloadProgress& progress) {
  // With 3 written out of 40 this gives "3 of 40 reports".
  const std::string counts = std::to_string(progress.reportsWritten) + " of " +
                             std::to_string(progress.reportCount) + " reports";
  switch (progress.state) {
    case DownloadProgress::State::Running:
      return "Download: " + counts;
    case DownloadProgress::State::Waiting:
      return "Download: " + counts + ", waiting for the fan";
    case DownloadProgress::State::Succeeded:
      return "Download complete";
    case DownloadProgress::State::Failed:
      return "Download failed, send again";
    case DownloadProgress::State::Stopped:
      // Stopped leaves the switch for the final return, which also covers a value outside the
      // enumeration.
      break;
  }
  return "Download stopped: fan removed";
}

}  // namespace rotalux
