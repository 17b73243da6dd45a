#include "preview/cell_spans.h"

#include <algorithm>
#include <cstdlib>

namespace rotalux {

CellSpans::CellSpans(int width, int height)
    : width_(width), height_(height), left_(height, INT_MAX), right_(height, INT_MIN) {}

void CellSpans::Add(const QPoint* corners, int count, std::vector<RowSpan>& spans) {
  for (int i = 0; i < count; ++i) Trace(corners[i], corners[(i + 1) % count]);
  for (int y = top_; y <= bottom_; ++y) {
    const int from = std::max(left_[y], 0);
    const int to = std::min(right_[y], width_ - 1);
    if (from <= to) spans.push_back({y, from, to});
    left_[y] = INT_MAX;
    right_[y] = INT_MIN;
  }
  top_ = INT_MAX;
  bottom_ = INT_MIN;
}

// Bresenham's line, both ends included.
void CellSpans::Trace(QPoint from, QPoint to) {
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

void CellSpans::Mark(int x, int y) {
  if (y < 0 || y >= height_) return;
  left_[y] = std::min(left_[y], x);
  right_[y] = std::max(right_[y], x);
  top_ = std::min(top_, y);
  bottom_ = std::max(bottom_, y);
}

}  // namespace rotalux
