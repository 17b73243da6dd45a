/*
 * Draws single frames with DrawPreview and checks the resulting pixels. A frame holds one 16-bit
 * word per angular position, and each low bit lights one ring, with bit 0 innermost. The tests
 * find the rectangle around the red pixels and compare it with coordinates worked out from the
 * radii. Chinese and English modes differ in radii and in how many bits count.
 */
#include "preview/preview_painter.h"

#include <gtest/gtest.h>

#include <QRect>

namespace rotalux {
namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGray = 0xFF808080;

// A new QImage has uninitialised pixels, so the colour checks also depend on DrawPreview painting
// the whole square, corners included.
QImage Draw(const PreviewFrame& frame, LanguageMode mode, int size = kDiscSize) {
  QImage disc(size, size, QImage::Format_RGB32);
  DrawPreview(disc, frame, mode);
  return disc;
}

// The smallest rectangle around the red pixels; empty when there are none.
QRect RedArea(const QImage& disc) {
  // A null rectangle united with another gives the other, so the first red pixel starts the area.
  QRect area;
  for (int y = 0; y < disc.height(); ++y) {
    for (int x = 0; x < disc.width(); ++x) {
      if (disc.pixel(x, y) == kRed) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

bool OnlyGray(const QImage& disc) {
  for (int y = 0; y < disc.height(); ++y) {
    for (int x = 0; x < disc.width(); ++x) {
      if (disc.pixel(x, y) != kGray) return false;
    }
  }
  return true;
}

TEST(DrawPreview, OneLitLedIsACellBetweenTheRadiiOfItsRingAtItsAngle) {
  struct Case {
    LanguageMode mode;
    int position;
    int bit;
    int size;
    QRect cell;  // left, top, right, bottom
  };
  // Both corners are inclusive. With the centre at 80, radii 38..41 give rows 80 - 41 = 39 to 80 -
  // 38 = 42. Position 78 is half of 156, so it lies opposite position 0.
  const Case cases[] = {
      // At the top, radii 38..41 and 71..74 in Chinese, 43..46 and 61..64 in English.
      {LanguageMode::Chinese, 78, 0, 160, QRect(QPoint(78, 39), QPoint(80, 42))},
      {LanguageMode::Chinese, 78, 11, 160, QRect(QPoint(77, 6), QPoint(79, 9))},
      {LanguageMode::English, 78, 0, 160, QRect(QPoint(78, 34), QPoint(80, 37))},
      {LanguageMode::English, 78, 6, 160, QRect(QPoint(77, 16), QPoint(79, 19))},
      // Position 0 straight down, then counterclockwise: right, left, and
      // position 155, where a line's column 0 stands, just left of the bottom.
      {LanguageMode::Chinese, 0, 0, 160, QRect(QPoint(80, 117), QPoint(81, 121))},
      {LanguageMode::Chinese, 39, 0, 160, QRect(QPoint(117, 78), QPoint(121, 80))},
      {LanguageMode::Chinese, 117, 0, 160, QRect(QPoint(39, 80), QPoint(42, 81))},
      {LanguageMode::Chinese, 155, 0, 160, QRect(QPoint(78, 117), QPoint(80, 121))},
      // A disc twice the size doubles the radii: 76..82.
      {LanguageMode::Chinese, 78, 0, 320, QRect(QPoint(156, 78), QPoint(160, 84))},
  };
  for (const Case& c : cases) {
    PreviewFrame frame{};
    frame[c.position] = static_cast<std::uint16_t>(1 << c.bit);
    EXPECT_EQ(RedArea(Draw(frame, c.mode, c.size)), c.cell)
        << "position " << c.position << " bit " << c.bit << " size " << c.size;
  }
}

TEST(DrawPreview, CellsAreFilledRedWithoutSmoothing) {
  PreviewFrame frame{};
  frame[78] = 1;
  const QImage disc = Draw(frame, LanguageMode::Chinese);
  for (int y = 39; y <= 42; ++y) EXPECT_EQ(disc.pixel(79, y), kRed) << y;
  for (int y = 0; y < disc.height(); ++y) {
    for (int x = 0; x < disc.width(); ++x) {
      // Smoothed edges would blend red and gray into a third colour, which fails here.
      ASSERT_TRUE(disc.pixel(x, y) == kRed || disc.pixel(x, y) == kGray) << x << "," << y;
    }
  }
}

TEST(DrawPreview, BitsBeyondTheModesLedsAreNeverDrawn) {
  PreviewFrame english{};
  // 0xFF80 sets bits 7..15, just past the seven English LEDs; 0xF000 below sets bits 12..15, past
  // the twelve Chinese ones.
  english.fill(0xFF80);
  EXPECT_TRUE(OnlyGray(Draw(english, LanguageMode::English)));
  PreviewFrame chinese{};
  chinese.fill(0xF000);
  EXPECT_TRUE(OnlyGray(Draw(chinese, LanguageMode::Chinese)));
  EXPECT_TRUE(OnlyGray(Draw(PreviewFrame{}, LanguageMode::Chinese, 37)));
}

TEST(DrawPreview, FullDiscIsARingFromTheInnerToTheOuterRadius) {
  PreviewFrame frame{};
  frame.fill(0xFFFF);
  const QImage chinese = Draw(frame, LanguageMode::Chinese);
  // The outer radius 74 gives 80 - 74 = 6 and 80 + 74 = 154. The frame also sets the unused high
  // bits, which would widen this area if drawn.
  EXPECT_EQ(RedArea(chinese), QRect(QPoint(6, 6), QPoint(154, 154)));
  EXPECT_EQ(chinese.pixel(80, 80), kGray);
  // 36 lies inside the inner radius 38, and 56 is midway to the outer radius 74.
  EXPECT_EQ(chinese.pixel(80, 80 - 36), kGray);
  EXPECT_EQ(chinese.pixel(80, 80 - 56), kRed);
  const QImage english = Draw(frame, LanguageMode::English);
  EXPECT_EQ(RedArea(english), QRect(QPoint(16, 16), QPoint(144, 144)));
  EXPECT_EQ(english.pixel(80, 80 - 41), kGray);
}

}  // namespace
}  // namespace rotalux
