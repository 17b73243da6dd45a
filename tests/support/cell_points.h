#pragma once

#include "editor/polar_grid.h"

namespace rotalux::testing {

inline const char* NameOf(LanguageMode mode) {
  return mode == LanguageMode::English ? "English" : "Chinese";
}

// An image point well inside the cell, halfway across its ring and its sector.
inline GridPoint InsideCell(LanguageMode mode, GridCell cell) {
  const GridGeometry& geometry = GeometryOf(mode);
  const double radius = (geometry.RingInner(cell.bit) + geometry.RingOuter(cell.bit)) / 2.0;
  return PointAt(radius, (AngleOfPosition(cell.position) + AngleOfPosition(cell.position + 1)) / 2);
}

}  // namespace rotalux::testing
