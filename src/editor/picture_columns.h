#pragma once

#include <cstdint>
#include <vector>

#include "table/table_types.h"

namespace rotalux {

// One pixel of a picture as the fan can show it: its brightness and how
// opaque it is, each 0..255.
struct Pixel {
  std::uint8_t luminance = 0;
  std::uint8_t alpha = 0;

  bool operator==(const Pixel&) const = default;
};

// A picture row by row, top row first.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Raster() = default;
  Raster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The brightness of a colour as the eye weighs it (ITU-R BT.601), 0..255.
std::uint8_t Luminance(int red, int green, int blue);

// A pixel counts as transparent, and stays dark, below half opacity.
inline constexpr int kOpaqueAlpha = 128;

// The picture fitted into the line: as many rows as the mode has LEDs, at
// most 156 columns, its aspect ratio kept. Each pixel is the average of the
// part of the picture it covers, the colour weighted by opacity.
Raster FitToLine(const Raster& picture, LanguageMode mode);

// How pixels become LEDs: an opaque pixel is lit when its luminance is at
// least `level`; `invert` swaps lit and dark across the whole picture, its
// transparent parts included.
struct Threshold {
  int level = 0;
  bool invert = false;

  bool operator==(const Threshold&) const = default;
};

inline constexpr int kLevels = 256;

// Otsu's threshold over the opaque pixels: the level that best separates
// them into a dark and a bright class (in the middle of the empty levels
// between the classes). A picture of one shade gets half its luminance, so
// the shade is lit whatever it is.
int OtsuLevel(const Raster& fitted);

// The fitted picture as a line: centred in the 156 columns and among the
// mode's LEDs, reading from column 0 on the left, its top row in the
// highest bit of the mode. Columns and bits outside the picture are dark.
ColumnImage PictureColumns(const Raster& fitted, LanguageMode mode, Threshold threshold);

}  // namespace rotalux
