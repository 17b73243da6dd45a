#include "preview/fan_preview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>

#include "preview/preview_painter.h"

namespace rotalux {
namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "fan_preview_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

bool IsGray(const QImage& disc) {
  for (int y = 0; y < disc.height(); ++y) {
    for (int x = 0; x < disc.width(); ++x) {
      if (disc.pixel(x, y) != 0xFF808080) return false;
    }
  }
  return true;
}

TEST(FanPreview, ShowsGrayAtOnceRunsOnTheTimerAndStopsToGray) {
  EnsureApplication();
  PlainMessageTable table;
  table.ColumnImages[0].fill(0x7F);
  QImage shown;
  int shows = 0;
  FanPreview preview(table, [&](const QImage& disc) {
    shown = disc;
    ++shows;
  });
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(shown.size(), QSize(160, 160));
  EXPECT_TRUE(IsGray(shown));

  preview.Start(table.CurrentLine);
  EXPECT_TRUE(preview.IsRunning());
  // No time bound: on a loaded machine or under a sanitizer the ticks come late,
  // and only the test's CTest timeout ends a wait for ticks that never come.
  while (preview.Engine().PreviewTick < 3) QTest::qWait(1);
  EXPECT_EQ(shows, 1 + preview.Engine().PreviewTick);
  EXPECT_FALSE(IsGray(shown));

  preview.Stop();
  EXPECT_FALSE(preview.IsRunning());
  EXPECT_TRUE(IsGray(shown));
  const int stoppedShows = shows;
  QTest::qWait(100);
  EXPECT_EQ(shows, stoppedShows);
}

// The disc follows the table's mode from one tick to the next: a switch of
// language draws the next disc with the other mode's rings.
TEST(FanPreview, DrawsEachDiscInTheModeTheTableHasThen) {
  EnsureApplication();
  PlainMessageTable table(LanguageMode::English);
  table.ColumnImages[0].fill(0xFFF);
  QImage shown;
  FanPreview preview(table, [&](const QImage& disc) { shown = disc; });
  for (const LanguageMode mode :
       {LanguageMode::English, LanguageMode::Chinese, LanguageMode::English}) {
    table.Mode = mode;
    preview.Start(table.CurrentLine);
    const int tick = preview.Engine().PreviewTick;
    while (preview.Engine().PreviewTick == tick) QTest::qWait(1);
    const PreviewFrame& frame = preview.Engine().DisplayFrame;
    ASSERT_TRUE(std::any_of(frame.begin(), frame.end(), [](auto word) { return word != 0; }));
    QImage expected(kDiscSize, kDiscSize, QImage::Format_RGB32);
    DrawPreview(expected, frame, mode);
    EXPECT_EQ(shown, expected) << (mode == LanguageMode::Chinese ? "Chinese" : "English");
    preview.Stop();
  }
}

}  // namespace
}  // namespace rotalux
