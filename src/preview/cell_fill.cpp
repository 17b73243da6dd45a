#include "preview/cell_fill.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rotalux {

CellFill::CellFill(QImage& image, QRgb colour)
    : bits_(image.bits()),
      bytesPerLine_(image.bytesPerLine()),
      width_(image.width()),
      height_(image.height()),
      colour_(colour),
      spans_(2 * static_cast<std::size_t>(height_)),
      left_(spans_.data()),
      right_(spans_.data() + height_) {
  std::fill(left_, right_, INT_MAX);
  std::fill(right_, right_ + height_, INT_MIN);
}

void CellFill::Fill(const QPoint* corners, int count) {
  for (int i = 0; i < count; ++i) Trace(corners[i], corners[(i + 1) % count]);
  for (int y = top_; y <= bottom_; ++y) {
    const int from = left_[y] < 0 ? 0 : left_[y];
    const int to = right_[y] >= width_ ? width_ - 1 : right_[y];
    auto* row = reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_);
    for (int x = from; x <= to; ++x) row[x] = colour_;
    left_[y] = INT_MAX;
    right_[y] = INT_MIN;
  }
  top_ = INT_MAX;
  bottom_ = INT_MIN;
}

// Bresenham's line, both ends included.
void CellFill::Trace(QPoint from, QPoint to) {
  int x = from.x();
  int y = from.y();
  const int endX = to.x();
  const int endY = to.y();
  const int dx = std::abs(endX - x);
  const int dy = -std::abs(endY - y);
  const int stepX = x < endX ? 1 : -1;
  const int stepY = y < endY ? 1 : -1;
  int error = dx + dy;
  while (true) {
    Mark(x, y);
    if (x == endX && y == endY) return;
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
  if (y < 0 || y >= height_) return;
  if (x < left_[y]) left_[y] = x;
  if (x > right_[y]) right_[y] = x;
  if (y < top_) top_ = y;
  if (y > bottom_) bottom_ = y;
}

}  // namespace rotalux
