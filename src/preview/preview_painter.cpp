#include "preview/preview_painter.h"

#include <QColor>
#include <QPoint>
#include <algorithm>
#include <cmath>

#include "preview/cell_fill.h"

namespace rotalux {

namespace {

constexpr QRgb kBackground = 0xFF808080;
constexpr QRgb kLit = 0xFFFF0000;

// One angular step of the fan, 2pi / 156, in single precision as the disc is computed.
constexpr float kAngleStep = 0.04027682889217683f;
constexpr int kRingWidth = 3;

struct Rings {
  int innerRadius;  // of the ring of bit 0, the LED nearest the hub
  int leds;
};

Rings RingsOf(LanguageMode mode) {
  return mode == LanguageMode::Chinese ? Rings{38, 12} : Rings{43, 7};
}

// Coordinates are truncated toward zero, as the cells have always been drawn.
QPoint Corner(float cx, float cy, float radius, float sine, float cosine) {
  return QPoint(static_cast<int>(cx + radius * sine), static_cast<int>(cy + radius * cosine));
}

}  // namespace

void DrawPreview(QImage& image, const PreviewFrame& frame, LanguageMode mode) {
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  image.fill(kBackground);
  CellFill cells(image, kLit);

  const Rings rings = RingsOf(mode);
  const float scale = static_cast<float>(std::min(image.width(), image.height())) / kDiscSize;
  const float cx = image.width() * 0.5f;
  const float cy = image.height() * 0.5f;
  const unsigned drawnBits = (1u << rings.leds) - 1;
  for (int x = 0; x < kColumns; ++x) {
    const unsigned word = frame[x] & drawnBits;
    if (word == 0) continue;
    // Single precision throughout: sin and cos of float angles.
    const float a0 = x * kAngleStep;
    const float a1 = (x + 1) * kAngleStep;
    const float sin0 = std::sin(a0), cos0 = std::cos(a0);
    const float sin1 = std::sin(a1), cos1 = std::cos(a1);
    for (int bit = 0; bit < rings.leds; ++bit) {
      if ((word >> bit & 1u) == 0) continue;
      const float r1 = static_cast<float>(rings.innerRadius + kRingWidth * bit) * scale;
      const float r2 = r1 + kRingWidth * scale;
      const QPoint cell[] = {Corner(cx, cy, r1, sin0, cos0), Corner(cx, cy, r2, sin0, cos0),
                             Corner(cx, cy, r2, sin1, cos1), Corner(cx, cy, r1, sin1, cos1)};
      cells.Fill(cell, 4);
    }
  }
}

}  // namespace rotalux
