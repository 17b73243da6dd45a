#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotalux {

// Writes the bytes to a new file beside `path` and renames it over the
// target only once it is complete, so a failure never leaves a damaged file
// where a good one stood. Returns the message for the user on failure.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace rotalux
