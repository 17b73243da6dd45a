#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "table/message_table.h"

namespace rotalux {

// Every line sent is one block, and fewer than seven lines are followed by an
// end block; a block is exactly 40 payloads.
inline constexpr int kBlockBytes = 320;
inline constexpr int kPayloadBytes = 8;
inline constexpr int kEndBlockBelowLines = 7;

using DownloadImage = std::vector<std::uint8_t>;
using Payload = std::array<std::uint8_t, kPayloadBytes>;

// The bytes sent to the fan: the blocks of lines 0 .. CountUsedLines() - 1,
// then the end block when fewer than seven lines go.
DownloadImage BuildDownloadImage(const MessageTable& table);

int PayloadCount(const DownloadImage& image);
// Image bytes 8p .. 8p + 7; p is below PayloadCount(image).
Payload PayloadAt(const DownloadImage& image, int p);

}  // namespace rotalux
