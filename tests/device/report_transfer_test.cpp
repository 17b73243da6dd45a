#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "device/simulated_hid.h"
#include "device_test_support.h"

namespace rotalux {
namespace {

using testing::ManualClock;
using testing::ManualTimer;
using testing::RecordingUi;
using testing::SteppedReaders;
using testing::TestImage;

constexpr int kReportsPerBlock = 40;

template <typename Change>
FanBehaviour Fan(Change change) {
  FanBehaviour behaviour;
  change(behaviour);
  return behaviour;
}
// More ticks than the answer limit lasts.
constexpr int kEnoughTicks = 2 * (kAnswerLimit / kUsbTimerInterval);

// A device link on a simulated fan, with a timer, a clock and a reader that
// the test moves by hand.
class TransferTest : public ::testing::Test {
 protected:
  void StartUp() { link.StartUp(hid); }

  // What happens in one 5 ms step: the reader takes the answers there are,
  // the timer ticks, and device changes reach the interface thread.
  void Tick() {
    readers.Step();
    clock.now += kUsbTimerInterval;
    if (timer.Enabled()) link.USBTimerTimer();
    if (deliverDeviceChanges) hid.DeliverDeviceChanges();
    if (!lateFan.empty()) hid.FinishStalledWrite(lateFan);
  }

  // Ticks until `fan` has received `count` reports; false if it never does.
  bool TickUntilReceived(const std::string& fan, int count) {
    for (int i = 0; i < kEnoughTicks; ++i) {
      if (static_cast<int>(hid.ReceivedReports(fan).size()) >= count) return true;
      Tick();
    }
    return false;
  }

  void TickUntilIdle() {
    for (int i = 0; i < kEnoughTicks && timer.Enabled(); ++i) Tick();
  }

  int Received(const std::string& fan) { return static_cast<int>(hid.ReceivedReports(fan).size()); }

  SimulatedHid hid;
  RecordingUi ui;
  ManualTimer timer;
  ManualClock clock;
  SteppedReaders readers;
  DeviceLink link{hid, timer, clock, ui, readers.Starter()};
  bool deliverDeviceChanges = true;
  // A fan whose stalled writes arrive within the tick after their limit.
  std::string lateFan;
};

TEST_F(TransferTest, FanReceivesWholeImageInOrderAndSuccessComesOneTickAfterLastWrite) {
  const std::string fan = hid.AddFan();
  StartUp();
  const auto image = TestImage(2);
  link.BtnSendClick(image);

  ASSERT_TRUE(TickUntilReceived(fan, 3 * kReportsPerBlock));
  EXPECT_TRUE(ui.messages.empty());
  Tick();

  EXPECT_EQ(hid.ReceivedBytes(fan), image);
  for (const Report& report : hid.ReceivedReports(fan)) EXPECT_EQ(report[0], 0x00);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(readers.Running());
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_FALSE(ui.progresses.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Succeeded);
  EXPECT_EQ(ui.progresses.back().reportsWritten, 3 * kReportsPerBlock);
  EXPECT_EQ(ui.progresses.back().reportCount, 3 * kReportsPerBlock);
}

TEST_F(TransferTest, FirstAnswerWithoutReadyMarkBlocksAtSecondReport) {
  const std::string fan =
      hid.AddFan(Fan([](FanBehaviour& fan) { fan.answersReadyWrongly = true; }));
  StartUp();
  link.BtnSendClick(TestImage(1));
  for (int i = 0; i < 50; ++i) Tick();

  EXPECT_EQ(Received(fan), 1);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(ui.messages.empty());
}

class EchoTest : public TransferTest, public ::testing::WithParamInterface<int> {};

TEST_P(EchoTest, EchoDifferingInBytes2To8BlocksAndInByte1AloneDoesNot) {
  const int byte = GetParam();
  const std::string fan = hid.AddFan(Fan([&](FanBehaviour& fan) {
    fan.wrongEchoes = {{3, byte}};
  }));
  StartUp();
  link.BtnSendClick(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 4));
  for (int i = 0; i < 30; ++i) Tick();

  if (byte >= kFirstEchoedByte) {
    EXPECT_EQ(Received(fan), 4);
    EXPECT_TRUE(ui.messages.empty());
  } else {
    TickUntilIdle();
    EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(1));
  }
}

