#include <QLabel>
#include <QStatusBar>
#include <algorithm>

#include "download_window_fixture.h"
#include "fan/download_image.h"
#include "platform/qt_device_link.h"

namespace rotalux {
namespace {

TEST_F(DownloadWiringTest, FanPresentAtStartShowsConnected) {
  SimulatedHid withFan;
  withFan.AddFan();
  TMainForm other(prompts, withFan, withFan);
  EXPECT_EQ(other.findChild<QStatusBar*>("USBStatusBar")
                ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
                .at(1)
                ->text(),
            kConnected);
}

TEST_F(DownloadWiringTest, DownloadSendsTheTableAndEndsWithTheSuccessMessage) {
  const std::string fan = PlugInFan();
  QTest::keyClicks(Edit(1), "HI");
  const std::vector<std::uint8_t> image = BuildDownloadImage(form.Table());
  DownloadToTheEnd();
  EXPECT_EQ(hid.ReceivedBytes(fan), image);
  EXPECT_EQ(static_cast<int>(hid.ReceivedReports(fan).size()), ReportCount(image));
  EXPECT_FALSE(Progress().isEmpty());
}

TEST_F(DownloadWiringTest, SendWhileNoFanIsConnectedShowsNothingAndSendsNothing) {
  const std::string fan = PlugInFan();
  QTest::keyClicks(Edit(1), "HI");
  hid.Unplug(fan);
  WaitUntil([&] { return UsbState() == kDisconnected; });
  // The fan is back in the HID before the window hears of it: a Send that
  // went by what it can open rather than by the USB state would reach it.
  hid.SetPoster(nullptr);
  hid.Plug(fan);
  Click("BtnSend");
  EXPECT_TRUE(hid.ReceivedReports(fan).empty());
  EXPECT_TRUE(prompts.History().empty());
  EXPECT_EQ(UsbState(), kDisconnected);

  // Once connected, the next Download is the first thing the fan receives.
  hid.DeliverDeviceChanges();
  hid.SetPoster(PostToEventLoop);
  ASSERT_EQ(UsbState(), kConnected);
  const std::vector<std::uint8_t> image = BuildDownloadImage(form.Table());
  DownloadToTheEnd();
  EXPECT_EQ(hid.ReceivedBytes(fan), image);
  EXPECT_EQ(prompts.History().size(), 1u);
}

TEST_F(DownloadWiringTest, FanUnpluggedDuringADownloadStopsItWithoutSuccess) {
  constexpr int kUnplugAt = 3;
  FanBehaviour leaving;
  leaving.faults.unplugAt = kUnplugAt;
  const std::string fan = PlugInFan(leaving);
  QTest::keyClicks(Edit(1), "HELLO");
  Click("BtnSend");
  WaitUntil([&] { return UsbState() == kDisconnected; });
  EXPECT_EQ(hid.ReceivedReports(fan).size(), kUnplugAt);
  EXPECT_TRUE(prompts.History().empty());

  // Plugged in again, the fan gets nothing of the stopped download; the next
  // Download sends it the whole table.
  hid.Plug(fan);
  WaitUntil([&] { return UsbState() == kConnected; });
  const std::vector<std::uint8_t> image = BuildDownloadImage(form.Table());
  DownloadToTheEnd();
  const std::vector<std::uint8_t> received = hid.ReceivedBytes(fan);
  ASSERT_EQ(received.size(), kUnplugAt * kPayloadBytes + image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), received.end() - image.size()));
  EXPECT_EQ(prompts.History().size(), 1u);
}

TEST_F(DownloadWiringTest, ExitWhoseSaveIsCancelledLeavesTheDownloadRunningToItsEnd) {
  const std::string fan = PlugInFan();
  QTest::keyClicks(Edit(1), "HI");
  const std::vector<std::uint8_t> image = BuildDownloadImage(form.Table());
  Click("BtnSend");
  prompts.QueueAnswer(true);  // save, and the save dialog is then cancelled
  Click("BtnExit");
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(prompts.QuestionCount(), 1);
  WaitUntil([&] { return prompts.MessageCount() > 0; });
  EXPECT_EQ(prompts.History().back().text, kSuccess);
  EXPECT_EQ(hid.ReceivedBytes(fan), image);
}

TEST_F(DownloadWiringTest, ExitThatClosesTheWindowStopsTheDownloadWithIt) {
  const std::string fan = PlugInFan();
  QTest::keyClicks(Edit(1), "HI");
  Click("BtnSend");
  ASSERT_TRUE(form.Device().Transfer().ReadThreadRunning());
  prompts.QueueAnswer(false);
  Click("BtnExit");
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Device().Transfer().ReadThreadRunning());
  EXPECT_FALSE(form.Device().Timer().Enabled());
  EXPECT_EQ(prompts.MessageCount(), 0);
}

}  // namespace
}  // namespace rotalux
