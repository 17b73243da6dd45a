#pragma once

#include "fan/payloads.h"
#include "table/message_table.h"

namespace rotalux {

// Every line sent is one block, and fewer than seven lines are followed by an
// end block; a block is exactly 40 payloads.
inline constexpr int kBlockBytes = 320;
inline constexpr int kEndBlockBelowLines = 7;

// The bytes sent to the fan: the blocks of lines 0 .. CountUsedLines() - 1,
// then the end block when fewer than seven lines go.
DownloadImage BuildDownloadImage(const MessageTable& table);

}  // namespace rotalux
