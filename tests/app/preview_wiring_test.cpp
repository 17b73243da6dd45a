#include <QComboBox>
#include <QImage>
#include <QLabel>

#include "preview/fan_preview.h"
#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

constexpr QRgb kGray = qRgb(128, 128, 128);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr int kOpenFromTheMiddle = 3;

bool DiscShows(QLabel* image, QRgb colour) {
  const QImage disc = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < disc.height(); ++y) {
    for (int x = 0; x < disc.width(); ++x) {
      if (disc.pixel(x, y) == colour) return true;
    }
  }
  return false;
}

class PreviewWiringTest : public MainWindowFixture {
 protected:
  // A typed line, the preview started, and ticks until its opening shows.
  // The line opens from the middle, where the text is, so it shows at once.
  void StartWithALine() {
    QTest::keyClicks(Edit(1), "HELLO");
    Find<QComboBox>("CBA1")->setCurrentIndex(kOpenFromTheMiddle);
    Click("BtnStart");
    ASSERT_TRUE(form.Preview().IsRunning());
    WaitUntil([&] { return DiscShows(Find<QLabel>("ImageLed"), kRed); });
  }

  void ExpectStoppedAndGray() {
    EXPECT_FALSE(form.Preview().IsRunning());
    EXPECT_FALSE(DiscShows(Find<QLabel>("ImageLed"), kRed));
    EXPECT_TRUE(DiscShows(Find<QLabel>("ImageLed"), kGray));
  }
};

TEST_F(PreviewWiringTest, StartAnimatesTheTypedLineAndStopLeavesAGrayDisc) {
  StartWithALine();
  Click("BtnStop");
  ExpectStoppedAndGray();
}

TEST_F(PreviewWiringTest, CommandsThatHandOverOrChangeTheTableStopThePreview) {
  const char* commands[] = {"BtnClear", "BtnCn", "BtnSave", "BtnOpen", "BtnSend"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    form.SetupEnglish();
    StartWithALine();
    Click(command);
    ExpectStoppedAndGray();
  }
}

TEST_F(PreviewWiringTest, TypingWhileRunningDoesNotStopThePreview) {
  StartWithALine();
  QTest::keyClicks(Edit(1), "!");
  EXPECT_TRUE(form.Preview().IsRunning());
}

}  // namespace
}  // namespace rotalux
