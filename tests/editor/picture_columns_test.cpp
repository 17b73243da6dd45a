/*
 * Turns small hand-made pictures into the LED columns of a line and compares them with columns
 * worked out by hand. A picture is first scaled to fit the line, then a level is chosen from the
 * scaled pixels, and last each pixel is set against that level to give one bit of its column's
 * word. The later tests take these steps singly: the fitted size, the opacity-weighted average,
 * the level and the lit-or-dark decision. The expected words hold the bottom row in bit 0, with 7
 * rows in English mode and 12 in Chinese.
 */
#include "editor/picture_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cell_points.h"

namespace rotalux {
namespace {

using Art = std::vector<std::string>;

// '#' white, '.' black, 'o' mid grey (luminance 100), all opaque; ' ' transparent.
Raster Picture(const Art& art) {
  // The width comes from the first row alone, so the art needs at least one row and all its rows
  // must be equally long.
  Raster raster(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      const char c = art[y][x];
      const std::uint8_t grey = c == '#' ? 255 : c == 'o' ? 100 : 0;
      // A transparent pixel is given luminance 255, so a conversion that overlooked its opacity
      // would light it and fail the test.
      raster.At(x, y) = c == ' ' ? Pixel{255, 0} : Pixel{grey, 255};
    }
  }
  return raster;
}

Raster Filled(int width, int height, Pixel pixel) {
  Raster raster(width, height);
  std::fill(raster.pixels.begin(), raster.pixels.end(), pixel);
  return raster;
}

// The line whose lit LEDs are the '#' of `art`, its top row in bit `topBit`
// and its first column at `left`.
ColumnImage Line(int left, int topBit, const Art& art) {
  ColumnImage image{};
  for (int y = 0; y < static_cast<int>(art.size()); ++y) {
    for (int x = 0; x < static_cast<int>(art[y].size()); ++x) {
      // The row `y` must not exceed `topBit`, or the shift count goes negative; with `topBit` 6 a
      // seventh row lands in bit 0.
      if (art[y][x] == '#') image[left + x] |= static_cast<std::uint16_t>(1u << (topBit - y));
    }
  }
  return image;
}

// The level is taken from the fitted raster, not from the picture, because scaling mixes shades
// and the level must divide the ones that are compared with it.
ColumnImage Converted(const Raster& picture, LanguageMode mode, bool invert = false) {
  const Raster fitted = FitToLine(picture, mode);
  return PictureColumns(fitted, mode, {OtsuLevel(fitted), invert});
}

struct ConversionCase {
  const char* name;
  LanguageMode mode;
  Raster picture;
  bool invert;
  ColumnImage expected;
};

// Both ends are included: 0 to 155 is the whole line.
ColumnImage LitColumns(int first, int last, std::uint16_t word) {
  ColumnImage image{};
  for (int c = first; c <= last; ++c) image[c] = word;
  return image;
}

// Only the top and bottom LEDs of the two outermost columns are lit, so a shift by one row or
// column shows. The word is 0x41 for 7 rows and 0x801 for 12.
ColumnImage Corners(LanguageMode mode) {
  const int rows = mode == LanguageMode::English ? 7 : 12;
  ColumnImage image{};
  image[0] = image[kColumns - 1] = static_cast<std::uint16_t>(1u << (rows - 1) | 1u);
  return image;
}

Raster CornerPicture(int rows) {
  Raster raster = Filled(kColumns, rows, {0, 255});
  for (int y : {0, rows - 1}) {
    for (int x : {0, kColumns - 1}) raster.At(x, y) = {255, 255};
  }
  return raster;
}

// The expected columns follow from centring: a box of w columns starts at (156 - w) / 2, rounded
// down. So 40 columns start at 58, 7 at 74, 3 at 76 and a single one at 77.
std::vector<ConversionCase> ConversionCases() {
  const auto en = LanguageMode::English;
  const auto cn = LanguageMode::Chinese;
  return {
      {"CornersEnglish", en, CornerPicture(7), false, Corners(en)},
      {"CornersChinese", cn, CornerPicture(12), false, Corners(cn)},
      // A picture twice the line's size: each LED averages four pixels.
      {"CornersFromTwiceTheSize", en,
       [] {
         // Each white corner is a 2 x 2 block that falls wholly on one LED, so its average stays
         // pure white and the result equals that of the picture at the line's own size.
         Raster r = Filled(2 * kColumns, 14, {0, 255});
         for (int y : {0, 1, 12, 13}) {
           for (int x : {0, 1, 2 * kColumns - 2, 2 * kColumns - 1}) r.At(x, y) = {255, 255};
         }
         return r;
       }(),
       false, Corners(en)},
      {"FullBarEnglish", en, Filled(kColumns, 7, {255, 255}), false, LitColumns(0, 155, 0x7F)},
      {"FullBarChinese", cn, Filled(kColumns, 12, {255, 255}), false, LitColumns(0, 155, 0xFFF)},
      // A black bar is of one shade too: its shape is lit.
      {"BlackBarIsLit", en, Filled(kColumns, 7, {0, 255}), false, LitColumns(0, 155, 0x7F)},
      {"TransparentIsDark", cn, Filled(40, 12, {255, 0}), false, ColumnImage{}},
      {"TransparentInvertedLightsThePicturesBox", cn, Filled(40, 12, {255, 0}), true,
       LitColumns(58, 97, 0xFFF)},
      // 5 x 3 scaled to 12 x 7 (11.67 rounded): the white middle column covers
      // LED columns 5 and 6 wholly and a fifth of 4 and 7, which stay dark.
      {"OddAspectRatio", en, Picture({"..#..", "..#..", "..#.."}), false,
       LitColumns(72 + 5, 72 + 6, 0x7F)},
      // 312 x 4 fits as 156 x 2.5, rounded to 2 rows, centred among the 7 LEDs.
      {"VeryWideImage", en,
       [] {
         // The left 156 of 312 columns are white and halve to LED columns 0 to 77. The 4 rows
         // halve to 2, set with two dark rows above and three below, which are bits 4 and 3, or
         // 0x18.
         Raster r = Filled(2 * kColumns, 4, {0, 255});
         for (int y = 0; y < 4; ++y) {
           for (int x = 0; x < kColumns; ++x) r.At(x, y) = {255, 255};
         }
         return r;
       }(),
       false, LitColumns(0, 77, 0x18)},
      // A tall picture is one column wide at least.
      {"VeryTallImage", en, Filled(1, 500, {255, 255}), false, LitColumns(77, 77, 0x7F)},
      {"TransparentBackgroundStaysDark", en,
       Picture({"       ", " ##### ", " #   # ", " # # # ", " #   # ", " ##### ", "       "}),
       false,
       Line(74, 6, {"       ", " ##### ", " #   # ", " # # # ", " #   # ", " ##### ", "       "})},
      {"InvertSwapsTheWholeBox", en, Picture(Art(7, "#. ")), true, Line(76, 6, Art(7, ".##"))},
  };
}

TEST(PictureColumnsTest, HandMadePicturesGiveExactColumns) {
  for (const ConversionCase& c : ConversionCases()) {
    SCOPED_TRACE(c.name);
    const ColumnImage converted = Converted(c.picture, c.mode, c.invert);
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_EQ(converted[column], c.expected[column]) << "column " << column;
    }
  }
}