INSTANTIATE_TEST_SUITE_P(WrongByte, EchoTest, ::testing::Range(1, kReportLength));

TEST_F(TransferTest, EmptyTableSendsFortyReportsAndDarkReportsPassAtTheNextTickUnanswered) {
  // The fan answers the first report only: the 38 reports of 0xFF after the
  // second need no answer.
  const std::string fan = hid.AddFan(Fan([](FanBehaviour& fan) { fan.answeredWrites = 1; }));
  StartUp();
  link.BtnSendClick(TestImage(0));
  ASSERT_TRUE(TickUntilReceived(fan, 2));

  for (int report = 3; report <= kReportsPerBlock; ++report) {
    Tick();
    ASSERT_EQ(Received(fan), report);
  }
  EXPECT_TRUE(ui.messages.empty());
  Tick();
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(0));
}

TEST_F(TransferTest, SendDuringDownloadStartsOverWithTheNewImage) {
  const std::string fan = hid.AddFan();
  StartUp();
  link.BtnSendClick(TestImage(3));
  ASSERT_TRUE(TickUntilReceived(fan, 10));

  const int before = Received(fan);
  link.BtnSendClick(TestImage(0));
  TickUntilIdle();

  const auto received = hid.ReceivedBytes(fan);
  const std::vector<std::uint8_t> after(received.begin() + before * kPayloadLength, received.end());
  EXPECT_EQ(after, TestImage(0));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
}

TEST_F(TransferTest, SendWithoutFanRebuildsTheImageAndSendsNothing) {
  StartUp();
  link.BtnSendClick(TestImage(1));

  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbDisconnectText});
  EXPECT_EQ(link.Transfer().DownloadImage(), TestImage(1));
  EXPECT_EQ(link.Transfer().SendPosition(), 0);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(link.Transfer().ReadThreadRunning());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TransferTest, UnpluggingTheFanStopsTheDownloadWithoutSuccessAndPluggingDoesNotResume) {
  const std::string fan = hid.AddFan(Fan([](FanBehaviour& fan) { fan.unplugAfterReports = 10; }));
  StartUp();
  link.BtnSendClick(TestImage(2));
  TickUntilIdle();

  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(link.Transfer().ReadThreadRunning());
  EXPECT_FALSE(link.Link().Connected());
  EXPECT_EQ(ui.statuses.back(), kUsbDisconnectText);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Stopped);

  hid.Plug(fan);
  hid.DeliverDeviceChanges();
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(ui.statuses.back(), kUsbConnectedText);
  EXPECT_EQ(Received(fan), 10);
}

constexpr int kFaultyWrite = 50;

FanBehaviour FailingFan(WriteOutcome outcome) {
  return Fan([&](FanBehaviour& fan) { fan.failedWrites = {{kFaultyWrite, outcome}}; });
}

// The fan misbehaves at a write within the end block, whose reports pass
// unanswered, so the download reaches its end.
struct WriteFault {
  const char* name;
  FanBehaviour behaviour;
  const char* box;
  bool arrivesLate = false;
};

void PrintTo(const WriteFault& fault, std::ostream* out) {
  *out << fault.name;
}

class WriteFaultTest : public TransferTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, ShowsItsBoxOnceAndEndsInFailureNotSuccess) {
  const std::string fan = hid.AddFan(GetParam().behaviour);
  if (GetParam().arrivesLate) lateFan = fan;
  StartUp();
  link.BtnSendClick(TestImage(1));
  TickUntilIdle();

