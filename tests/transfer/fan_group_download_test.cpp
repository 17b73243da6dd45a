/*
 * Runs one download on several simulated fans at once and checks what each fan received, what the
 * user is shown and which outcomes remain. A test adds fans to the simulated bus, starts the group
 * on what discovery finds, and then ticks by hand until a fan has received some number of reports
 * or the group has ended. Faults come from a fan's behaviour or from unplugging it between ticks.
 * The parameterised suites put one faulty fan beside a good one, and then run a fan alone, as the
 * end messages differ between the two.
 */
#include "transfer/fans/fan_group_download.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "support/stepped_transfer.h"
#include "support/test_images.h"
#include "transfer/fans/download_end_texts.h"
#include "transfer/fans/fan_access_text.h"
#include "transfer/session/download_texts.h"

namespace rotalux {
namespace {

using testing::Behaving;
using testing::TestImage;

using Boxes = std::vector<std::pair<std::string, std::string>>;
using Messages = std::vector<std::string>;

// Short enough that a silent fan fails while the others are still running.
constexpr auto kShortLimit = std::chrono::milliseconds(50);

// A group download on simulated fans; every fan's link has a timer and a
// reader of its own, and all of them share one clock.
class FanGroupDownloadTest : public ::testing::Test, protected testing::SteppedTransfer {
 protected:
  // The group hears of plugging and unplugging only through this callback, so without it
  // hid.Unplug would not be announced to the group.
  FanGroupDownloadTest() {
    hid.Register([this](DeviceChange change) { group.OnDeviceChange(change); });
    // Storing the message count at each call shows two things at once: the size of the vector is
    // how often onEnd ran, and a value of 1 means the message was already up by then.
    group.onEnd = [this] { endsAfterMessages.push_back(ui.messages.size()); };
  }

  // Discovery runs at the moment of the call, so the fans have to be added first. A test that
  // changes a fan between discovery and start calls group.Start itself.
  void Start(std::chrono::milliseconds answerLimit = kAnswerLimit) {
    group.Start(DiscoverFans(hid), image, answerLimit);
  }

  void TickUntilEnded() {
    TickWhile([this] { return group.Running(); });
  }

