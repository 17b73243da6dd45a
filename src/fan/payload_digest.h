#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rotalux {

// The SHA-256 of what a fan received, in lowercase hex, as `sha256sum`
// prints it for the download image. It names a table wherever one is
// compared: what a fan holds, a stored table's ETag.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace rotalux
