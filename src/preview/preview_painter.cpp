#include "preview/preview_painter.h"

#include <QColor>
#include <QPoint>
#include <algorithm>
#include <bit>
#include <cmath>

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

// Coordinates are truncated toward zero; tests/preview/disc_pixels_test.cpp pins
// the pixels this gives.
QPoint Corner(float cx, float cy, float radius, float sine, float cosine) {
  return QPoint(static_cast<int>(cx + radius * sine), static_cast<int>(cy + radius * cosine));
}

}  // namespace

DiscPainter::DiscPainter(QSize size, LanguageMode mode)
    : size_(size), mode_(mode), leds_(RingsOf(mode).leds) {
  const Rings rings = RingsOf(mode);
  const float scale = static_cast<float>(std::min(size.width(), size.height())) / kDiscSize;
  const float cx = size.width() * 0.5f;
  const float cy = size.height() * 0.5f;
  CellSpans cells(size.width(), size.height());
  for (int x = 0; x < kColumns; ++x) {
    // Single precision throughout: sin and cos of float angles.
    const float a0 = x * kAngleStep;
    const float a1 = (x + 1) * kAngleStep;
    const float sin0 = std::sin(a0), cos0 = std::cos(a0);
    const float sin1 = std::sin(a1), cos1 = std::cos(a1);
    for (int bit = 0; bit < rings.leds; ++bit) {
      const float r1 = static_cast<float>(rings.innerRadius + kRingWidth * bit) * scale;
      const float r2 = r1 + kRingWidth * scale;
      const QPoint cell[] = {Corner(cx, cy, r1, sin0, cos0), Corner(cx, cy, r2, sin0, cos0),
                             Corner(cx, cy, r2, sin1, cos1), Corner(cx, cy, r1, sin1, cos1)};
      first_.push_back(static_cast<int>(spans_.size()));
      cells.Add(cell, 4, spans_);
    }
  }
  first_.push_back(static_cast<int>(spans_.size()));
}

void DiscPainter::Draw(QImage& image, const PreviewFrame& frame) const {
  if (image.size() != size_ || image.format() != QImage::Format_RGB32) {
    image = QImage(size_, QImage::Format_RGB32);
  }
  image.fill(kBackground);
  uchar* const bits = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  const unsigned drawnBits = (1u << leds_) - 1;
  for (int x = 0; x < kColumns; ++x) {
    for (unsigned word = frame[x] & drawnBits; word != 0; word &= word - 1) {
      const int cell = x * leds_ + std::countr_zero(word);
      const RowSpan* span = spans_.data() + first_[cell];
      const RowSpan* const end = spans_.data() + first_[cell + 1];
      for (; span != end; ++span) {
        auto* row = reinterpret_cast<QRgb*>(bits + span->y * bytesPerLine);
        for (int p = span->from; p <= span->to; ++p) row[p] = kLit;
      }
    }
  }
}

void DrawPreview(QImage& image, const PreviewFrame& frame, LanguageMode mode) {
  DiscPainter(image.size(), mode).Draw(image, frame);
}

}  // namespace rotalux
