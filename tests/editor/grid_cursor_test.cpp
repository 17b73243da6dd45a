/*
 * Checks cursor movement on the polar grid through free functions: a mode gives the starting cell,
 * a cell and a step give the cell reached, and a grid and a cell give a text. InsideCell turns
 * cells into picture points, which ties the numbering to directions on the screen.
 */
#include "editor/grid_cursor.h"

#include <gtest/gtest.h>

#include "support/cell_points.h"

namespace rotalux {
namespace {

constexpr LanguageMode kEnglish = LanguageMode::English;
constexpr LanguageMode kChinese = LanguageMode::Chinese;

TEST(GridCursor, StartsAtTheTopOfTheDiscOnTheOutermostRing) {
  EXPECT_EQ(StartingCursor(kEnglish), (GridCell{78, 6}));
  EXPECT_EQ(StartingCursor(kChinese), (GridCell{78, 11}));
  const GridPoint english = testing::InsideCell(kEnglish, StartingCursor(kEnglish));
  // y grows downwards, so a cell near the top lies well above the centre line and has the smaller
  // y.
  EXPECT_LT(english.y, kGridCentre - 200);
}

TEST(GridCursor, ArrowsGoRoundTheDiscAndStopAtTheDrawnRings) {
  struct Case {
    LanguageMode mode;
    GridCell from;
    CursorStep step;
    GridCell reached;
  };
  // Right lowers the position and Left raises it, wrapping between 0 and 155. Up raises the bit
  // and Down lowers it without wrapping: a step past the last ring, 0 to 6 in English and 1 to 11
  // in Chinese, gives back the cell it came from.
  const Case cases[] = {
      {kEnglish, {10, 3}, CursorStep::Right, {9, 3}},
      {kEnglish, {10, 3}, CursorStep::Left, {11, 3}},
      {kEnglish, {0, 3}, CursorStep::Right, {155, 3}},
      {kEnglish, {155, 3}, CursorStep::Left, {0, 3}},
      {kEnglish, {78, 3}, CursorStep::Up, {78, 4}},
      {kEnglish, {78, 3}, CursorStep::Down, {78, 2}},
      {kEnglish, {78, 6}, CursorStep::Up, {78, 6}},
      {kEnglish, {78, 0}, CursorStep::Down, {78, 0}},
      {kChinese, {0, 5}, CursorStep::Right, {155, 5}},
      {kChinese, {155, 5}, CursorStep::Left, {0, 5}},
      {kChinese, {40, 11}, CursorStep::Up, {40, 11}},
      // Bit 0 lies inside the innermost circle, which the grid does not draw.
      {kChinese, {40, 1}, CursorStep::Down, {40, 1}},
      {kChinese, {40, 2}, CursorStep::Down, {40, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorReached(c.mode, c.from, c.step), c.reached)
        << testing::NameOf(c.mode) << " " << c.from.position << "/" << c.from.bit << " step "
        << static_cast<int>(c.step);
  }
}

// Right follows a text across the top of the disc, to the right on the
// screen there and to the left at the bottom: clockwise.
TEST(GridCursor, RightMovesClockwiseOnTheScreen) {
  const auto xOf = [](GridCell cell) { return testing::InsideCell(kEnglish, cell).x; };
  const GridCell top = StartingCursor(kEnglish);
  EXPECT_GT(xOf(CursorReached(kEnglish, top, CursorStep::Right)), xOf(top));
  // Position 0 lies straight below the centre, opposite 78, half of the 156 positions away.
  const GridCell bottom{0, 6};
  EXPECT_LT(xOf(CursorReached(kEnglish, bottom, CursorStep::Right)), xOf(bottom));
}

TEST(GridCursor, DescriptionNamesPositionLedAndWhetherItIsLit) {
  PolarGrid grid{};
  // 0x0040 is 1 << 6, so LED 6 is lit and its neighbour LED 5 is dark.
  grid[78] = 0x0040;
  EXPECT_EQ(CellDescription(grid, {78, 6}), "position 78, LED 6, lit");
  EXPECT_EQ(CellDescription(grid, {78, 5}), "position 78, LED 5, dark");
  EXPECT_EQ(CellDescription(grid, {0, 0}), "position 0, LED 0, dark");
}

}  // namespace
}  // namespace rotalux
