#pragma once

#include <QImage>
#include <QPolygon>
#include <vector>

#include "editor/polar_grid.h"
#include "theme/theme_colours.h"

namespace rotalux {

// The outline of a cell in the 500 x 500 picture, as DrawGrid draws it.
QPolygon CellPolygon(LanguageMode mode, GridCell cell);

// Paints the picture of DrawGrid in one mode and colours: on the canvas
// (white), the mode's circles and 156 spokes in the lines' colour (black) and
// every lit LED among the drawn bits as a cell (red) outlined in the lines'
// colour. On construction the circles, each spoke and each cell are drawn
// once with QPainter and kept as the runs of pixels they set; a grid then
// costs a copy of the circles and writing the runs of its spokes and lit
// cells, in the order QPainter drew them, so that the pixels are QPainter's.
//
// A picture of another side than kGridImageSize, for a screen of more pixels
// per point, has every radius, inset and line width scaled by side /
// kGridImageSize; the cells stay where the editor's hit test, which works on
// the 500 x 500 picture, finds them.
class GridPainter {
 public:
  explicit GridPainter(LanguageMode mode, int side = kGridImageSize,
                       const GridColours& colours = {});

  LanguageMode Mode() const { return mode_; }
  int Side() const { return circles_.width(); }
  const GridColours& Colours() const { return colours_; }

  // Makes `image` a Side() square Format_RGB32 image when it is not one,
  // then paints the whole picture of `grid` into it.
  void Paint(QImage& image, const PolarGrid& grid) const;

 private:
  // Pixels offset .. offset + length - 1 of the image, counted row by row.
  struct Run {
    int offset;
    int length;
    QRgb colour;
  };

  void Record(QImage& canvas, const QRect& area);
  // Each position's spoke is followed by its cells, bit by bit.
  int Spoke(int position) const { return position * (1 + drawnBits_); }
  int Cell(int position, int bit) const {
    return Spoke(position) + 1 + bit - geometry_.firstDrawnBit;
  }

  LanguageMode mode_;
  GridColours colours_;
  const GridGeometry& geometry_;
  int drawnBits_;
  QImage circles_;
  // Element e's runs are runs_[first_[e]] up to runs_[first_[e + 1]].
  std::vector<Run> runs_;
  std::vector<int> first_;
};

}  // namespace rotalux