  const std::vector<std::pair<std::string, std::string>> box = {{GetParam().box, "Quillmarsh"}};
  EXPECT_EQ(ui.boxes, box);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Failed);
  EXPECT_EQ(Received(fan), 2 * kReportsPerBlock - (GetParam().arrivesLate ? 0 : 1));
  EXPECT_FALSE(readers.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    ::testing::Values(WriteFault{"Stalled",
                                 Fan([](FanBehaviour& fan) { fan.stalledWrites = {kFaultyWrite}; }),
                                 "USB Writer Data timeout:WAIT_TIMEOUT", true},
                      WriteFault{"FailedAtOnce", FailingFan(WriteOutcome::FailedAtOnce),
                                 "USB Writer Data Error:ERROR_IO_PENDING"},
                      WriteFault{"FailedOnCompletion", FailingFan(WriteOutcome::FailedOnCompletion),
                                 "USB Writer Data Error:WAIT_OBJECT_0"},
                      WriteFault{"WaitFailed", FailingFan(WriteOutcome::WaitFailed),
                                 "USB Writer Data Error:default"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, StalledWriteOfAnAnsweredReportLeavesTheDownloadWaitingForItsAnswer) {
  const std::string fan = hid.AddFan(Fan([](FanBehaviour& fan) { fan.stalledWrites = {5}; }));
  StartUp();
  link.BtnSendClick(TestImage(1));
  for (int i = 0; i < 40; ++i) Tick();

  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(Received(fan), 5);
  EXPECT_TRUE(timer.Enabled());

  // The write arrives late after all; its answer lets the download go on,
  // but it had been given up, so the download cannot claim success.
  hid.FinishStalledWrite(fan);
  TickUntilIdle();
  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(1));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
}

TEST_F(TransferTest, StalledWriteIsNeverOvertaken) {
  // Write 50 lies in the end block, whose dark reports need no answer, so
  // the transfer goes on writing while it is stuck.
  const std::string fan =
      hid.AddFan(Fan([](FanBehaviour& fan) { fan.stalledWrites = {kFaultyWrite}; }));
  StartUp();
  const auto image = TestImage(1);
  link.BtnSendClick(image);
  ASSERT_TRUE(TickUntilReceived(fan, kFaultyWrite));
  for (int i = 0; i < 3; ++i) Tick();
  hid.FinishStalledWrite(fan);
  TickUntilIdle();

  // Every report arrived in the order of the image: the stalled one in its
  // place, and after it only reports that came later in the image.
  const std::vector<Report> received = hid.ReceivedReports(fan);
  std::size_t next = 0;
  for (const Report& report : received) {
    while (next < image.size() / kPayloadLength &&
           !std::equal(report.begin() + 1, report.end(), image.begin() + next * kPayloadLength)) {
      ++next;
    }
    ASSERT_LT(next, image.size() / kPayloadLength) << "a report arrived out of order";
    ++next;
  }
  const std::vector<std::uint8_t> bytes = hid.ReceivedBytes(fan);
  const int throughStalled = (kFaultyWrite + 1) * kPayloadLength;
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + throughStalled, bytes.begin()));
  EXPECT_LT(received.size(), image.size() / kPayloadLength);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
}

struct SilentFan {
  const char* name;
  int answeredWrites;
  int receivedReports;
};

void PrintTo(const SilentFan& fan, std::ostream* out) {
  *out << fan.name;
}

class SilentFanTest : public TransferTest, public ::testing::WithParamInterface<SilentFan> {};

TEST_P(SilentFanTest, EndsTheDownloadInFailureOnceTheAnswerLimitHasPassed) {
  const std::string fan =
      hid.AddFan(Fan([](FanBehaviour& fan) { fan.answeredWrites = GetParam().answeredWrites; }));
  StartUp();
  link.BtnSendClick(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, GetParam().receivedReports));
  const auto lastReport = clock.now;
  while (clock.now - lastReport < kAnswerLimit - kUsbTimerInterval) Tick();
  EXPECT_TRUE(ui.messages.empty());
  Tick();

  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadUnansweredText});
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Failed);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(readers.Running());
  EXPECT_EQ(Received(fan), GetParam().receivedReports);
}

INSTANTIATE_TEST_SUITE_P(Fans, SilentFanTest,
                         ::testing::Values(SilentFan{"NeverReady", 0, 1},
                                           SilentFan{"SilentAfterFive", 5, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, AnswerLimitCanBeSetForTheDownload) {
  hid.AddFan(Fan([](FanBehaviour& fan) { fan.answeredWrites = 0; }));
  StartUp();
  link.Transfer().SetAnswerLimit(std::chrono::milliseconds(50));
  link.BtnSendClick(TestImage(1));
  for (int i = 0; i < 9; ++i) Tick();
  EXPECT_TRUE(ui.messages.empty());
  Tick();
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadUnansweredText});
}

