#include "editor/grid_painter.h"

#include <QPainter>
#include <QPoint>
#include <cstring>

namespace rotalux {

namespace {

// Never drawn (no grid colour is pure green): what is not this colour after one
// element is drawn is the element.
constexpr QRgb kUntouched = 0xFF00FF00;
// Wider than any pen: the pixels an element may set around its corners.
constexpr int kPenMargin = 2;

QPoint At(double radius, double angle) {
  const GridPoint point = PointAt(radius, angle);
  return {point.x, point.y};
}

// Largest first, each filled with the canvas over the last.
void PaintCircles(QPainter& painter, const GridGeometry& geometry, const QColor& canvas) {
  painter.setBrush(canvas);
  for (int i = 1; i <= geometry.circleCount; ++i) {
    const int inset = geometry.ringWidth * i;
    // A one-pixel pen draws right of and below a QRect's edges, so a box of
    // side - 1 puts the outline on the `side` pixels from `inset` on.
    // tests/editor/grid_pixels_test.cpp pins these pixels.
    const int side = kGridImageSize - 2 * inset;
    painter.drawEllipse(QRect(inset, inset, side - 1, side - 1));
  }
}

QRect AreaAround(const QPolygon& element) {
  return element.boundingRect()
      .adjusted(-kPenMargin, -kPenMargin, kPenMargin, kPenMargin)
      .intersected(QRect(0, 0, kGridImageSize, kGridImageSize));
}

}  // namespace

GridPainter::GridPainter(LanguageMode mode, const GridColours& colours)
    : mode_(mode),
      colours_(colours),
      geometry_(GeometryOf(mode)),
      drawnBits_(geometry_.lastDrawnBit - geometry_.firstDrawnBit + 1),
      circles_(kGridImageSize, kGridImageSize, QImage::Format_RGB32) {
  circles_.fill(colours_.canvas);
  {
    QPainter painter(&circles_);
    painter.setPen(colours_.lines);
    PaintCircles(painter, geometry_, colours_.canvas);
  }

  QImage canvas(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  canvas.fill(kUntouched);
  QPainter painter(&canvas);
  painter.setPen(colours_.lines);
  painter.setBrush(colours_.cells);
  for (int x = 0; x < kColumns; ++x) {
    const double first = AngleOfPosition(x);
    const double next = AngleOfPosition(x + 1);
    const QPolygon spoke({At(kSpokeInnerRadius, first), At(geometry_.outerRadius, first)});
    painter.drawLine(spoke[0], spoke[1]);
    Record(canvas, AreaAround(spoke));
    for (int bit = geometry_.firstDrawnBit; bit <= geometry_.lastDrawnBit; ++bit) {
      const int inner = geometry_.RingInner(bit);
      const int outer = geometry_.RingOuter(bit);
      const QPolygon cell({At(inner, first), At(outer, first), At(outer, next), At(inner, next)});
      painter.drawPolygon(cell);
      Record(canvas, AreaAround(cell));
    }
  }
  first_.push_back(static_cast<int>(runs_.size()));
}

// Keeps the pixels the last element set in `area` as runs, and wipes them.
void GridPainter::Record(QImage& canvas, const QRect& area) {
  first_.push_back(static_cast<int>(runs_.size()));
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (row[x] == kUntouched) continue;
      const QRgb colour = row[x];
      const int from = x;
      while (x + 1 <= area.right() && row[x + 1] == colour) ++x;
      runs_.push_back({y * kGridImageSize + from, x - from + 1, colour});
      std::fill(row + from, row + x + 1, kUntouched);
    }
  }
}

void GridPainter::Paint(QImage& image, const PolarGrid& grid) const {
  if (image.size() != circles_.size() || image.format() != QImage::Format_RGB32 ||
      image.bytesPerLine() != circles_.bytesPerLine()) {
    image = QImage(circles_.size(), QImage::Format_RGB32);
  }
  // Rows of the same length without padding: the pixels are one run of bytes.
  std::memcpy(image.bits(), circles_.constBits(), circles_.sizeInBytes());
  auto* pixels = reinterpret_cast<QRgb*>(image.bits());
  const auto write = [&](int element) {
    for (int i = first_[element]; i < first_[element + 1]; ++i) {
      const Run& run = runs_[i];
      std::fill(pixels + run.offset, pixels + run.offset + run.length, run.colour);
    }
  };
  for (int x = 0; x < kColumns; ++x) {
    write(Spoke(x));
    for (int bit = geometry_.firstDrawnBit; bit <= geometry_.lastDrawnBit; ++bit) {
      if (grid[x] & (1u << bit)) write(Cell(x, bit));
    }
  }
}

}  // namespace rotalux
