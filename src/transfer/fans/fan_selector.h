#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "transfer/fans/fan_discovery.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

// The fans a download goes to among those `present`: every one with `all`,
// the one `selector` names (its node or its port path), or else the first,
// as a link of its own finds it. When there is none, the NoFan outcome: the
// fan asked for and the names of the fans present.
std::variant<std::vector<FanEntry>, DownloadOutcome> ChooseFans(
    const std::vector<FanEntry>& present, const std::optional<std::string>& selector, bool all);

}  // namespace rotalux
