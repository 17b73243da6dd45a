#pragma once

#include <set>
#include <string>
#include <vector>

#include "transfer/fans/fan_discovery.h"

namespace rotalux {

// The fans this process may not open, each to be told of once while it
// stays connected: told again only after it has gone and come back.
class UnopenedFanNotices {
 public:
  // The fans among `present` that may not be opened and have not been told
  // of yet; from now on they count as told.
  std::vector<FanEntry> Untold(const std::vector<FanEntry>& present);

 private:
  std::set<std::string> told_;  // their nodes
};

}  // namespace rotalux
