#include "editor/grid_painter.h"

#include <gtest/gtest.h>

#include <QColor>

#include "support/cell_points.h"

namespace rotalux {
namespace {

QImage Painted(const PolarGrid& grid, LanguageMode mode) {
  QImage image(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  image.fill(Qt::green);
  GridPainter(mode).Paint(image, grid);
  return image;
}

QColor ColourAt(const QImage& image, GridPoint point) {
  return image.pixelColor(point.x, point.y);
}

TEST(GridPainter, EveryDrawnCellIsRedWhenLitAndWhiteWhenDark) {
  for (LanguageMode mode : {LanguageMode::English, LanguageMode::Chinese}) {
    const GridGeometry& geometry = GeometryOf(mode);
    PolarGrid grid{};
    // A checkerboard of lit cells.
    for (int x = 0; x < kColumns; ++x) grid[x] = (x % 2) ? 0x5555 : 0xAAAA;
    const QImage image = Painted(grid, mode);
    for (int x = 0; x < kColumns; ++x) {
      for (int bit = geometry.firstDrawnBit; bit <= geometry.lastDrawnBit; ++bit) {
        const bool lit = grid[x] & (1u << bit);
        EXPECT_EQ(ColourAt(image, testing::InsideCell(mode, {x, bit})),
                  lit ? QColor(Qt::red) : QColor(Qt::white))
            << testing::NameOf(mode) << " position " << x << " bit " << bit;
      }
    }
  }
}

TEST(GridPainter, BitsOutsideTheDrawnRingsLeaveTheImageWhite) {
  PolarGrid grid;
  grid.fill(0xFFFF);
  const GridPoint outsideTheRim = PointAt(245, 1.0);
  const QImage chinese = Painted(grid, LanguageMode::Chinese);
  // Bit 0 of a Chinese word lies between radius 120 and 130; it is stored, not drawn.
  EXPECT_EQ(ColourAt(chinese, PointAt(125, 1.0)), QColor(Qt::white));
  EXPECT_EQ(ColourAt(chinese, outsideTheRim), QColor(Qt::white));
  const QImage english = Painted(grid, LanguageMode::English);
  EXPECT_EQ(ColourAt(english, PointAt(242, 1.0)), QColor(Qt::white));
  EXPECT_EQ(ColourAt(english, {kGridCentre, kGridCentre}), QColor(Qt::white));
}

TEST(GridPainter, CirclesAndSpokesOfEachModeAreBlackOnWhite) {
  for (LanguageMode mode : {LanguageMode::English, LanguageMode::Chinese}) {
    const GridGeometry& geometry = GeometryOf(mode);
    const QImage image = Painted(PolarGrid{}, mode);
    // Each circle's leftmost pixel lies on the middle row, one ring width in per circle.
    for (int i = 1; i <= geometry.circleCount; ++i) {
      EXPECT_EQ(image.pixelColor(geometry.ringWidth * i, kGridCentre), QColor(Qt::black))
          << testing::NameOf(mode) << " circle " << i;
    }
    EXPECT_EQ(image.pixelColor(geometry.ringWidth * (geometry.circleCount + 1), kGridCentre),
              QColor(Qt::white))
        << testing::NameOf(mode) << ": no circle inside the innermost";
    // The spoke of position 0 runs straight down from radius 130 to the rim.
    for (int r = kSpokeInnerRadius; r < geometry.outerRadius; ++r) {
      EXPECT_EQ(image.pixelColor(kGridCentre, kGridCentre + r), QColor(Qt::black))
          << testing::NameOf(mode) << " r " << r;
    }
    EXPECT_EQ(image.pixelColor(kGridCentre, kGridCentre + kSpokeInnerRadius - 2),
              QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  }
}

}  // namespace
}  // namespace rotalux
