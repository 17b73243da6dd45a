#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rotalux {

// The SHA-256 of what a fan received, in lowercase hex, as `sha256sum`
// prints it for the download image.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace rotalux
