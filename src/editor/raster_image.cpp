/*
 * Converts an image of any Qt format to 32-bit ARGB first, so that every scan line can be read as
 * QRgb values, then stores luminance and alpha per pixel.
 */
#include "editor/raster_image.h"

namespace rotalux {

Raster RasterOf(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  Raster raster(argb.width(), argb.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      raster.At(x, y) = {Luminance(qRed(line[x]), qGreen(line[x]), qBlue(line[x])),
                         static_cast<std::uint8_t>(qAlpha(line[x]))};
    }
  }
  return raster;
}

}  // namespace rotalux
