#include "window_kit/display_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

namespace rotalux {
namespace {

constexpr char kFreeFont[] = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";

TEST(DisplayFont, InstallingTheCarriedFontAddsTheFamilyKvr) {
  DisplayFont font;
  ASSERT_TRUE(font.InstallDisplayFont());
  EXPECT_TRUE(QFontDatabase::families().contains("kvr"));
}

TEST(DisplayFont, AFontFileIsRegisteredUntilItIsRemovedOrTheDisplayFontEnds) {
  const int before = static_cast<int>(QFontDatabase::families().size());
  {
    DisplayFont font;
    ASSERT_TRUE(font.InstallDisplayFont(kFreeFont));
    EXPECT_TRUE(font.Installed());
    font.RemoveDisplayFont();
    EXPECT_FALSE(font.Installed());
    ASSERT_TRUE(font.InstallDisplayFont(kFreeFont));
  }
  EXPECT_EQ(QFontDatabase::families().size(), before);
}

TEST(DisplayFont, AMissingOrBrokenFontFileIsRefusedAndLeavesNothingRegistered) {
  DisplayFont font;
  EXPECT_FALSE(font.InstallDisplayFont(":/no/such/font.ttf"));
  EXPECT_FALSE(font.InstallDisplayFont(ROTALUX_SOURCE_DIR "/CMakeLists.txt"));
  EXPECT_FALSE(font.Installed());
}

}  // namespace
}  // namespace rotalux
