#pragma once

#include <cstdint>
#include <vector>

#include "fan/download_image.h"

namespace rotalux::testing {

// The blocks of `lines` lines with bytes that vary from report to report,
// then the end block when fewer than seven lines go: an image of the shape
// the download image builder makes.
inline std::vector<std::uint8_t> TestImage(int lines) {
  std::vector<std::uint8_t> image;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < kBlockBytes; ++i) {
      image.push_back(static_cast<std::uint8_t>(i == 0 ? 0xA0 : i == 1 ? 0x10 : line * 37 + i));
    }
  }
  if (lines < kEndBlockBelowLines) {
    const std::vector<std::uint8_t> head = {0xA0, 0x10, 0xFF, static_cast<std::uint8_t>(lines)};
    image.insert(image.end(), head.begin(), head.end());
    image.resize(image.size() + kBlockBytes - head.size(), 0xFF);
  }
  return image;
}

}  // namespace rotalux::testing
