/*
 * Picks the fans to download to, with `all` taking precedence over the selector.
 */
#include "transfer/fans/fan_selector.h"

namespace rotalux {

std::variant<std::vector<FanEntry>, DownloadOutcome> ChooseFans(
    const std::vector<FanEntry>& present, const std::optional<std::string>& selector, bool all) {
  DownloadOutcome noFan{.result = DownloadResult::NoFan, .fan = selector.value_or("")};
  if (present.empty()) return noFan;
  if (all) return present;
  for (const FanEntry& fan : present) {
    if (IsSelected(noFan.fan, fan.path, fan.port)) return std::vector{fan};
    // Names gather only until a match, so the list is complete exactly when NoFan is returned.
    noFan.present.push_back(fan.Name());
  }
  return noFan;
}

}  // namespace rotalux
