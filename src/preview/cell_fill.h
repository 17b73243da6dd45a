#pragma once

#include <QImage>
#include <QPoint>
#include <climits>
#include <vector>

namespace rotalux {

// Fills small convex polygons with their outline in one colour, without
// smoothing: every pixel on the straight lines between consecutive corners
// and every pixel between them on the same row. The preview draws up to
// 1872 cells every tick; QPainter took about a millisecond for them.
class CellFill {
 public:
  // `image` must be a 32-bit image (Format_RGB32 or ARGB32) that outlives the
  // fill and is not resized or copied into meanwhile.
  CellFill(QImage& image, QRgb colour);

  void Fill(const QPoint* corners, int count);

 private:
  void Trace(QPoint from, QPoint to);
  void Mark(int x, int y);

  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_;
  int height_;
  QRgb colour_;
  // Per row of the image, the outline's leftmost pixel (left_) and rightmost
  // pixel (right_); rows the current cell does not touch hold an empty span.
  std::vector<int> spans_;
  int* left_;
  int* right_;
  int top_ = INT_MAX;
  int bottom_ = INT_MIN;
};

}  // namespace rotalux