// The tighter of the two limits sets the scale, and the other side is rounded but never drops
// below 1. At 7 rows 3 x 2 would be 10.5 wide and becomes 11; at 156 columns 10000 x 10 would be
// 0.156 high and becomes 1.
TEST(PictureColumnsTest, FittingKeepsTheAspectRatioWithinTheLine) {
  struct Fit {
    int width, height;
    LanguageMode mode;
    int fittedWidth, fittedHeight;
  };
  const Fit fits[] = {
      {100, 100, LanguageMode::English, 7, 7},    {100, 100, LanguageMode::Chinese, 12, 12},
      {3, 2, LanguageMode::English, 11, 7},       {1000, 10, LanguageMode::Chinese, 156, 2},
      {10000, 10, LanguageMode::English, 156, 1}, {156, 7, LanguageMode::English, 156, 7},
      {1, 1000, LanguageMode::Chinese, 1, 12},    {312, 24, LanguageMode::Chinese, 156, 12},
  };
  for (const Fit& f : fits) {
    const Raster fitted = FitToLine(Filled(f.width, f.height, {255, 255}), f.mode);
    EXPECT_EQ(fitted.width, f.fittedWidth) << f.width << " x " << f.height;
    EXPECT_EQ(fitted.height, f.fittedHeight) << f.width << " x " << f.height;
  }
  // An empty picture is valid input to both steps: fitting leaves it without width, and its line
  // is all dark.
  EXPECT_EQ(FitToLine(Raster{}, LanguageMode::English).width, 0);
  EXPECT_EQ(PictureColumns(Raster{}, LanguageMode::English, {}), ColumnImage{});
}

