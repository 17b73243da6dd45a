#include "theme/contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace rotalux {
namespace {

struct ContrastCase {
  const char* foreground;
  const char* background;
  double ratio;
};

// Ratios as WCAG's own examples and common checkers give them, to two decimals.
TEST(Contrast, RatiosOfKnownPairs) {
  const ContrastCase cases[] = {
      {"#ffffff", "#000000", 21.0}, {"#000000", "#ffffff", 21.0},  {"#0000ff", "#ffffff", 8.59},
      {"#ff0000", "#ffffff", 4.00}, {"#00ff00", "#000000", 15.30}, {"#767676", "#ffffff", 4.54},
      {"#777777", "#ffffff", 4.48}, {"#808080", "#ffffff", 3.95},  {"#0000ff", "#353535", 1.43},
      {"#123456", "#123456", 1.0},
  };
  for (const ContrastCase& c : cases) {
    EXPECT_NEAR(ContrastRatio(QColor(c.foreground), QColor(c.background)), c.ratio, 0.005)
        << c.foreground << " on " << c.background;
  }
}

TEST(Contrast, RelativeLuminanceOfPrimariesAndGrey) {
  EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
  EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
  EXPECT_NEAR(RelativeLuminance(Qt::red), 0.2126, 1e-9);
  EXPECT_NEAR(RelativeLuminance(Qt::green), 0.7152, 1e-9);
  EXPECT_NEAR(RelativeLuminance(Qt::blue), 0.0722, 1e-9);
  EXPECT_NEAR(RelativeLuminance(QColor(128, 128, 128)), 0.2159, 1e-4);
}

TEST(Contrast, DarkIsWhereWhiteStandsOutMore) {
  const std::pair<const char*, bool> cases[] = {
      {"#ffffff", false}, {"#efefef", false}, {"#808080", false}, {"#767676", false},
      {"#353535", true},  {"#2d2d2d", true},  {"#000000", true},  {"#0000ff", true},
  };
  for (const auto& [colour, dark] : cases) EXPECT_EQ(IsDark(QColor(colour)), dark) << colour;
}

TEST(Legible, AColourThatPassesStaysExactlyAsItIs) {
  EXPECT_EQ(Legible(Qt::blue, QColor("#efefef")), QColor(Qt::blue));
  EXPECT_EQ(Legible(Qt::black, Qt::white), QColor(Qt::black));
  EXPECT_EQ(Legible(QColor("#767676"), Qt::white), QColor("#767676"));
}

TEST(Legible, OneStepOfLightnessFromAJustFailingGrey) {
  EXPECT_EQ(Legible(QColor("#777777"), Qt::white), QColor("#767676"));
}

struct MovedCase {
  const char* colour;
  const char* background;
  bool lighter;
};

// The result passes, keeps the hue, and is the nearest that does: a
// lightness step less towards it fails.
TEST(Legible, MovesLightnessTheShorterWayToTheNearestPassingColour) {
  const MovedCase cases[] = {
      {"#0000ff", "#353535", true},  {"#0000ff", "#000000", true},  {"#ff0000", "#2d2d2d", true},
      {"#000000", "#2d2d2d", true},  {"#000000", "#353535", true},  {"#ff0000", "#ffffff", false},
      {"#808080", "#808080", false}, {"#ffff00", "#ffffff", false}, {"#0000ff", "#0000ff", true},
  };
  for (const MovedCase& c : cases) {
    const QColor colour(c.colour);
    const QColor background(c.background);
    const QColor legible = Legible(colour, background);
    const std::string name = std::string(c.colour) + " on " + c.background;
    EXPECT_GE(ContrastRatio(legible, background), kLegibleContrast) << name;
    EXPECT_EQ(legible.lightnessF() > colour.lightnessF(), c.lighter) << name;
    if (colour.hslSaturationF() > 0) {
      EXPECT_NEAR(legible.hslHueF(), colour.hslHueF(), 0.01) << name;
    } else {
      EXPECT_EQ(legible.hslSaturationF(), 0) << name;
    }
    const float back = c.lighter ? -1.0f / 255 : 1.0f / 255;
    const QColor lessMoved = QColor::fromHslF(
        std::max(0.0f, legible.hslHueF()), legible.hslSaturationF(), legible.lightnessF() + back);
    EXPECT_LT(ContrastRatio(lessMoved, background), kLegibleContrast) << name;
  }
}

}  // namespace
}  // namespace rotalux