  // The clock and the ui belong to the SteppedTransfer base, which is constructed before this
  // member and destroyed after it, so the references the group is given outlive it.
  FanGroupDownload group{LinkFactory(), clock, ui};
  // For each call of onEnd, how many messages had been shown by then.
  std::vector<std::size_t> endsAfterMessages;
  DownloadImage image = TestImage(1);
};

TEST_F(FanGroupDownloadTest, EveryFanTakesTheWholeImageAndOneSuccessMessageEndsTheGroup) {
  const std::vector<std::string> paths = {hid.AddFan(), hid.AddFan(), hid.AddFan()};
  Start();
  TickUntilEnded();

  for (const std::string& path : paths) EXPECT_EQ(hid.ReceivedBytes(path), image) << path;
  EXPECT_EQ(ui.messages, Messages{kDownloadSucceededText});
  EXPECT_EQ(endsAfterMessages, std::vector<std::size_t>{1});
  EXPECT_TRUE(ui.boxes.empty());
  // Stops here on a wrong count, since the loop below would pass without checking anything if
  // there were no outcomes.
  ASSERT_EQ(group.Outcomes().size(), paths.size());
  for (const DownloadOutcome& outcome : group.Outcomes()) {
    EXPECT_EQ(outcome.result, DownloadResult::Done) << outcome.fan;
    EXPECT_EQ(outcome.reportsSent, ReportCount(image));
    EXPECT_EQ(outcome.reportCount, ReportCount(image));
  }
  ASSERT_FALSE(ui.progresses.empty());
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Succeeded);
  EXPECT_EQ(ui.progresses.back().reportsWritten, ReportCount(image));
  // A finished group must leave no timer ticking and no reader running on the link of any fan.
  for (const auto& fan : links) {
    EXPECT_FALSE(fan->timer.Enabled());
    EXPECT_FALSE(fan->readers.Running());
  }
}

// The first of two fans goes wrong; the second must still take the whole
// image, and the end message names the first alone.
struct FailingFan {
  const char* name = "";
  DownloadResult result = DownloadResult::Done;
  // Given to the simulated fan before discovery, so an open error set here is already known when
  // the group starts; beforeStart is for changes that discovery must not see.
  FanBehaviour behaviour{};
  // The outcome's reason, and the text made from the outcome.
  int reason = 0;
  std::string failure{};
  int reportsWritten = 0;
  // Unplugs the fan once it has received this many reports.
  int unplugAfter = 0;
  // What happens to the fan after discovery found it ready.
  std::function<void(SimulatedHid&, const std::string&)> beforeStart{};
  Boxes boxes{};
  // Checked only where set, for the cases whose end falls at a known time of the simulated clock.
  std::optional<std::chrono::milliseconds> elapsed{};
};

void PrintTo(const FailingFan& fan, std::ostream* out) {
  *out << fan.name;
}

class FanGroupDownloadFailingFanTest : public FanGroupDownloadTest,
                                       public ::testing::WithParamInterface<FailingFan> {};

TEST_P(FanGroupDownloadFailingFanTest, FailsThatFanAloneAndNamesItInTheEndMessage) {
  const FailingFan& c = GetParam();
  const std::string failing = hid.AddFan(c.behaviour);
  const std::string good = hid.AddFan();
  // The entries are taken before beforeStart runs, so in those cases the group starts with a fan
  // listed as ready that has since been refused or unplugged.
  const std::vector<FanEntry> found = DiscoverFans(hid);
  if (c.beforeStart) c.beforeStart(hid, failing);
  group.Start(found, image, kShortLimit);
  if (c.unplugAfter > 0) {
    // Ticks stop once the count is reached, so the unplugging falls at a known report: with
    // unplugAfter at 10 the outcome must show 10 reports sent.
    ASSERT_TRUE(TickUntilReceived(failing, c.unplugAfter));
    hid.Unplug(failing);
  }
  TickUntilEnded();

  // The good fan must get every byte whatever befell its neighbour, which is the point of each
  // case in this suite.
  EXPECT_EQ(hid.ReceivedBytes(good), image);
  ASSERT_EQ(group.Outcomes().size(), 2u);
  const DownloadOutcome failed = group.Outcomes()[0];
  EXPECT_EQ(failed.result, c.result);
  EXPECT_EQ(failed.fan, "1-1");
  EXPECT_EQ(failed.node, failing);
  EXPECT_EQ(failed.reason, c.reason);
  EXPECT_EQ(failed.reportCount, ReportCount(image));
  EXPECT_EQ(OutcomeText(failed), c.failure);
  EXPECT_EQ(failed.reportsSent, c.reportsWritten);
  if (c.elapsed) {
    EXPECT_EQ(failed.elapsed, *c.elapsed);
  }
  EXPECT_EQ(group.Outcomes()[1].result, DownloadResult::Done);
  // The header counts the failed fans against all fans, and a line follows with the port and the
  // failure text. The good fan, at port 1-2, must not appear.
  EXPECT_EQ(ui.messages, Messages{"USB download failed on 1 of 2 fans:\n1-1: " + c.failure});
  EXPECT_EQ(endsAfterMessages, std::vector<std::size_t>{1});
  EXPECT_EQ(ui.boxes, c.boxes);
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Failed);
}

// The failing fan is the first device added, so its node is sim/hidraw0. The text names that node,
// while the group message puts the port 1-1 before it.
const std::string kForbidden = FanUnopenedLine("sim/hidraw0", EACCES);

