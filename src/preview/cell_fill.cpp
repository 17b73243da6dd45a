#include "preview/cell_fill.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rotalux {

CellFill::CellFill(QImage& image, QRgb colour)
    : image_(image),
      colour_(colour),
      left_(image.height(), INT_MAX),
      right_(image.height(), INT_MIN),
      top_(INT_MAX),
      bottom_(INT_MIN) {}

void CellFill::Fill(const QPoint* corners, int count) {
  for (int i = 0; i < count; ++i) Trace(corners[i], corners[(i + 1) % count]);
  for (int y = top_; y <= bottom_; ++y) {
    const int from = std::max(left_[y], 0);
    const int to = std::min(right_[y], image_.width() - 1);
    if (from <= to) {
      auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
      std::fill(row + from, row + to + 1, colour_);
    }
    left_[y] = INT_MAX;
    right_[y] = INT_MIN;
  }
  top_ = INT_MAX;
  bottom_ = INT_MIN;
}

// Bresenham's line, both ends included.
void CellFill::Trace(QPoint from, QPoint to) {
  const int dx = std::abs(to.x() - from.x());
  const int dy = -std::abs(to.y() - from.y());
  const int stepX = from.x() < to.x() ? 1 : -1;
  const int stepY = from.y() < to.y() ? 1 : -1;
  int error = dx + dy;
  int x = from.x();
  int y = from.y();
  while (true) {
    Mark(x, y);
    if (x == to.x() && y == to.y()) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void CellFill::Mark(int x, int y) {
  if (y < 0 || y >= image_.height()) return;
  left_[y] = std::min(left_[y], x);
  right_[y] = std::max(right_[y], x);
  top_ = std::min(top_, y);
  bottom_ = std::max(bottom_, y);
}

}  // namespace rotalux
