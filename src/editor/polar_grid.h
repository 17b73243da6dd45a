#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "table/table_types.h"

namespace rotalux {

// The picture being edited: position x holds column 155 - x of the line, the
// order of the preview's source frame, and is drawn at angle x * 2π/156.
using PolarGrid = std::array<std::uint16_t, kColumns>;

// The editor's image is a square of this side; its centre is the disc's.
inline constexpr int kGridImageSize = 500;
inline constexpr int kGridCentre = kGridImageSize / 2;
// Spokes start on the innermost circle in both modes.
inline constexpr int kSpokeInnerRadius = 130;

// The polar grid of a mode, all in pixels of the 500 x 500 image.
struct GridGeometry {
  int firstDrawnBit;
  int lastDrawnBit;
  // Ring b spans RingInner(b)..RingOuter(b); the outermost ring ends here,
  // which is also where the spokes end.
  int outerRadius;
  int ringWidth;
  // Circles i = 1..circleCount have radius kGridCentre - ringWidth * i.
  int circleCount;
  // A press counts between these distances from the centre, both included.
  int nearestPress;
  int farthestPress;
  // Cleared with an erased cell besides the cell's own bit.
  std::uint16_t eraseMask;

  int RingInner(int bit) const { return outerRadius - ringWidth * (lastDrawnBit + 1 - bit); }
  int RingOuter(int bit) const { return RingInner(bit) + ringWidth; }
};

const GridGeometry& GeometryOf(LanguageMode mode);

// One LED of the picture: the position (0..155) and the bit of its word.
struct GridCell {
  int position;
  int bit;

  bool operator==(const GridCell&) const = default;
};

// The cell whose sector, as drawn, holds the image point (x, y); none in the
// centre, in the middle area and more than a pixel outside the outermost
// circle. In Chinese mode the band just inside the innermost circle is bit 0,
// which the grid does not draw but which the fan shows.
std::optional<GridCell> CellAt(LanguageMode mode, int x, int y);

// The image point at `radius` and `angle` (radians; 0 points straight down
// from the centre and angles grow counterclockwise on the screen), each
// coordinate truncated toward zero.
struct GridPoint {
  int x;
  int y;
};
GridPoint PointAt(double radius, double angle);

// The angle of position x's first edge; the sector runs to the next position's.
double AngleOfPosition(int position);

}  // namespace rotalux