TEST_F(TransferTest, FanRemovedWhileAWriteErrorBoxIsOpenStaysStopped) {
  FanBehaviour behaviour;
  behaviour.failedWrites = {{1, WriteOutcome::FailedAtOnce}};
  const std::string fan = hid.AddFan(behaviour);
  ui.whileBoxIsOpen = [&] {
    hid.Unplug(fan);
    hid.DeliverDeviceChanges();
  };
  StartUp();
  link.BtnSendClick(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 1));
  for (int i = 0; i < 20 && ui.boxes.empty(); ++i) Tick();

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.statuses.back(), kUsbDisconnectText);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(TransferTest, FanThatVanishedUnnoticedGetsNoMoreReportsAndTheDownloadFails) {
  // Without a removal notice the link still counts as connected and the
  // write is skipped silently; the fan found again has lost the reports
  // before, so it gets none of the rest.
  deliverDeviceChanges = false;
  const std::string fan = hid.AddFan();
  StartUp();
  link.BtnSendClick(TestImage(0));
  ASSERT_TRUE(TickUntilReceived(fan, 2));
  hid.Unplug(fan);
  Tick();
  hid.Plug(fan);
  TickUntilIdle();

  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
  EXPECT_EQ(Received(fan), 2);
}

TEST_F(TransferTest, RemovalOfAnotherDeviceDuringDownloadLetsItGoOn) {
  const std::string mouse = hid.AddDevice(0x046D, 0xC077);
  const std::string fan = hid.AddFan();
  StartUp();
  link.BtnSendClick(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 20));
  // The removal is handled right after the tick that writes report 21,
  // before the reader has taken its answer: the answer must not be lost.
  hid.Unplug(mouse);
  TickUntilIdle();

  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(1));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbConnectedText});
  // Opened at start-up and for the download, read and write handle each.
  EXPECT_EQ(hid.OpenCount(fan), 4);
}

TEST_F(TransferTest, DownloadStaysWithTheFanItStartedOn) {
  const std::string first = hid.AddFan();
  const std::string second = hid.AddFan();
  StartUp();
  link.BtnSendClick(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(first, 10));
  hid.Unplug(first);
  TickUntilIdle();

  // The fan of the download has gone, as if unplugged with no other fan.
  EXPECT_EQ(Received(first), 10);
  EXPECT_EQ(Received(second), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Stopped);
  EXPECT_FALSE(readers.Running());
  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbConnectedText});

  link.BtnSendClick(TestImage(1));
  TickUntilIdle();
  EXPECT_EQ(hid.ReceivedBytes(second), TestImage(1));
  EXPECT_EQ(ui.messages.back(), kDownloadSucceededText);
}

TEST_F(TransferTest, WithTwoFansTheFirstInEnumerationOrderGetsEveryReport) {
  const std::string first = hid.AddFan();
  const std::string second = hid.AddFan();
  StartUp();
  link.BtnSendClick(TestImage(1));
  TickUntilIdle();

  EXPECT_EQ(hid.ReceivedBytes(first), TestImage(1));
  EXPECT_EQ(hid.OpenCount(second), 0);
}

TEST_F(TransferTest, DeviceWithFanVendorButOtherProductIsNeverOpened) {
  const std::string other = hid.AddDevice(kFanVendorId, kFanProductId + 1);
  StartUp();
  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbDisconnectText});

  const std::string fan = hid.AddFan();
  link.OnDeviceChange(DeviceChange::Arrival);
  link.BtnSendClick(TestImage(0));
  TickUntilIdle();

  EXPECT_EQ(hid.OpenCount(other), 0);
  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(0));
}

TEST_F(TransferTest, FanThatFallsSilentIsShownAsWaitingAndThenAsRunningAgain) {
  const std::string fan = hid.AddFan(Fan([](FanBehaviour& fan) { fan.answeredWrites = 5; }));
  StartUp();
  link.BtnSendClick(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 6));
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Running);

  clock.now += kWaitingAfter;
  Tick();
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Waiting);
  EXPECT_EQ(ui.progresses.back().reportsWritten, 6);

  link.BtnSendClick(TestImage(1));
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Running);
}

TEST(DownloadImageShape, ImageThatIsNotARowOfPayloadsIsRefused) {
  SimulatedHid hid;
  RecordingUi ui;
  ManualTimer timer;
  ManualClock clock;
  DeviceLink link{hid, timer, clock, ui};
  EXPECT_THROW(link.BtnSendClick({}), std::invalid_argument);
  EXPECT_THROW(link.BtnSendClick(std::vector<std::uint8_t>(12)), std::invalid_argument);
}

}  // namespace
}  // namespace rotalux