INSTANTIATE_TEST_SUITE_P(
    Faults, FanGroupDownloadFailingFanTest,
    ::testing::Values(
        FailingFan{.name = "Unplugged",
                   .result = DownloadResult::Unplugged,
                   .failure = kFanUnpluggedText,
                   .reportsWritten = 10,
                   .unplugAfter = 10},
        // It answers no report: it fails when the limit has passed since the
        // first one, written at the start.
        FailingFan{.name = "Silent",
                   .result = DownloadResult::Silent,
                   .behaviour = Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 0; }),
                   .failure = kDownloadUnansweredText,
                   .reportsWritten = 1,
                   .elapsed = kShortLimit},
        // A dark report of the end block needs no answer, so the download
        // goes on to its end with a hole in the fan's memory.
        FailingFan{.name = "WrongEcho",
                   .result = DownloadResult::WrongEcho,
                   .behaviour = Behaving([](FanBehaviour& fan) {
                     // The 4 comes back three times in the outcome: as the reason, inside the
                     // failure text, and as the reports sent, so nothing more is written after the
                     // wrong answer.
                     fan.faults.wrongAnswer = WrongAnswer{4, kFirstEchoedByte};
                   }),
                   .reason = 4,
                   .failure = WrongAnswerText(4),
                   .reportsWritten = 4},
        FailingFan{.name = "WriteFails",
                   .result = DownloadResult::WriteFailed,
                   .behaviour = Behaving([](FanBehaviour& fan) {
                     // The failed write does not end the download at once: the reports sent still
                     // come to 80, well past 51. The box names the port, so the user can tell
                     // which fan it is about.
                     fan.failedWrites = {{51, WriteOutcome::FailedAtOnce}};
                   }),
                   .failure = kDownloadFailedText,
                   .reportsWritten = 80,
                   .boxes = {{"1-1: USB Writer Data Error:ERROR_IO_PENDING", "Quillmarsh"}}},
        // Another program's download holds it: it ends before a report.
        FailingFan{.name = "InUse",
                   .result = DownloadResult::InUse,
                   .behaviour = Behaving([](FanBehaviour& fan) { fan.heldElsewhere = true; }),
                   .failure = kFanInUseText,
                   .reportsWritten = 0,
                   .elapsed = std::chrono::milliseconds(0)},
        FailingFan{.name = "MayNotBeOpened",
                   .result = DownloadResult::CannotOpen,
                   .behaviour = Behaving([](FanBehaviour& fan) { fan.openError = EACCES; }),
                   .reason = EACCES,
                   .failure = kForbidden,
                   .reportsWritten = 0,
                   .elapsed = std::chrono::milliseconds(0)},
        FailingFan{.name = "RefusedAfterDiscovery",
                   .result = DownloadResult::CannotOpen,
                   .reason = EACCES,
                   .failure = kForbidden,
                   .reportsWritten = 0,
                   .beforeStart =
                       [](SimulatedHid& hid, const std::string& path) {
                         // Replaces the behaviour after discovery, so the refusal first shows when
                         // the group opens the fan. The outcome must equal that of a fan already
                         // refused at discovery.
                         hid.Behave(path,
                                    Behaving([](FanBehaviour& fan) { fan.openError = EACCES; }));
                       }},
        FailingFan{
            .name = "GoneAfterDiscovery",
            .result = DownloadResult::Unplugged,
            .failure = kFanUnpluggedText,
            .reportsWritten = 0,
            .beforeStart = [](SimulatedHid& hid, const std::string& path) { hid.Unplug(path); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Three fans are brought to different points: one ended at 4 reports, one stuck at 11 and one at
// 40. Progress must show 11, the lowest count among the fans still running, and not the 4 of the
// ended fan.
TEST_F(FanGroupDownloadTest, ProgressIsThatOfTheSlowestFanStillRunning) {
  const std::string unplugged = hid.AddFan();
  const std::string silent =
      hid.AddFan(Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 10; }));
  const std::string fast = hid.AddFan();
  // The default answer limit is used because the silent fan has to be still running when the fast
  // one reaches 40 reports.
  Start();
  ASSERT_TRUE(TickUntilReceived(unplugged, 4));
  hid.Unplug(unplugged);
  ASSERT_TRUE(TickUntilReceived(fast, 40));

  // The unplugged fan wrote fewer reports, but it has ended.
  ASSERT_EQ(group.Outcomes().size(), 1u);
  EXPECT_EQ(group.Outcomes()[0].fan, "1-1");
  EXPECT_EQ(group.Outcomes()[0].result, DownloadResult::Unplugged);
  EXPECT_EQ(group.Outcomes()[0].reportsSent, 4);
  // Ten reports are answered; the eleventh is written and then waits for an answer that does not
  // come.
  EXPECT_EQ(Received(silent), 11);
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Running);
  EXPECT_EQ(ui.progresses.back().reportsWritten, 11);
  EXPECT_EQ(ui.progresses.back().reportCount, ReportCount(image));

  // The fast fan goes on as the slowest is waiting for its answer.
  clock.now += kWaitingAfter;
  // One tick after the jump of the clock is enough for both effects: the slowest fan counts as
  // waiting, and the fast fan goes from 40 to 41 reports.
  Tick();
  EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Waiting);
  EXPECT_EQ(ui.progresses.back().reportsWritten, 11);
  EXPECT_EQ(Received(fast), 41);
}

