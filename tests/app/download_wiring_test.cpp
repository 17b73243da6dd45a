#include <QLabel>
#include <QStatusBar>

#include "device/download_image.h"
#include "main_window_fixture.h"

namespace rotalux {
namespace {

constexpr char kSuccess[] = "USB download data successfully.";
constexpr int kDownloadWaitMs = 10000;

class DownloadWiringTest : public MainWindowTest {
 protected:
  // A fan that arrives after the window was created.
  std::string PlugInFan(FanBehaviour behaviour = {}) {
    const std::string fan = hid.AddFan(std::move(behaviour));
    hid.Unplug(fan);
    hid.Plug(fan);
    EXPECT_TRUE(QTest::qWaitFor([&] { return UsbState() == "USB Connected."; }, 2000));
    return fan;
  }

  QString UsbState() {
    return Find<QStatusBar>("USBStatusBar")
        ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
        .at(1)
        ->text();
  }

  QString Progress() { return Find<QLabel>("DownloadProgress")->text(); }

  bool Shown(const std::string& text) {
    for (const auto& shown : prompts.History()) {
      if (shown.text == text) return true;
    }
    return false;
  }
};

TEST_F(DownloadWiringTest, FanPresentAtStartShowsConnected) {
  SimulatedHid withFan;
  withFan.AddFan();
  TMainForm other(prompts, withFan, withFan);
  EXPECT_EQ(other.findChild<QStatusBar*>("USBStatusBar")
                ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
                .at(1)
                ->text(),
            "USB Connected.");
}

TEST_F(DownloadWiringTest, DownloadSendsTheTableAndEndsWithTheSuccessMessage) {
  const std::string fan = PlugInFan();
  QTest::keyClicks(Edit(1), "HI");
  const std::vector<std::uint8_t> image = BuildDownloadImage(form.Table());
  Click("BtnSend");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(kSuccess); }, kDownloadWaitMs));
  EXPECT_EQ(hid.ReceivedBytes(fan), image);
  EXPECT_EQ(hid.ReceivedReports(fan).size(), image.size() / 8);
  EXPECT_FALSE(Progress().isEmpty());
}

TEST_F(DownloadWiringTest, SendWithoutAFanShowsNothingAndSendsNothing) {
  QTest::keyClicks(Edit(1), "HI");
  Click("BtnSend");
  QTest::qWait(100);
  EXPECT_EQ(prompts.MessageCount(), 0);
  EXPECT_EQ(UsbState(), "USB Disconnect.");
}

TEST_F(DownloadWiringTest, FanUnpluggedDuringADownloadStopsItWithoutSuccess) {
  FanBehaviour slow;
  slow.answerDelay = std::chrono::milliseconds(20);
  const std::string fan = PlugInFan(slow);
  QTest::keyClicks(Edit(1), "HELLO");
  Click("BtnSend");
  ASSERT_TRUE(QTest::qWaitFor([&] { return hid.ReceivedReports(fan).size() >= 3; }, 5000));
  hid.Unplug(fan);
  EXPECT_TRUE(QTest::qWaitFor([&] { return UsbState() == "USB Disconnect."; }, 2000));
  const std::size_t received = hid.ReceivedReports(fan).size();
  QTest::qWait(200);
  EXPECT_EQ(hid.ReceivedReports(fan).size(), received);
  EXPECT_FALSE(Shown(kSuccess));
}

}  // namespace
}  // namespace rotalux
