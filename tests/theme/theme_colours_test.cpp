#include "theme/theme_colours.h"

#include <gtest/gtest.h>

#include <utility>

#include "theme/contrast.h"

namespace rotalux {
namespace {

QPalette PaletteOf(const char* window, const char* base) {
  QPalette palette(QColor{window});
  palette.setColor(QPalette::Base, QColor(base));
  return palette;
}

TEST(HintColour, IsQtBlueOnLightWindowsAndALegibleLightBlueOnDarkOnes) {
  for (const char* light : {"#ffffff", "#efefef", "#d6d2d0"}) {
    EXPECT_EQ(HintColour(QColor(light)), QColor(Qt::blue)) << light;
  }
  for (const char* dark : {"#353535", "#2d2d2d", "#000000"}) {
    const QColor hint = HintColour(QColor(dark));
    EXPECT_GE(ContrastRatio(hint, QColor(dark)), kLegibleContrast) << dark;
    EXPECT_EQ(hint.hslHue(), 240) << dark;
    EXPECT_EQ(hint.blue(), 255) << dark;
  }
}

TEST(GridColoursOn, ALightPaletteKeepsWhiteBlackAndRedExactly) {
  for (const auto& [window, base] : {std::pair{"#efefef", "#ffffff"}, {"#ffffff", "#f0f0f0"}}) {
    const GridColours colours = GridColoursOn(PaletteOf(window, base));
    EXPECT_EQ(colours.canvas, QColor(Qt::white)) << window;
    EXPECT_EQ(colours.lines, QColor(Qt::black)) << window;
    EXPECT_EQ(colours.cells, QColor(Qt::red)) << window;
  }
}

TEST(GridColoursOn, ADarkPaletteDrawsLegibleGreyAndRedOnItsBase) {
  const QColor base("#2d2d2d");
  const GridColours colours = GridColoursOn(PaletteOf("#353535", "#2d2d2d"));
  EXPECT_EQ(colours.canvas, base);
  EXPECT_GE(ContrastRatio(colours.lines, base), kLegibleContrast);
  EXPECT_EQ(colours.lines.hslSaturation(), 0);
  EXPECT_GE(ContrastRatio(colours.cells, base), kLegibleContrast);
  EXPECT_EQ(colours.cells.hslHue(), 0);
  EXPECT_EQ(colours.cells.red(), 255);
}

}  // namespace
}  // namespace rotalux
