#pragma once

#include <string>
#include <vector>

#include "transfer/fans/fan_discovery.h"

namespace rotalux::cli {

// One line of `list` for a fan: "NODE  port PORT  serial SERIAL  ready", or
// in place of "ready" why it cannot be opened and the remedy; the port and
// the serial only when the fan has them.
std::string FanListLine(const FanEntry& fan);

// The same fans as a JSON array of objects with the keys "node", "port",
// "serial" (null when the fan has none), "ready", and for a fan that cannot
// be opened "reason" and "fix".
std::string FanListJson(const std::vector<FanEntry>& fans);

// 0 when no fan is there or some fan is ready, 1 when none of the fans may
// be opened.
int FanListStatus(const std::vector<FanEntry>& fans);

}  // namespace rotalux::cli
