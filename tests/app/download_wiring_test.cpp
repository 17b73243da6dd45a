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

// Another program downloading to the fan holds its lock: the window's
// download ends at once with its box in the window's language, sends
// nothing, and goes through once the other has let go.
TEST_F(DownloadWiringTest, FanInUseByAnotherProgramEndsTheDownloadAtOnceWithItsBox) {
  struct Case {
    const char* language;
    std::string box;
  };
  for (const Case& c :
       {Case{"BtnEng",
             "USB download failed: the fan is in use by another program. Please wait until it "
             "has finished and send the data again."},
        Case{"BtnCn", "USB 下载失败：风扇正被另一个程序使用。请等它完成后再发送数据。"}}) {
    SCOPED_TRACE(c.language);
    const std::string fan = PlugInFan();
    Click(c.language);
    FanLockAttempt otherProgram = hid.TryLock(fan);
    ASSERT_NE(otherProgram.lock, nullptr);

    EXPECT_EQ(DownloadToItsEnd(), c.box);
    EXPECT_TRUE(hid.ReceivedReports(fan).empty());
    EXPECT_FALSE(form.Device().Transfer().ReadThreadRunning());
    EXPECT_FALSE(form.Device().Timer().Enabled());

    otherProgram.lock.reset();
    DownloadToTheEnd();
    EXPECT_EQ(hid.ReceivedBytes(fan), BuildDownloadImage(form.Table()));
    hid.Unplug(fan);
    WaitUntil([&] { return UsbState() == kDisconnected; });
  }
}

}  // namespace
}  // namespace rotalux
