#pragma once

#include <optional>
#include <string>

#include "editor/picture_columns.h"

namespace rotalux {

// A picture file Rotalux reads: PNG, JPEG, BMP and GIF (its first frame)
// through Qt's image readers, SVG and SVGZ drawn by Qt SVG; transparency is
// kept. Larger files are refused.
inline constexpr std::size_t kMostPictureBytes = 64 * 1024 * 1024;

// The picture in the file at `path` (bytes, as the system names it), an SVG
// drawn large enough for the mode's line; none when it cannot be read, and
// `fault` then names the file and says why, on one line.
std::optional<Raster> ReadPictureFile(const std::string& path, LanguageMode mode,
                                      std::string& fault);

}  // namespace rotalux
