#pragma once

#include <chrono>
#include <string>

namespace rotalux {

// A time as RFC 3339 in UTC, to the second: "2027-03-01T09:30:00Z".
std::string Rfc3339(std::chrono::system_clock::time_point time);

}  // namespace rotalux
