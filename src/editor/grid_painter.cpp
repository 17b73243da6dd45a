#include "editor/grid_painter.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace rotalux {

namespace {

// Never drawn (no grid colour is pure green): what is not this colour after one
// element is drawn is the element.
constexpr QRgb kUntouched = 0xFF00FF00;

// The grid's geometry in the pixels of a square image of side `side`: every
// length of the 500 x 500 picture times side / 500, lines as wide as one of
// its pixels rounded to whole pixels.
class Scaled {
 public:
  explicit Scaled(int side)
      : side_(side),
        scale_(static_cast<double>(side) / kGridImageSize),
        centre_(side * 0.5),
        penWidth_(std::max(1, static_cast<int>(std::lround(scale_)))) {}

  int Side() const { return side_; }
  int PenWidth() const { return penWidth_; }
  int Length(int length) const { return static_cast<int>(std::lround(length * scale_)); }
  // As PointAt, truncated toward zero.
  QPoint At(double radius, double angle) const {
    return {static_cast<int>(centre_ + radius * scale_ * std::sin(angle)),
            static_cast<int>(centre_ + radius * scale_ * std::cos(angle))};
  }
  // Wider than any pen: the pixels an element may set around its corners.
  int Margin() const { return penWidth_ + 1; }

 private:
  int side_;
  double scale_;
  double centre_;
  int penWidth_;
};

// Largest first, each filled with the canvas over the last.
void PaintCircles(QPainter& painter, const GridGeometry& geometry, const Scaled& scaled,
                  const QColor& canvas) {
  painter.setBrush(canvas);
  // An aliased pen of width w covers, on the middle row of an ellipse, the
  // w / 2 pixels left of its box's left edge and the edge's own pixel
  // onwards, and at its right edge the pixels up to max(0, w / 2 - 1) past
  // it; this box puts each outline on the w pixels from `inset` inwards on
  // every side. tests/editor/grid_pixels_test.cpp pins the pixels of the
  // one-pixel pen.
  const int width = scaled.PenWidth();
  const int before = width / 2;
  const int after = std::max(0, width / 2 - 1);
  for (int i = 1; i <= geometry.circleCount; ++i) {
    const int inset = scaled.Length(geometry.ringWidth * i);
    const int side = scaled.Side() - 2 * inset - 1 - before - after;
    painter.drawEllipse(QRect(inset + before, inset + before, side, side));
  }
}

QPolygon CellIn(const Scaled& scaled, const GridGeometry& geometry, GridCell cell) {
  const int inner = geometry.RingInner(cell.bit);
  const int outer = geometry.RingOuter(cell.bit);
  const double first = AngleOfPosition(cell.position);
  const double next = AngleOfPosition(cell.position + 1);
  return QPolygon({scaled.At(inner, first), scaled.At(outer, first), scaled.At(outer, next),
                   scaled.At(inner, next)});
}

QRect AreaAround(const QPolygon& element, const Scaled& scaled) {
  const int margin = scaled.Margin();
  return element.boundingRect()
      .adjusted(-margin, -margin, margin, margin)
      .intersected(QRect(0, 0, scaled.Side(), scaled.Side()));
}

}  // namespace

QPolygon CellPolygon(LanguageMode mode, GridCell cell) {
  return CellIn(Scaled(kGridImageSize), GeometryOf(mode), cell);
}

GridPainter::GridPainter(LanguageMode mode, int side, const GridColours& colours)
    : mode_(mode),
      colours_(colours),
      geometry_(GeometryOf(mode)),
      drawnBits_(geometry_.lastDrawnBit - geometry_.firstDrawnBit + 1),
      circles_(side, side, QImage::Format_RGB32) {
  const Scaled scaled(side);
  const QPen pen(colours_.lines, scaled.PenWidth());
  circles_.fill(colours_.canvas);
  {
    QPainter painter(&circles_);
    painter.setPen(pen);
    PaintCircles(painter, geometry_, scaled, colours_.canvas);
  }

  QImage canvas(side, side, QImage::Format_RGB32);
  canvas.fill(kUntouched);
  QPainter painter(&canvas);
  painter.setPen(pen);
  painter.setBrush(colours_.cells);
  for (int x = 0; x < kColumns; ++x) {
    const double first = AngleOfPosition(x);
    const QPolygon spoke(
        {scaled.At(kSpokeInnerRadius, first), scaled.At(geometry_.outerRadius, first)});
    painter.drawLine(spoke[0], spoke[1]);
    Record(canvas, AreaAround(spoke, scaled));
    for (int bit = geometry_.firstDrawnBit; bit <= geometry_.lastDrawnBit; ++bit) {
      const QPolygon cell = CellIn(scaled, geometry_, {x, bit});
      painter.drawPolygon(cell);
      Record(canvas, AreaAround(cell, scaled));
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
      runs_.push_back({y * canvas.width() + from, x - from + 1, colour});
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
