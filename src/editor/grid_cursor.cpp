/*
 * Moves the grid editor's keyboard cursor one cell at a time and puts a cell into words, keeping
 * no state: each call works from the cell, mode or grid passed in.
 */
#include "editor/grid_cursor.h"

#include <algorithm>

namespace rotalux {

namespace {

// Position 78 lies straight up, half a turn from position 0 straight down.
constexpr int kTopPosition = kColumns / 2;

}  // namespace

GridCell StartingCursor(LanguageMode mode) {
  return {kTopPosition, GeometryOf(mode).lastDrawnBit};
}

GridCell CursorReached(LanguageMode mode, GridCell cell, CursorStep step) {
  const GridGeometry& grid = GeometryOf(mode);
  switch (step) {
    case CursorStep::Left:
      return {(cell.position + 1) % kColumns, cell.bit};
    case CursorStep::Right:
      // Adding kColumns - 1 steps back by one without going negative, since % would keep the sign:
      // position 0 gives 155 % 156 = 155.
      return {(cell.position + kColumns - 1) % kColumns, cell.bit};
    case CursorStep::Up:
      return {cell.position, std::min(cell.bit + 1, grid.lastDrawnBit)};
    case CursorStep::Down:
      return {cell.position, std::max(cell.bit - 1, grid.firstDrawnBit)};
  }
  return cell;
}

std::string CellDescription(const PolarGrid& grid, GridCell cell) {
  const bool lit = (grid[cell.position] >> cell.bit) & 1u;
  return "position " + std::to_string(cell.position) + ", LED " + std::to_string(cell.bit) +
         (lit ? ", lit" : ", dark");
}

}  // namespace rotalux
