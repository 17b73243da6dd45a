#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rotalux {

// The SHA-256 of a download image in lowercase hex, as `sha256sum` prints
// it for the bytes of `rotalux-cli image`: the table's ETag.
std::string ImageDigest(std::span<const std::uint8_t> bytes);

}  // namespace rotalux
