#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/picture_columns.h"

namespace rotalux {

// A picture file Rotalux reads: PNG, JPEG, BMP and GIF (its first frame)
// through Qt's image readers, SVG and SVGZ drawn by Qt SVG; transparency is
// kept. Larger files are refused.
inline constexpr std::size_t kMostPictureBytes = 64 * 1024 * 1024;

// The picture in the file at `path` (bytes, as the system names it), an SVG
// drawn large enough for the mode's line; none when it cannot be read, and
// `fault` then names the file and says why, on one line.
// How a picture's bytes are read: decoded as a bitmap, or drawn as SVG (or
// SVGZ, gzipped).
enum class PictureKind { Bitmap, Svg };

// The picture in `bytes`, as ReadPictureFile reads a file's; none when they
// cannot be read, and `reason` then says why.
std::optional<Raster> ReadPictureBytes(std::string_view bytes, PictureKind kind, LanguageMode mode,
                                       std::string& reason);

std::optional<Raster> ReadPictureFile(const std::string& path, LanguageMode mode,
                                      std::string& fault);

}  // namespace rotalux
