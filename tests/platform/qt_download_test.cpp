#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "platform/qt_device_link.h"
#include "support/loop_ending_ui.h"
#include "support/test_images.h"
#include "transfer/session/download_texts.h"

namespace rotalux {
namespace {

using testing::LoopEndingUi;
using testing::TestImage;

// The device link as the window runs it: the precise 5 ms QTimer, device
// changes arriving as queued events, on a simulated fan.
class QtDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_download_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  QtDownloadTest() {
    hid.SetPoster([](std::function<void()> job) { QTimer::singleShot(0, std::move(job)); });
  }

  // Sends the image and runs the event loop until the download has ended;
  // every download ends, at the latest at the answer limit.
  void Download(const std::vector<std::uint8_t>& image) {
    link.StartUp(hid);
    link.StartDownload(image);
    loop.exec();
  }

  QEventLoop loop;
  SimulatedHid hid;
  LoopEndingUi ui{loop};
  QtDeviceLink link{hid, ui};
};

TEST_F(QtDownloadTest, ThreeLinesReachTheFanOnTheFiveMillisecondTimer) {
  const std::string fan = hid.AddFan();
  Download(TestImage(3));

  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(3));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  EXPECT_FALSE(link.Timer().Enabled());
}

TEST_F(QtDownloadTest, FanAnsweringLateStillGetsEverything) {
  FanBehaviour slow;
  slow.answerDelay = std::chrono::milliseconds(7);
  const std::string fan = hid.AddFan(slow);
  Download(TestImage(0));

  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(0));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
}

TEST_F(QtDownloadTest, UnpluggingMidDownloadEndsItWithoutSuccessOrHanging) {
  FanBehaviour unplugged;
  unplugged.faults.unplugAt = 25;
  const std::string fan = hid.AddFan(unplugged);
  Download(TestImage(1));

  EXPECT_EQ(hid.ReceivedReports(fan).size(), 25u);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.statuses.back(), kUsbDisconnectText);
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Stopped);
  EXPECT_FALSE(link.Timer().Enabled());
  EXPECT_FALSE(link.Transfer().ReadThreadRunning());
}

}  // namespace
}  // namespace rotalux