TEST(PictureColumnsTest, AveragingWeighsColourByOpacity) {
  // Halved, each LED averages a 2 x 2 block: transparent pixels lower its
  // opacity but do not darken it.
  const auto averaged = [](int opaquePixels) {
    Raster picture = Filled(2 * kColumns, 14, {0, 0});
    // The opaque pixels fill the top left 2 x 2 block row by row, so all of them count towards LED
    // (0, 0).
    for (int i = 0; i < opaquePixels; ++i) picture.At(i % 2, i / 2) = {200, 255};
    return FitToLine(picture, LanguageMode::English).At(0, 0);
  };
  // One opaque pixel in four gives an opacity of 255 / 4 = 63.75, rounded to 64. The luminance
  // stays 200; a plain average with the three transparent zeros would give 50.
  EXPECT_EQ(averaged(1), (Pixel{200, 64}));
  EXPECT_EQ(averaged(2), (Pixel{200, 128})) << "half opaque rounds up, and counts as opaque";
  EXPECT_EQ(averaged(4), (Pixel{200, 255}));
}

TEST(PictureColumnsTest, OtsuLevelSplitsBetweenTheShades) {
  struct LevelCase {
    const char* name;
    Raster picture;
    int level;
  };
  // With two shades the level is their midpoint rounded up: 0 and 255 give 127.5, so 128, and 100
  // and 255 give 177.5, so 178. A single shade gets half of itself rounded down, which keeps it at
  // or above the level and therefore lit.
  const LevelCase cases[] = {
      {"black and white", Picture({"#."}), 128},
      {"grey and white", Picture({"#o"}), 178},
      {"one shade gets half its luminance", Picture({"oo"}), 50},
      {"black alone", Picture({".."}), 0},
      {"transparent pixels do not count", Picture({"#  "}), 127},
      {"nothing opaque", Picture({"   "}), 128},
      // The grey is nearer the two blacks than the two whites: it goes dark.
      {"three shades", Picture({"..#o#"}), 178},
  };
  for (const LevelCase& c : cases) {
    EXPECT_EQ(OtsuLevel(c.picture), c.level) << c.name;
  }
}

TEST(PictureColumnsTest, LevelAndInvertDecideEachOpaquePixel) {
  // One pixel fits as 7 x 7 LEDs in columns 74 to 80, so column 75 lies inside the picture.
  const Raster fitted = FitToLine(Picture({"o"}), LanguageMode::English);
  const auto lit = [&](Threshold t) {
    return PictureColumns(fitted, LanguageMode::English, t)[75] != 0;
  };
  EXPECT_TRUE(lit({100, false})) << "a luminance equal to the level is lit";
  EXPECT_FALSE(lit({101, false}));
  EXPECT_FALSE(lit({100, true}));
  EXPECT_TRUE(lit({101, true}));
  // This raster skips the fitting so that its opacity reaches the decision unchanged. Level 0
  // would light any luminance, which leaves the opacity alone to decide, and one pixel is centred
  // in column 77.
  Raster halfSeen(1, 1);
  halfSeen.At(0, 0) = {255, kOpaqueAlpha - 1};
  EXPECT_FALSE(PictureColumns(halfSeen, LanguageMode::English, {0, false})[77]);
  halfSeen.At(0, 0).alpha = kOpaqueAlpha;
  EXPECT_TRUE(PictureColumns(halfSeen, LanguageMode::English, {0, false})[77]);
}

TEST(PictureColumnsTest, LuminanceWeighsTheColoursAsTheEyeDoes) {
  EXPECT_EQ(Luminance(255, 255, 255), 255);
  EXPECT_EQ(Luminance(0, 0, 0), 0);
  // The three primaries agree with weights of 0.299, 0.587 and 0.114 rounded to the nearest whole
  // number: 76.2, 149.7 and 29.1. Together they make 255 again, as white must.
  EXPECT_EQ(Luminance(255, 0, 0), 76);
  EXPECT_EQ(Luminance(0, 255, 0), 150);
  EXPECT_EQ(Luminance(0, 0, 255), 29);
}

}  // namespace
}  // namespace rotalux
