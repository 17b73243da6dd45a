#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace rotalux {

// The store's times are whole seconds of UTC, written as RFC 3339 with a 'Z':
// "2027-01-04T22:40:00Z".
std::string Rfc3339Utc(std::chrono::system_clock::time_point time);
// A time written so, exactly; none for anything else.
std::optional<std::chrono::system_clock::time_point> ParseRfc3339Utc(std::string_view text);
// The same time without punctuation, as a name can hold it: "20270104T224000Z".
std::string CompactUtc(std::chrono::system_clock::time_point time);

}  // namespace rotalux
