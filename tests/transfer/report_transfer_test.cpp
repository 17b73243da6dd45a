/*
 * Drives firmware-style image downloads from a DeviceLink to simulated fans and checks what the
 * fan received, what the user was shown and how the download ended. A test adds fans with chosen
 * faults, calls StartUp, then StartDownload, and moves timer, clock and reader on with Tick or its
 * looping helpers. StartDownload writes the first report itself and later ticks write the rest, so
 * report K goes out at tick K - 1. TestImage(n) makes n + 1 blocks of 40 reports, the last being
 * the end block, and many expected numbers below follow from these two facts. Results are read
 * from hid for the fan's side and from ui for messages, boxes, statuses, progress and ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "support/stepped_transfer.h"
#include "support/test_images.h"
#include "transfer/session/device_link.h"
#include "transfer/session/download_texts.h"

namespace rotalux {
namespace {

using testing::Behaving;
using testing::TestImage;

constexpr int kReportsPerBlock = 40;

// A device link on simulated fans, with a timer, a clock and a reader that
// the test moves by hand.
class ReportTransferTest : public ::testing::Test, protected testing::OneSteppedLink {
 protected:
  // Fans that should be found at start-up must be added before this call. One added later is
  // reported to the link through a device change, as in the test with the foreign product id.
  void StartUp() { link.StartUp(hid); }
};

// TestImage(2) has 3 blocks, so 120 reports. The helper stops at the tick that writes report 120,
// when nothing may be announced yet, because the last report still has to be found settled by the
// tick after it.
TEST_F(ReportTransferTest, FanReceivesWholeImageInOrderAndSuccessComesOneTickAfterLastWrite) {
  const std::string fan = hid.AddFan();
  StartUp();
  const auto image = TestImage(2);
  link.StartDownload(image);

  ASSERT_TRUE(TickUntilReceived(fan, 3 * kReportsPerBlock));
  EXPECT_TRUE(ui.messages.empty());
  Tick();

  EXPECT_EQ(hid.ReceivedBytes(fan), image);
  // ReceivedBytes holds payloads, which start at byte 1 of a report, so the comparison with the
  // image says nothing about byte 0 and it is checked here.
  for (const Report& report : hid.ReceivedReports(fan)) EXPECT_EQ(report[0], 0x00);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(readers.Running());
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_FALSE(ui.progresses.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Succeeded);
  // Reports are counted one by one, not in blocks: 3 * 40 = 120 written out of 120.
  EXPECT_EQ(ui.progresses.back().reportsWritten, 3 * kReportsPerBlock);
  EXPECT_EQ(ui.progresses.back().reportCount, 3 * kReportsPerBlock);
}

// WrongAnswer{1, 1} spoils byte 1 in the answer to report 1. Report 2 must then never go out, but
// 50 ticks of 5 ms stay below the default answer limit, so the download is still waiting here and
// has not failed.
TEST_F(ReportTransferTest, FirstAnswerWithoutReadyMarkBlocksAtSecondReport) {
  const auto unready = [](FanBehaviour& fan) { fan.faults.wrongAnswer = WrongAnswer{1, 1}; };
  const std::string fan = hid.AddFan(Behaving(unready));
  StartUp();
  link.StartDownload(TestImage(1));
  for (int i = 0; i < 50; ++i) Tick();

  EXPECT_EQ(Received(fan), 1);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(ui.messages.empty());
}

class ReportTransferEchoTest : public ReportTransferTest,
                               public ::testing::WithParamInterface<int> {};

// The wrong answer belongs to report 4, so a blocked download stops with 4 reports received and a
// tolerated one goes on to all 80. Byte 1 counts in the first answer, as the test above shows, but
// is not compared in later ones.
TEST_P(ReportTransferEchoTest, EchoDifferingInBytes2To8BlocksAndInByte1AloneDoesNot) {
  const int byte = GetParam();
  const auto wrongEcho = [&](FanBehaviour& fan) { fan.faults.wrongAnswer = WrongAnswer{4, byte}; };
  const std::string fan = hid.AddFan(Behaving(wrongEcho));
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 4));
  // Thirty more ticks are plenty to show a block, yet leave an unblocked download short of its 80
  // reports, which is why the else branch still has to run it to the end.
  for (int i = 0; i < 30; ++i) Tick();

  if (byte >= kFirstEchoedByte) {
    EXPECT_EQ(Received(fan), 4);
    EXPECT_TRUE(ui.messages.empty());
  } else {
    TickUntilIdle();
    EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(1));
  }
}

// Range leaves out its upper end, so the parameter runs from 1 to kReportLength - 1. Byte 0 is
// left out.
INSTANTIATE_TEST_SUITE_P(WrongByte, ReportTransferEchoTest, ::testing::Range(1, kReportLength));

TEST_F(ReportTransferTest, EmptyTableSendsFortyReportsAndDarkReportsPassAtTheNextTickUnanswered) {
  // The fan answers the first report only: the 38 reports of 0xFF after the
  // second need no answer.
  const std::string fan =
      hid.AddFan(Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 1; }));
  StartUp();
  link.StartDownload(TestImage(0));
  ASSERT_TRUE(TickUntilReceived(fan, 2));

  // Two reports have arrived, so the loop starts at 3 and allows one tick for each report up to
  // 40. A report that waited for an answer would fail the assertion at its own number.
  for (int report = 3; report <= kReportsPerBlock; ++report) {
    Tick();
    ASSERT_EQ(Received(fan), report);
  }
  EXPECT_TRUE(ui.messages.empty());
  // As with longer images, success needs one tick more than the last write.
  Tick();
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(0));
}

TEST_F(ReportTransferTest, SendDuringDownloadStartsOverWithTheNewImage) {
  const std::string fan = hid.AddFan();
  StartUp();
  link.StartDownload(TestImage(3));
  ASSERT_TRUE(TickUntilReceived(fan, 10));

  // Read before the second StartDownload, because that call already writes the first report of the
  // new image. Reading it afterwards would cut that report off the slice below.
  const int before = Received(fan);
  link.StartDownload(TestImage(0));
  TickUntilIdle();

  const auto received = hid.ReceivedBytes(fan);
  // The fan keeps the payloads of both downloads in one row. With 10 reports received before, the
  // new image starts at byte 10 * kPayloadBytes.
  const std::vector<std::uint8_t> after(received.begin() + before * kPayloadBytes, received.end());
  EXPECT_EQ(after, TestImage(0));
  // A single message proves that the replaced download announced nothing of its own.
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
}

// The image is prepared even though there is nobody to send it to, while the send position stays
// at 0 and neither timer nor reader is started. The user sees the disconnect status, not a failure
// message or a box.
TEST_F(ReportTransferTest, SendWithoutFanRebuildsTheImageAndSendsNothing) {
  StartUp();
  link.StartDownload(TestImage(1));

  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbDisconnectText});
  EXPECT_EQ(link.Transfer().Image(), TestImage(1));
  EXPECT_EQ(link.Transfer().SendPosition(), 0);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(link.Transfer().ReadThreadRunning());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.boxes.empty());
}

// An unplugged fan the link has noticed ends the download as Stopped, without a message. This
// differs from a fan that vanishes unnoticed, whose download ends in failure.
TEST_F(ReportTransferTest, UnpluggingTheFanStopsTheDownloadWithoutSuccessAndPluggingDoesNotResume) {
  const std::string fan = hid.AddFan(Behaving([](FanBehaviour& fan) { fan.faults.unplugAt = 10; }));
  StartUp();
  link.StartDownload(TestImage(2));
  TickUntilIdle();

  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(link.Transfer().ReadThreadRunning());
  EXPECT_FALSE(link.Link().Connected());
  EXPECT_EQ(ui.statuses.back(), kUsbDisconnectText);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Stopped);

  hid.Plug(fan);
  hid.DeliverDeviceChanges();
  // Twenty ticks would carry about twenty more reports if the old download had resumed, yet the
  // count must stay at 10 although the status says connected again.
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(ui.statuses.back(), kUsbConnectedText);
  EXPECT_EQ(Received(fan), 10);
}

// In the 80 reports of TestImage(1) the end block is 41 to 80, so 51 is its eleventh report. A
// stalled write at a report that needs an answer would leave the download waiting instead, as the
// stall at report 6 below shows.
constexpr int kFaultyReport = 51;

// Gives a fan at which the write of report 51 alone ends in the given outcome.
FanBehaviour FailingFan(WriteOutcome outcome) {
  return Behaving([&](FanBehaviour& fan) { fan.failedWrites = {{kFaultyReport, outcome}}; });
}

// The fan misbehaves at a write within the end block, whose reports pass
// unanswered, so the download reaches its end.
struct WriteFault {
  const char* name;
  FanBehaviour behaviour;
  // The exact text of the box; the test pairs it with the box's caption.
  const char* box;
  // True if the write is merely stuck and the report still reaches the fan, which changes the
  // expected count of received reports.
  bool arrivesLate = false;
};

// googletest finds this by the namespace of its argument, so it must stay beside the struct.
// Without it a failing test would print the parameter as raw bytes.
void PrintTo(const WriteFault& fault, std::ostream* out) {
  *out << fault.name;
}

class ReportTransferWriteFaultTest : public ReportTransferTest,
                                     public ::testing::WithParamInterface<WriteFault> {};

TEST_P(ReportTransferWriteFaultTest, ShowsItsBoxOnceAndEndsInFailureNotSuccess) {
  const std::string fan = hid.AddFan(GetParam().behaviour);
  if (GetParam().arrivesLate) lateFan = fan;
  StartUp();
  link.StartDownload(TestImage(1));
  TickUntilIdle();

  // Comparing the whole list checks three things together: the text, the caption, and that the box
  // came up once though the download went on for many ticks after the fault.
  const std::vector<std::pair<std::string, std::string>> box = {{GetParam().box, "Quillmarsh"}};
  EXPECT_EQ(ui.boxes, box);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Failed);
  // The image has 2 * 40 = 80 reports. A late write still delivers report 51 and gives 80; a
  // failed one loses it and gives 79.
  EXPECT_EQ(Received(fan), 2 * kReportsPerBlock - (GetParam().arrivesLate ? 0 : 1));
  EXPECT_FALSE(readers.Running());
}

// The stalled case alone sets arrivesLate. The other three differ in the stage at which the write
// fails, and so in the box text, but lose the report alike. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReportTransferWriteFaultTest,
    ::testing::Values(WriteFault{"Stalled", Behaving([](FanBehaviour& fan) {
                                   fan.stalledWrites = {kFaultyReport};
                                 }),
                                 "USB Writer Data timeout:WAIT_TIMEOUT", true},
                      WriteFault{"FailedAtOnce", FailingFan(WriteOutcome::FailedAtOnce),
                                 "USB Writer Data Error:ERROR_IO_PENDING"},
                      WriteFault{"FailedOnCompletion", FailingFan(WriteOutcome::FailedOnCompletion),
                                 "USB Writer Data Error:WAIT_OBJECT_0"},
                      WriteFault{"WaitFailed", FailingFan(WriteOutcome::WaitFailed),
                                 "USB Writer Data Error:default"}),
    [](const auto& info) { return std::string(info.param.name); });

// Report 6 needs an answer, unlike report 51. While its write is stuck the fan has nothing to
// answer, so report 7 cannot go out and the count stays at 5.
TEST_F(ReportTransferTest, StalledWriteOfAnAnsweredReportLeavesTheDownloadWaitingForItsAnswer) {
  const std::string fan = hid.AddFan(Behaving([](FanBehaviour& fan) { fan.stalledWrites = {6}; }));
  StartUp();
  link.StartDownload(TestImage(1));
  for (int i = 0; i < 40; ++i) Tick();

  // Forty ticks pass with the write stuck, and a box for each of them would bury the user, so one
  // box must be all there is.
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

TEST_F(ReportTransferTest, StalledWriteIsNeverOvertaken) {
  // Report 51 lies in the end block, whose dark reports need no answer, so
  // the transfer goes on writing while it is stuck.
  const std::string fan =
      hid.AddFan(Behaving([](FanBehaviour& fan) { fan.stalledWrites = {kFaultyReport}; }));
  StartUp();
  const auto image = TestImage(1);
  link.StartDownload(image);
  // Stops one report short of the stall, so the next tick tries report 51 and the ticks after it
  // run while that write is stuck.
  ASSERT_TRUE(TickUntilReceived(fan, kFaultyReport - 1));
  for (int i = 0; i < 3; ++i) Tick();
  hid.FinishStalledWrite(fan);
  TickUntilIdle();

  // Every report arrived in the order of the image: the stalled one in its
  // place, and after it only reports that came later in the image.
  const std::vector<Report> received = hid.ReceivedReports(fan);
  // Index of the earliest image report that may still match. For an image A B C D, received A B D
  // is accepted because the search for D skips C; received A C B fails, since after C only D is
  // left to match B. Taking the earliest match leaves the most of the image for what follows,
  // which matters because dark reports look alike.
  int next = 0;
  for (const Report& report : received) {
    while (next < ReportCount(image) &&
           !std::equal(report.begin() + 1, report.end(), image.begin() + next * kPayloadBytes)) {
      ++next;
    }
    ASSERT_LT(next, ReportCount(image)) << "a report arrived out of order";
    // Steps past the matched report, so that one image report cannot account for two received
    // ones.
    ++next;
  }
  const std::vector<std::uint8_t> bytes = hid.ReceivedBytes(fan);
  // The walk above would also accept a gap before the stall. Comparing the first 51 payloads byte
  // for byte shows that nothing up to and including the stalled report was lost.
  const int throughStalled = kFaultyReport * kPayloadBytes;
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + throughStalled, bytes.begin()));
  // Some later reports never reached the fan, so the count is below 80 and the download must not
  // claim success.
  EXPECT_LT(static_cast<int>(received.size()), ReportCount(image));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
}

// silentAfter is how many reports the fan answers. The next one still goes out and then waits, so
// receivedReports is one more: 5 answered, 6 received.
struct SilentFan {
  const char* name;
  int silentAfter;
  int receivedReports;
};

void PrintTo(const SilentFan& fan, std::ostream* out) {
  *out << fan.name;
}

class ReportTransferSilentFanTest : public ReportTransferTest,
                                    public ::testing::WithParamInterface<SilentFan> {};

// Checks both sides of the limit: no message one tick before it, and the failure at the tick that
// reaches it.
TEST_P(ReportTransferSilentFanTest, EndsTheDownloadInFailureOnceTheAnswerLimitHasPassed) {
  const std::string fan = hid.AddFan(
      Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = GetParam().silentAfter; }));
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, GetParam().receivedReports));
  // The time of the tick that wrote the unanswered report, from which the limit is counted. With a
  // limit of 50 ms and ticks of 5 ms, the loop below would stop at 45 ms and the single tick after
  // it would reach 50.
  const auto lastReport = clock.now;
  while (clock.now - lastReport < kAnswerLimit - kUsbTimerInterval) Tick();
  EXPECT_TRUE(ui.messages.empty());
  Tick();

  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadUnansweredText});
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Failed);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(readers.Running());
  // The unanswered report is not sent a second time, so the count is the same as before the wait.
  EXPECT_EQ(Received(fan), GetParam().receivedReports);
}

INSTANTIATE_TEST_SUITE_P(Fans, ReportTransferSilentFanTest,
                         ::testing::Values(SilentFan{"NeverReady", 0, 1},
                                           SilentFan{"SilentAfterFive", 5, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the fan answered, not only that the limit passed, says how the
// download failed: a fan that answered wrongly is told from a silent one.
struct WrongFan {
  const char* name;
  // The report whose answer is wrong, counted from 1, and the byte that differs; without a byte
  // the whole answer is wrong.
  WrongAnswer answer;
};

void PrintTo(const WrongFan& fan, std::ostream* out) {
  *out << fan.name;
}

class ReportTransferWrongFanTest : public ReportTransferTest,
                                   public ::testing::WithParamInterface<WrongFan> {};

TEST_P(ReportTransferWrongFanTest, EndsOnceTheAnswerLimitHasPassedNamingTheReportAnsweredWrongly) {
  const WrongAnswer answer = GetParam().answer;
  const std::string fan =
      hid.AddFan(Behaving([&](FanBehaviour& fan) { fan.faults.wrongAnswer = answer; }));
  StartUp();
  link.Transfer().SetAnswerLimit(std::chrono::milliseconds(50));
  link.StartDownload(TestImage(1));
  // Thirty ticks are a bound, not the expected time. The latest case has report 4 going out at 15
  // ms and failing at 65 ms, which is the 13th tick.
  for (int i = 0; i < 30 && ui.messages.empty(); ++i) Tick();

  EXPECT_EQ(ui.messages, std::vector<std::string>{WrongAnswerText(answer.report)});
  // The report answered wrongly is also the last one sent, as its successor waits for a right
  // answer.
  EXPECT_EQ(Received(fan), answer.report);
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    Fans, ReportTransferWrongFanTest,
    ::testing::Values(WrongFan{"FirstWithoutReadyMark", {1, 1}},
                      WrongFan{"FirstAllWrong", {1, std::nullopt}},
                      WrongFan{"FourthWithOneByteWrong", {4, kFirstEchoedByte}},
                      WrongFan{"FourthWithTheLastByteWrong", {4, kReportLength - 1}},
                      WrongFan{"FourthAllWrong", {4, std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// Report 1 goes out in StartDownload at 0 ms, so nine ticks reach 45 ms and the tenth reaches the
// limit of 50 ms.
TEST_F(ReportTransferTest, AnAnswerLimitOfFiftyMillisecondsFailsTheDownloadAtTheTenthSilentTick) {
  hid.AddFan(Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 0; }));
  StartUp();
  link.Transfer().SetAnswerLimit(std::chrono::milliseconds(50));
  link.StartDownload(TestImage(1));
  for (int i = 0; i < 9; ++i) Tick();
  EXPECT_TRUE(ui.messages.empty());
  Tick();
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadUnansweredText});
}

TEST_F(ReportTransferTest, FanRemovedWhileAWriteErrorBoxIsOpenStaysStopped) {
  FanBehaviour behaviour;
  behaviour.failedWrites = {{2, WriteOutcome::FailedAtOnce}};
  const std::string fan = hid.AddFan(behaviour);
  // Runs inside the tick that opens the box, so the link handles the removal while its own write
  // handling is still under way. When the box closes, that handling must not bring the stopped
  // download back to life.
  ui.whileBoxIsOpen = [&] {
    hid.Unplug(fan);
    hid.DeliverDeviceChanges();
  };
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 1));
  // Report 2 fails at its write, so the box comes soon; the loop ends at the first box and its
  // bound keeps a missing one from hanging the test.
  for (int i = 0; i < 20 && ui.boxes.empty(); ++i) Tick();

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.statuses.back(), kUsbDisconnectText);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(ReportTransferTest, FanThatVanishedUnnoticedGetsNoMoreReportsAndTheDownloadFails) {
  // Without a removal notice the link still counts as connected and the
  // write is skipped silently; the fan found again has lost the reports
  // before, so it gets none of the rest.
  deliverDeviceChanges = false;
  const std::string fan = hid.AddFan();
  StartUp();
  link.StartDownload(TestImage(0));
  ASSERT_TRUE(TickUntilReceived(fan, 2));
  hid.Unplug(fan);
  // The turn of report 3 passes with no fan there. Dark reports need no answer, so the download
  // does not wait but runs to its end, where the lost report makes it a failure.
  Tick();
  hid.Plug(fan);
  TickUntilIdle();

  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadFailedText});
  EXPECT_EQ(Received(fan), 2);
}

TEST_F(ReportTransferTest, RemovalOfAnotherDeviceDuringDownloadLetsItGoOn) {
  const std::string mouse = hid.AddDevice(0x046D, 0xC077);
  const std::string fan = hid.AddFan();
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 20));
  // The removal is handled right after the tick that writes report 21,
  // before the reader has taken its answer: the answer must not be lost.
  hid.Unplug(mouse);
  TickUntilIdle();

  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(1));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});
  // One status from start-up and no other: the removal of a foreign device must not be shown as a
  // change of the fan.
  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbConnectedText});
  // Opened at start-up and for the download, read and write handle each.
  EXPECT_EQ(hid.OpenCount(fan), 4);
}

TEST_F(ReportTransferTest, DownloadStaysWithTheFanItStartedOn) {
  const std::string first = hid.AddFan();
  const std::string second = hid.AddFan();
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(first, 10));
  hid.Unplug(first);
  TickUntilIdle();

  // The fan of the download has gone, as if unplugged with no other fan.
  EXPECT_EQ(Received(first), 10);
  EXPECT_EQ(Received(second), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Stopped);
  EXPECT_FALSE(readers.Running());
  // The link started with the first fan and the second is still plugged in, so no disconnect
  // status appears even though the download has stopped.
  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbConnectedText});

  // A new download is free to choose again and takes the fan that is left.
  link.StartDownload(TestImage(1));
  TickUntilIdle();
  EXPECT_EQ(hid.ReceivedBytes(second), TestImage(1));
  EXPECT_EQ(ui.messages.back(), kDownloadSucceededText);
}

TEST_F(ReportTransferTest, WithTwoFansTheFirstInEnumerationOrderGetsEveryReport) {
  const std::string first = hid.AddFan();
  const std::string second = hid.AddFan();
  StartUp();
  link.StartDownload(TestImage(1));
  TickUntilIdle();

  EXPECT_EQ(hid.ReceivedBytes(first), TestImage(1));
  // Zero opens, not merely zero reports: the second fan is not touched at all.
  EXPECT_EQ(hid.OpenCount(second), 0);
}

TEST_F(ReportTransferTest, DeviceWithFanVendorButOtherProductIsNeverOpened) {
  const std::string other = hid.AddDevice(kFanVendorId, kFanProductId + 1);
  StartUp();
  EXPECT_EQ(ui.statuses, std::vector<std::string>{kUsbDisconnectText});

  const std::string fan = hid.AddFan();
  // The fan was added after StartUp had found none, so the link has to be told of the arrival
  // before a download can reach it.
  link.OnDeviceChange(DeviceChange::Arrival);
  link.StartDownload(TestImage(0));
  TickUntilIdle();

  EXPECT_EQ(hid.OpenCount(other), 0);
  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(0));
}

TEST_F(ReportTransferTest, FanThatFallsSilentIsShownAsWaitingAndThenAsRunningAgain) {
  const std::string fan =
      hid.AddFan(Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 5; }));
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 6));
  // Five ticks are 25 ms of silence, too short to be shown as waiting.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Running);

  // Jumps past the waiting threshold in one step while staying below the answer limit. The state
  // changes at the next tick, because moving the clock alone runs no code of the link.
  clock.now += kWaitingAfter;
  Tick();
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Waiting);
  EXPECT_EQ(ui.progresses.back().reportsWritten, 6);

  // Starting over shows Running at once, before any tick.
  link.StartDownload(TestImage(1));
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Running);
}

// Each way a download ends, on a one-line image of 80 reports whose end block
// (reports 41 to 80) passes unanswered, with an answer limit of 50 ms: the
// one outcome it ends in, its reports and its time on the test's clock from
// the start. Report K goes out at the tick K - 1, 5 ms a tick.
struct OutcomeCase {
  const char* name = "";
  FanBehaviour behaviour{};
  // What the owner does once the fan has received this many reports.
  int actAfter = 0;
  // Left empty in the cases that end by themselves; the test then goes straight to running the
  // download out.
  std::function<void(DeviceLink&)> act{};
  DownloadOutcome outcome{};
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
  *out << c.name;
}

class ReportTransferOutcomeTest : public ReportTransferTest,
                                  public ::testing::WithParamInterface<OutcomeCase> {};

// Each case runs on a fixture of its own with the 50 ms limit set before the start, so that the
// elapsed times in the table hold exactly.
TEST_P(ReportTransferOutcomeTest, EndsInExactlyOneOutcomeWithItsReportsAndTime) {
  const OutcomeCase& c = GetParam();
  const std::string fan = hid.AddFan(c.behaviour);
  StartUp();
  link.Transfer().SetAnswerLimit(std::chrono::milliseconds(50));
  std::vector<bool> lockedWhileEndShown;
  // Records whether the fan is still locked at the moment the end is shown. The list also proves
  // that this happened once.
  ui.whileEndIsShown = [&] { lockedWhileEndShown.push_back(hid.Locked(fan)); };
  link.StartDownload(TestImage(1));
  // A fan held elsewhere ends the download inside StartDownload, so its end is already listed
  // before the first tick.
  const bool heldElsewhere = c.behaviour.heldElsewhere;
  // The download holds its fan from its start; a fan held elsewhere it never takes.
  EXPECT_EQ(hid.Locked(fan), !heldElsewhere && ui.ends.empty());
  if (c.act) {
    ASSERT_TRUE(TickUntilReceived(fan, c.actAfter));
    EXPECT_TRUE(hid.Locked(fan));
    c.act(link);
  }
  TickUntilIdle();

  // One end with one outcome in it: a second end, or a second outcome in the same end, fails here.
  ASSERT_EQ(ui.ends.size(), 1u);
  EXPECT_EQ(ui.ends[0], std::vector<DownloadOutcome>{c.outcome});
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(readers.Running());
  // Let go of before its end is shown, as the window's box may stay open.
  EXPECT_EQ(lockedWhileEndShown, std::vector<bool>{false});
  if (heldElsewhere) {
    EXPECT_EQ(Received(fan), 0);
  }
}

constexpr int kImageReports = 2 * kReportsPerBlock;

// Builds an expected outcome for TestImage(1), as the report count is fixed at 80. reportsSent
// counts reports whose turn has come, not those that arrived: the failed write expects 80 although
// report 51 is lost. reason stays 0 except for a wrong echo, where it is the number of the report.
DownloadOutcome Ended(DownloadResult result, int reportsSent, std::chrono::milliseconds elapsed,
                      int reason = 0) {
  return {.result = result,
          .reason = reason,
          .reportsSent = reportsSent,
          .reportCount = kImageReports,
          .elapsed = elapsed};
}

using std::chrono::milliseconds;

// A fan that stops answering ends the download 50 ms after the last report went out: report 1 at 0
// ms gives 50, report 6 at tick 5 gives 25 + 50 = 75. Done takes 80 ticks of 5 ms, 79 to send
// reports 2 to 80 and one to find the last settled.
INSTANTIATE_TEST_SUITE_P(
    Ends, ReportTransferOutcomeTest,
    ::testing::Values(
        // The tick after the last report finds every report answered.
        OutcomeCase{.name = "Done",
                    .outcome = Ended(DownloadResult::Done, kImageReports, milliseconds(400))},
        OutcomeCase{.name = "NeverReady",
                    .behaviour = Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 0; }),
                    .outcome = Ended(DownloadResult::Silent, 1, milliseconds(50))},
        OutcomeCase{.name = "SilentAfterFive",
                    .behaviour = Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 5; }),
                    .outcome = Ended(DownloadResult::Silent, 6, milliseconds(25 + 50))},
        OutcomeCase{.name = "FirstWithoutReadyMark",
                    .behaviour = Behaving([](FanBehaviour& fan) {
                      // Report 1 leaves at 0 ms, so the limit falls at 50 ms, and the reason names
                      // report 1.
                      fan.faults.wrongAnswer = WrongAnswer{1, 1};
                    }),
                    .outcome = Ended(DownloadResult::WrongEcho, 1, milliseconds(50), 1)},
        OutcomeCase{.name = "FourthWithTheWrongEcho",
                    .behaviour = Behaving([](FanBehaviour& fan) {
                      // Report 4 leaves at the third tick, 15 ms, so the end comes at 65 ms with
                      // reason 4.
                      fan.faults.wrongAnswer = WrongAnswer{4, kFirstEchoedByte};
                    }),
                    .outcome = Ended(DownloadResult::WrongEcho, 4, milliseconds(15 + 50), 4)},
        // A lost report of the end block: the rest go on to the end.
        OutcomeCase{
            .name = "WriteFailed",
            .behaviour = FailingFan(WriteOutcome::FailedAtOnce),
            .outcome = Ended(DownloadResult::WriteFailed, kImageReports, milliseconds(400))},
        // Its removal is noticed in the tick that wrote report 10.
        OutcomeCase{.name = "Unplugged",
                    .behaviour = Behaving([](FanBehaviour& fan) { fan.faults.unplugAt = 10; }),
                    .outcome = Ended(DownloadResult::Unplugged, 10, milliseconds(45))},
        OutcomeCase{.name = "StoppedByItsOwner",
                    .actAfter = 10,
                    .act = [](DeviceLink& link) { link.StopDownload(); },
                    .outcome = Ended(DownloadResult::Cancelled, 10, milliseconds(45))},
        // Another program's download holds the fan: nothing is written.
        OutcomeCase{.name = "HeldByAnotherProgram",
                    .behaviour = Behaving([](FanBehaviour& fan) { fan.heldElsewhere = true; }),
                    .outcome = Ended(DownloadResult::InUse, 0, milliseconds(0))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTransferTest, ADownloadStartedOverEndsCancelledAndTheNewOneEndsOnItsOwn) {
  const std::string fan = hid.AddFan();
  StartUp();
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 10));
  link.StartDownload(TestImage(0));
  // The old download ends inside the second StartDownload, before any tick. Report 10 went out at
  // tick 9, hence 45 ms.
  ASSERT_EQ(ui.ends.size(), 1u);
  EXPECT_EQ(ui.ends[0],
            std::vector<DownloadOutcome>{Ended(DownloadResult::Cancelled, 10, milliseconds(45))});
  TickUntilIdle();

  ASSERT_EQ(ui.ends.size(), 2u);
  ASSERT_EQ(ui.ends[1].size(), 1u);
  // Checked field by field, because Ended assumes 80 reports and this image has 40.
  EXPECT_EQ(ui.ends[1][0].result, DownloadResult::Done);
  EXPECT_EQ(ui.ends[1][0].reportsSent, kReportsPerBlock);
  EXPECT_EQ(ui.ends[1][0].reportCount, kReportsPerBlock);
}

// Two links on one fan, as two programs would be: the second download ends at
// once without a report, the first goes on undisturbed, and once it has ended
// the fan is free for the second.
TEST_F(ReportTransferTest, ASecondLinkCannotDownloadToAFanTheFirstIsDownloadingTo) {
  const std::string fan = hid.AddFan();
  StartUp();
  testing::RecordingUi otherUi;
  const std::unique_ptr<DeviceLink> other = MakeLink(otherUi);
  // Both links may have the fan open at the same time; it is a running download that locks it.
  ASSERT_TRUE(other->Link().OpenDevice());
  link.StartDownload(TestImage(1));
  ASSERT_TRUE(TickUntilReceived(fan, 10));

  other->StartDownload(TestImage(0));
  ASSERT_EQ(otherUi.ends.size(), 1u);
  EXPECT_EQ(otherUi.ends[0][0].result, DownloadResult::InUse);
  EXPECT_EQ(otherUi.ends[0][0].reportsSent, 0);
  EXPECT_EQ(otherUi.messages, std::vector<std::string>{kFanInUseText});
  EXPECT_EQ(otherUi.progresses.back().state, DownloadProgress::State::Failed);
  // links.back() holds the timer and reader of the second link, while plain timer and readers
  // belong to the first, which is still busy.
  EXPECT_FALSE(links.back()->timer.Enabled());
  EXPECT_FALSE(links.back()->readers.Running());
  EXPECT_EQ(Received(fan), 10);

  TickUntilIdle();
  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(1));
  EXPECT_EQ(ui.messages, std::vector<std::string>{kDownloadSucceededText});

  other->StartDownload(TestImage(0));
  // Watches the second link's own timer, since the first link is already idle by now.
  TickWhile([&] { return links.back()->timer.Enabled(); });
  ASSERT_EQ(otherUi.ends.size(), 2u);
  EXPECT_EQ(otherUi.ends[1][0].result, DownloadResult::Done);
}

// Neither a fan nor StartUp is needed, as the image is judged by its size alone: it must not be
// empty, and 12 bytes are not a whole number of payloads.
TEST(ReportTransfer, StartDownloadRefusesAnImageThatIsNotARowOfPayloads) {
  testing::OneSteppedLink rig;
  EXPECT_THROW(rig.link.StartDownload({}), std::invalid_argument);
  EXPECT_THROW(rig.link.StartDownload(std::vector<std::uint8_t>(12)), std::invalid_argument);
}

}  // namespace
}  // namespace rotalux
