#pragma once

#include <string>

#include "editor/polar_grid.h"

namespace rotalux {

// The arrow keys on the grid, moving its cell cursor.
enum class CursorStep { Left, Right, Up, Down };

// Where the cursor starts: at the top of the disc, on the outermost ring.
GridCell StartingCursor(LanguageMode mode);

// The cell reached from `cell` by one arrow. Right goes on to the line's next
// column, that is clockwise round the disc (one position lower), the way a
// text reads across the top of the disc; Left goes back, counterclockwise.
// Both go round past position 0. Up goes one ring outward and Down one ring
// inward, among the rings the mode draws, stopping at the outermost and the
// innermost.
GridCell CursorReached(LanguageMode mode, GridCell cell, CursorStep step);

// The cell as a screen reader names it: "position 78, LED 6, lit".
std::string CellDescription(const PolarGrid& grid, GridCell cell);

}  // namespace rotalux
