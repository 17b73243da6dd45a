#include "editor/polar_grid.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/cell_points.h"

namespace rotalux {
namespace {

// Points at whole distances straight right, down, left and up from the
// centre: every ring boundary, and the four quadrant boundaries of φ. A point
// on a circle belongs to the ring inside it, and a press up to a pixel past
// the outermost circle still hits the outer ring. On a spoke the quadrant
// decides which neighbour takes the point: right and down go to the higher
// position, left and up to the lower.
TEST(PolarGridHitTest, PointOnACircleHitsTheRingInsideItAndOnASpokeTheNeighbourOfItsQuadrant) {
  struct Direction {
    const char* name;
    int dx;
    int dy;
    int position;
  };
  const Direction directions[] = {
      {"right", 1, 0, 39}, {"down", 0, 1, 0}, {"left", -1, 0, 116}, {"up", 0, -1, 77}};
  struct Ring {
    LanguageMode mode;
    int r;
    int bit;  // -1: no cell
  };
  const Ring rings[] = {
      {LanguageMode::English, 128, -1}, {LanguageMode::English, 129, -1},
      {LanguageMode::English, 130, -1}, {LanguageMode::English, 131, 0},
      {LanguageMode::English, 145, 0},  {LanguageMode::English, 146, 1},
      {LanguageMode::English, 220, 5},  {LanguageMode::English, 221, 6},
      {LanguageMode::English, 235, 6},  {LanguageMode::English, 236, 6},
      {LanguageMode::English, 237, -1}, {LanguageMode::Chinese, 118, -1},
      {LanguageMode::Chinese, 119, -1}, {LanguageMode::Chinese, 120, -1},
      {LanguageMode::Chinese, 121, 0},  {LanguageMode::Chinese, 130, 0},
      {LanguageMode::Chinese, 131, 1},  {LanguageMode::Chinese, 230, 10},
      {LanguageMode::Chinese, 231, 11}, {LanguageMode::Chinese, 240, 11},
      {LanguageMode::Chinese, 241, 11}, {LanguageMode::Chinese, 242, -1},
  };
  for (const Ring& ring : rings) {
    for (const Direction& d : directions) {
      const std::optional<GridCell> cell =
          CellAt(ring.mode, kGridCentre + d.dx * ring.r, kGridCentre + d.dy * ring.r);
      const std::optional<GridCell> expected =
          ring.bit < 0 ? std::nullopt : std::optional<GridCell>({d.position, ring.bit});
      EXPECT_EQ(cell, expected) << testing::NameOf(ring.mode) << " r " << ring.r << " " << d.name;
    }
  }
}

TEST(PolarGridHitTest, PointsOffTheAxesFallInTheSectorDrawnAroundThem) {
  struct Case {
    LanguageMode mode;
    int x;
    int y;
    std::optional<GridCell> cell;
  };
  const Case cases[] = {
      // 3-4-5 triangles: r = 145 and 225, angle from straight down 0.6435 rad = 15.98 positions.
      {LanguageMode::English, kGridCentre + 87, kGridCentre + 116, GridCell{15, 0}},
      {LanguageMode::English, kGridCentre + 135, kGridCentre + 180, GridCell{15, 6}},
      // r = 200.0025, just past the boundary at 200. Just left of straight
      // down is the last position; just right of straight up, position 77.
      {LanguageMode::English, kGridCentre - 1, kGridCentre + 200, GridCell{155, 4}},
      {LanguageMode::Chinese, kGridCentre + 1, kGridCentre - 200, GridCell{77, 8}},
      {LanguageMode::Chinese, kGridCentre - 1, kGridCentre - 200, GridCell{78, 8}},
      // Just above and below the right-hand spoke of position 39.
      {LanguageMode::Chinese, kGridCentre + 200, kGridCentre - 1, GridCell{39, 8}},
      {LanguageMode::Chinese, kGridCentre + 200, kGridCentre + 1, GridCell{38, 8}},
      // The centre, the middle area, and a corner of the image.
      {LanguageMode::English, kGridCentre, kGridCentre, std::nullopt},
      {LanguageMode::Chinese, kGridCentre + 60, kGridCentre, std::nullopt},
      {LanguageMode::Chinese, 0, 0, std::nullopt},
      {LanguageMode::English, -40, kGridCentre, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellAt(c.mode, c.x, c.y), c.cell)
        << testing::NameOf(c.mode) << " " << c.x << "," << c.y;
  }
}

// Every drawn cell of both modes is hit by a press in its middle, so the hit
// test and the drawing agree all round the disc.
TEST(PolarGridHitTest, MiddleOfEveryDrawnCellHitsThatCell) {
  for (LanguageMode mode : {LanguageMode::English, LanguageMode::Chinese}) {
    const GridGeometry& geometry = GeometryOf(mode);
    for (int position = 0; position < kColumns; ++position) {
      for (int bit = geometry.firstDrawnBit; bit <= geometry.lastDrawnBit; ++bit) {
        const GridPoint point = testing::InsideCell(mode, {position, bit});
        EXPECT_EQ(CellAt(mode, point.x, point.y), (GridCell{position, bit}))
            << testing::NameOf(mode) << " position " << position << " bit " << bit;
      }
    }
  }
}

TEST(PolarGridGeometryTest, EnglishRingsAre15PixelsWideFrom130AndChineseRings10From120) {
  const GridGeometry& english = GeometryOf(LanguageMode::English);
  EXPECT_EQ(english.RingInner(0), 130);
  EXPECT_EQ(english.RingOuter(0), 145);
  EXPECT_EQ(english.RingOuter(6), 235);
  const GridGeometry& chinese = GeometryOf(LanguageMode::Chinese);
  EXPECT_EQ(chinese.RingInner(0), 120);
  EXPECT_EQ(chinese.RingInner(1), 130);
  EXPECT_EQ(chinese.RingOuter(11), 240);
}

}  // namespace
}  // namespace rotalux
