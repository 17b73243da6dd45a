#pragma once

#include <QImage>
#include <QSize>
#include <vector>

#include "preview/cell_spans.h"
#include "preview/preview_frame.h"
#include "table/table_types.h"

namespace rotalux {

// The window's disc is 160 x 160 pixels; the ring radii are given for it.
inline constexpr int kDiscSize = 160;

// Paints the discs of one image size in one mode: a gray fill and one red
// cell for every lit LED among the LEDs of the mode (12 in Chinese, 7 in
// English mode; higher bits are never drawn). An image of another size than
// 160 x 160 gets the same disc with every radius scaled by its size / 160, so
// exports stay sharp at any size. Each cell's pixels are worked out once, on
// construction, so that a frame costs little more than writing its pixels.
class DiscPainter {
 public:
  DiscPainter(QSize size, LanguageMode mode);

  LanguageMode Mode() const { return mode_; }
  QSize Size() const { return size_; }

  // Makes `image` a Format_RGB32 image of the painter's size when it is not one, then
  // paints the whole disc of `frame` into it.
  void Draw(QImage& image, const PreviewFrame& frame) const;

 private:
  QSize size_;
  LanguageMode mode_;
  int leds_;
  // The spans of cell (position, bit) are spans_[first_[c]] up to
  // spans_[first_[c + 1]], with c = position * leds_ + bit.
  std::vector<RowSpan> spans_;
  std::vector<int> first_;
};

// DrawPreview: paints the whole disc of `frame` into `image` at its own size,
// for a single picture; a run of frames keeps one DiscPainter.
void DrawPreview(QImage& image, const PreviewFrame& frame, LanguageMode mode);

}  // namespace rotalux
