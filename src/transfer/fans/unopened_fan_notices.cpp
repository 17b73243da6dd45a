/*
 * Reports each unopenable fan once, by comparing node paths with those of the previous call.
 */
#include "transfer/fans/unopened_fan_notices.h"

namespace rotalux {

std::vector<FanEntry> UnopenedFanNotices::Untold(const std::vector<FanEntry>& present) {
  std::set<std::string> unopened;
  std::vector<FanEntry> untold;
  for (const FanEntry& fan : present) {
    if (fan.Ready()) continue;
    unopened.insert(fan.path);
    if (!told_.contains(fan.path)) untold.push_back(fan);
  }
  // Replaced, not added to: a node that is gone or opens now is forgotten.
  told_ = std::move(unopened);
  return untold;
}

}  // namespace rotalux
