/*
 * Remembers which fan, or all of them, the user picked, and asks again only when that no longer
 * fits the fans present. The choice is kept as a name rather than an index, so it survives a
 * change in enumeration order.
 */
#include "transfer/fans/fan_choice.h"

#include <algorithm>

namespace rotalux {

namespace {

std::vector<FanEntry> Named(const std::vector<FanEntry>& fans, const std::string& name) {
  std::vector<FanEntry> named;
  std::copy_if(fans.begin(), fans.end(), std::back_inserter(named),
               [&](const FanEntry& fan) { return fan.Name() == name; });
  return named;
}

}  // namespace

std::optional<std::vector<FanEntry>> FanChoice::Choose(const std::vector<FanEntry>& present) {
  Update(present);
  if (!chosen_) {
    std::vector<std::string> names;
    for (const FanEntry& fan : present) names.push_back(fan.Name());
    names.push_back(kAllFansChoice);
    const std::optional<std::size_t> picked = ask_(names);
    // With two fans there are three names, and index 2 means all. An index past the end counts as
    // Cancel, which stores nothing, so the next call asks again.
    if (!picked || *picked >= names.size()) return std::nullopt;
    chosen_ = names[*picked];
  }
  if (*chosen_ == kAllFansChoice) return present;
  return Named(present, *chosen_);
}

void FanChoice::Update(const std::vector<FanEntry>& present) {
  if (!chosen_) return;
  const bool holds =
      *chosen_ == kAllFansChoice ? present.size() > 1 : !Named(present, *chosen_).empty();
  if (!holds) chosen_.reset();
}

}  // namespace rotalux
