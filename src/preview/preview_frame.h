#pragma once

#include <array>
#include <cstdint>

#include "table/table_types.h"

namespace rotalux {

// What the preview disc holds: 156 LED words by position. Position x is drawn
// at angle x * 2pi/156, counted from straight down and growing counterclockwise.
using PreviewFrame = std::array<std::uint16_t, kColumns>;

// Half the revolution: the middle of the line, at the top of the disc.
inline constexpr int kHalfWidth = kColumns / 2;

}  // namespace rotalux
