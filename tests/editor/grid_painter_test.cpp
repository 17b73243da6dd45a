#include "editor/grid_painter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <string>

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

// For a screen of 1.5, 2 or 3 device pixels per point the picture has that
// many times the pixels a side, and every length of the 500 x 500 picture is
// scaled alike: the circles, the spokes and their lines, and the cells.
TEST(GridPainter, ADenserPictureScalesEveryLengthAndLine) {
  struct Density {
    double scale;
    int lineWidth;
  };
  for (const Density density : {Density{1.5, 2}, Density{2, 2}, Density{3, 3}}) {
    const auto scaled = [&](double length) {
      return static_cast<int>(std::lround(length * density.scale));
    };
    for (LanguageMode mode : {LanguageMode::English, LanguageMode::Chinese}) {
      const GridGeometry& geometry = GeometryOf(mode);
      const int side = scaled(kGridImageSize);
      const int centre = side / 2;
      const GridPainter painter(mode, side);
      QImage image;
      painter.Paint(image, PolarGrid{});
      ASSERT_EQ(image.size(), QSize(side, side));
      const std::string name =
          std::string(testing::NameOf(mode)) + " at " + std::to_string(density.scale);

      // Just below the middle row, clear of the spokes that run along it,
      // each circle's outline is lineWidth pixels wide from its scaled inset
      // on, on the left and on the right alike, with no black on either side.
      const int row = centre + 2;
      for (int i = 1; i <= geometry.circleCount; ++i) {
        const int inset = scaled(geometry.ringWidth * i);
        for (const int outside : {inset - 1, side - inset}) {
          const int step = outside < centre ? 1 : -1;
          const std::string circle =
              name + " circle " + std::to_string(i) + (step == 1 ? " left" : " right");
          EXPECT_NE(image.pixelColor(outside, row), QColor(Qt::black)) << circle;
          for (int w = 1; w <= density.lineWidth; ++w) {
            EXPECT_EQ(image.pixelColor(outside + step * w, row), QColor(Qt::black)) << circle;
          }
          EXPECT_NE(image.pixelColor(outside + step * (density.lineWidth + 1), row),
                    QColor(Qt::black))
              << circle;
        }
      }
      // The spoke of position 0 runs straight down from the scaled radius 130
      // to the scaled rim.
      for (int r = scaled(kSpokeInnerRadius); r < scaled(geometry.outerRadius); ++r) {
        EXPECT_EQ(image.pixelColor(centre, centre + r), QColor(Qt::black)) << name << " r " << r;
      }
      EXPECT_EQ(image.pixelColor(centre, centre + scaled(kSpokeInnerRadius - 2)), QColor(Qt::white))
          << name;
      // Each cell of a checkerboard is lit or dark at the scaled point well
      // inside it.
      PolarGrid grid{};
      for (int x = 0; x < kColumns; ++x) grid[x] = (x % 2) ? 0x5555 : 0xAAAA;
      painter.Paint(image, grid);
      for (int x = 0; x < kColumns; ++x) {
        for (int bit = geometry.firstDrawnBit; bit <= geometry.lastDrawnBit; ++bit) {
          const GridPoint inside = testing::InsideCell(mode, {x, bit});
          const double dx = inside.x + 0.5 - kGridCentre;
          const double dy = inside.y + 0.5 - kGridCentre;
          const QPoint point(static_cast<int>(centre + dx * density.scale),
                             static_cast<int>(centre + dy * density.scale));
          const bool lit = grid[x] & (1u << bit);
          EXPECT_EQ(image.pixelColor(point), lit ? QColor(Qt::red) : QColor(Qt::white))
              << name << " position " << x << " bit " << bit;
        }
      }
    }
  }
}

}  // namespace
}  // namespace rotalux
