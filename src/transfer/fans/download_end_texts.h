#pragma once

#include <optional>
#include <string>
#include <vector>

#include "transfer/session/download_outcome.h"

namespace rotalux {

// How the download to one fan ended, as a lone fan's end message and a
// failed fan's line in a group's say it: the download's end message ("USB
// download failed: the fan did not answer. ..."), "the fan was unplugged",
// why the fan cannot be opened, or that no fan is there.
std::string OutcomeText(const DownloadOutcome& outcome);

// The same as one sentence that says whether the download failed: the end
// messages as they are, the others after "USB download failed: ".
std::string OutcomeSentence(const DownloadOutcome& outcome);

// The message box that ends a download to `outcomes`' fans: success when
// every fan took the whole image, a lone fan's own end, or one line for each
// fan that failed. None when a lone fan's download ends quietly, as the fan
// was unplugged or the download cancelled.
std::optional<std::string> EndMessage(const std::vector<DownloadOutcome>& outcomes);

// "USB download failed on N of M fans:" and a line for each failed fan: its
// name and why.
std::string FansFailedText(const std::vector<DownloadOutcome>& outcomes);

}  // namespace rotalux
