#include "editor/grid_painter.h"

#include <QPainter>
#include <QPoint>

namespace rotalux {

namespace {

QPoint At(double radius, double angle) {
  const GridPoint point = PointAt(radius, angle);
  return {point.x, point.y};
}

// Largest first, each filled white over the last.
void PaintCircles(QPainter& painter, const GridGeometry& geometry) {
  painter.setBrush(Qt::white);
  for (int i = 1; i <= geometry.circleCount; ++i) {
    const int inset = geometry.ringWidth * i;
    // The box's right and bottom edges lie outside the circle, as the
    // toolkit the grid was designed with drew it.
    const int side = kGridImageSize - 2 * inset;
    painter.drawEllipse(QRect(inset, inset, side - 1, side - 1));
  }
}

void PaintPosition(QPainter& painter, const GridGeometry& geometry, int position,
                   std::uint16_t word) {
  const double first = AngleOfPosition(position);
  const double next = AngleOfPosition(position + 1);
  painter.drawLine(At(kSpokeInnerRadius, first), At(geometry.outerRadius, first));
  for (int bit = geometry.firstDrawnBit; bit <= geometry.lastDrawnBit; ++bit) {
    if (!(word & (1u << bit))) continue;
    const int inner = geometry.RingInner(bit);
    const int outer = geometry.RingOuter(bit);
    const QPoint cell[] = {At(inner, first), At(outer, first), At(outer, next), At(inner, next)};
    painter.drawPolygon(cell, 4);
  }
}

}  // namespace

void PaintGrid(QImage& image, const PolarGrid& grid, LanguageMode mode) {
  const GridGeometry& geometry = GeometryOf(mode);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  PaintCircles(painter, geometry);
  painter.setBrush(Qt::red);
  for (int x = 0; x < kColumns; ++x) PaintPosition(painter, geometry, x, grid[x]);
}

}  // namespace rotalux
