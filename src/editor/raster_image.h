#pragma once

#include <QImage>

#include "editor/picture_columns.h"

namespace rotalux {

// Each pixel of the image as its luminance and opacity.
Raster RasterOf(const QImage& image);

}  // namespace rotalux
