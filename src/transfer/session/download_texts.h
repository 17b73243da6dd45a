#pragma once

#include <string>

namespace rotalux {

// How a download to one fan ended, in the words of the window's end message
// and the command line's result lines.
inline constexpr const char* kDownloadSucceededText = "USB download data successfully.";
inline constexpr const char* kDownloadFailedText =
    "USB download failed: some data could not be written to the fan. "
    "Please check the fan and send the data again.";
inline constexpr const char* kDownloadUnansweredText =
    "USB download failed: the fan did not answer. "
    "Please check the fan and send the data again.";
inline constexpr const char* kFanUnpluggedText = "the fan was unplugged";
inline constexpr const char* kDownloadCancelledText = "the download was cancelled";

// The end message of a download whose fan answered report `report` (from 1)
// wrongly until the answer limit: the first without the ready mark, a later
// one with an echo that differs.
std::string WrongAnswerText(int report);

}  // namespace rotalux
