#pragma once

#include <string>
#include <string_view>

namespace rotalux {

// A fan's id in the API: `name` (its port path, a node, a simulated fan's
// name) in lowercase, each run of other characters than [a-z0-9] one '-',
// none at either end: "1-1.2" is "1-1-2". It stays while the fan stays in
// that port.
std::string FanId(std::string_view name);

}  // namespace rotalux
