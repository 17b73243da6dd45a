#pragma once

#include <QPoint>
#include <climits>
#include <vector>

namespace rotalux {

// One row's run of a cell's pixels, both ends included.
struct RowSpan {
  int y;
  int from;
  int to;
};

// Works out the pixels of small convex polygons with their outline, without
// smoothing: every pixel on the straight lines between consecutive corners
// and every pixel between them on the same row, clipped to a width x height
// image.
class CellSpans {
 public:
  CellSpans(int width, int height);

  // Appends the polygon's spans to `spans`, top row first.
  void Add(const QPoint* corners, int count, std::vector<RowSpan>& spans);

 private:
  void Trace(QPoint from, QPoint to);
  void Mark(int x, int y);

  int width_;
  int height_;
  // Per row of the image, the outline's leftmost and rightmost pixel; rows
  // the current polygon does not touch hold an empty span.
  std::vector<int> left_;
  std::vector<int> right_;
  int top_ = INT_MAX;
  int bottom_ = INT_MIN;
};

}  // namespace rotalux