// A group of one fan ends as the one fan of the window does.
struct LoneFan {
  // The defaults describe a fan without faults and no message, so a case names only what differs.
  // Progress has no such use for its default: each case sets the state it ends in.
  const char* name = "";
  FanBehaviour behaviour{};
  Messages messages{};
  DownloadProgress::State progress = DownloadProgress::State::Running;
  int unplugAfter = 0;
};

void PrintTo(const LoneFan& fan, std::ostream* out) {
  *out << fan.name;
}

class FanGroupDownloadLoneFanTest : public FanGroupDownloadTest,
                                    public ::testing::WithParamInterface<LoneFan> {};

TEST_P(FanGroupDownloadLoneFanTest, ShowsThatFansOwnEnd) {
  const LoneFan& c = GetParam();
  const std::string fan = hid.AddFan(c.behaviour);
  Start(kShortLimit);
  if (c.unplugAfter > 0) {
    ASSERT_TRUE(TickUntilReceived(fan, c.unplugAfter));
    hid.Unplug(fan);
  }
  TickUntilEnded();

  EXPECT_FALSE(group.Running());
  EXPECT_EQ(ui.messages, c.messages);
  // The braces make a vector of one element, not one of that size. For the unplugged fan it is
  // {0}: onEnd still runs once, with no message shown before it.
  EXPECT_EQ(endsAfterMessages, std::vector<std::size_t>{c.messages.size()});
  ASSERT_FALSE(ui.progresses.empty());
  EXPECT_EQ(ui.progresses.back().state, c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FanGroupDownloadLoneFanTest,
    ::testing::Values(
        LoneFan{.name = "Succeeds",
                .messages = {kDownloadSucceededText},
                .progress = DownloadProgress::State::Succeeded},
        LoneFan{.name = "Silent",
                .behaviour = Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 0; }),
                .messages = {kDownloadUnansweredText},
                .progress = DownloadProgress::State::Failed},
        // Unplugging ends the download quietly: the window shows the fan gone.
        LoneFan{
            .name = "Unplugged", .progress = DownloadProgress::State::Stopped, .unplugAfter = 10},
        LoneFan{.name = "MayNotBeOpened",
                .behaviour = Behaving([](FanBehaviour& fan) { fan.openError = EACCES; }),
                .messages = {kForbidden},
                .progress = DownloadProgress::State::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// Stopping differs from every other end tested here: it shows no message and does not call onEnd,
// so the caller of Stop cannot wait for that callback.
TEST_F(FanGroupDownloadTest, StopEndsEveryFanQuietlyAndTheGroupNoLongerRuns) {
  const std::vector<std::string> paths = {hid.AddFan(), hid.AddFan()};
  Start();
  ASSERT_TRUE(TickUntilReceived(paths[1], 10));
  group.Stop();
  // Counted after Stop and compared again after twenty more ticks, so a report written by a late
  // tick would show as a difference.
  const std::vector<int> received = {Received(paths[0]), Received(paths[1])};
  for (int i = 0; i < 20; ++i) Tick();

  EXPECT_FALSE(group.Running());
  EXPECT_EQ((std::vector<int>{Received(paths[0]), Received(paths[1])}), received);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.ends.empty());
  EXPECT_TRUE(endsAfterMessages.empty());
  const std::vector<DownloadOutcome> outcomes = group.Outcomes();
  ASSERT_EQ(outcomes.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(outcomes[i].result, DownloadResult::Cancelled);
    EXPECT_EQ(outcomes[i].node, paths[i]);
    // What the outcome says was sent must match what the fan received, also for a download cut off
    // midway.
    EXPECT_EQ(outcomes[i].reportsSent, received[i]);
  }
  for (const auto& fan : links) EXPECT_FALSE(fan->readers.Running());
}

}  // namespace
}  // namespace rotalux
