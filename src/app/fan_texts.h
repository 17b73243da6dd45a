#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/language_texts.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

// Asked when Download finds several fans.
inline constexpr LanguageText kChooseFanText{"连接了多台风扇。要发送到哪一台？",
                                             "Several fans are connected. Send to which fan?"};

// The choices of that question as the user reads them: the fans by their
// names, and all of them.
std::vector<std::string> FanChoiceNames(std::vector<std::string> names, LanguageMode mode);

// The box about a fan found at `path` that could not be opened for `error`
// (an errno value), in `mode`'s language: the cause, and where it is a lack of
// rights, the lines of the fix. The system's reason stays as it gives it.
std::string FanUnopenedTextIn(LanguageMode mode, const std::string& path, int error);

// The window's end box of a download to `outcomes`' fans, as EndMessage
// makes it, in `mode`'s language where its text has been written in both: a
// lone fan that another program holds.
std::optional<std::string> EndMessageIn(LanguageMode mode,
                                        const std::vector<DownloadOutcome>& outcomes);

}  // namespace rotalux
