// Long runs of downloads and hot-plug events with faults drawn at random,
// seeded so that any failure can be run again. Set ROTALUX_SOAK_SEED to try
// other draws.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "support/process_threads.h"
#include "support/recording_ui.h"
#include "support/stepped_transfer.h"
#include "support/test_images.h"
#include "support/transfer_doubles.h"
#include "transfer/fans/download_end_texts.h"
#include "transfer/session/device_link.h"

namespace rotalux {
namespace {

using testing::ManualClock;
using testing::ManualTimer;
using testing::RecordingUi;
using testing::TestImage;

constexpr int kDownloads = 200;
constexpr int kHotPlugEvents = 1000;
constexpr int kForeignDevices = 3;
// A download that has not ended after this many ticks hangs.
constexpr int kHangTicks = 3 * (kAnswerLimit / kUsbTimerInterval);

// Both soak tests start from this number. The variable is read as decimal, text without digits
// gives 0, and large values are cut to 32 bits.
std::uint32_t Seed() {
  const char* seed = std::getenv("ROTALUX_SOAK_SEED");
  return seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261216u;
}

// The values serve as indexes from 0, so a new kind needs its place here, in kFaultKinds and in
// the names below, in the same order.
enum class Fault {
  None,
  NoAnswer,
  WrongEcho,
  StalledWrite,
  FailedWrite,
  Unplug,
  ForeignDevices,
  SecondFan,
};
constexpr int kFaultKinds = 8;

const char* Name(Fault fault) {
  constexpr const char* kNames[] = {"none",         "no answer", "wrong echo",      "stalled write",
                                    "failed write", "unplug",    "foreign devices", "second fan"};
  return kNames[static_cast<int>(fault)];
}

class TransferSoak : public ::testing::Test, protected testing::OneSteppedLink {
 protected:
  // The second fan is added and taken away again before StartUp, so the link starts with one fan
  // while the simulation already knows the path of the other.
  TransferSoak() : random(Seed()) {
    for (int i = 0; i < kForeignDevices; ++i) {
      foreign.push_back(hid.AddDevice(0x046D, static_cast<std::uint16_t>(0xC000 + i)));
    }
    fan = hid.AddFan();
    secondFan = hid.AddFan();
    hid.Unplug(secondFan);
    hid.DeliverDeviceChanges();
    link.StartUp(hid);
  }

  // Gives 0 to below - 1, so below must be at least 1. All draws share one generator: adding,
  // removing or reordering a draw changes what a given seed replays.
  int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
  bool Coin() { return Draw(2) == 1; }

  // Plugs the device in or takes it away at random.
  void Toggle(const std::string& path, bool& present) {
    if (!Coin()) return;
    // present must match the real state on entry, since it decides between unplugging and
    // plugging, and it is flipped to stay in step.
    present ? hid.Unplug(path) : hid.Plug(path);
    present = !present;
  }

  std::mt19937 random;
  std::vector<std::string> foreign;
  std::string fan;
  std::string secondFan;
};

TEST_F(TransferSoak, EveryDownloadEndsAndSucceedsOnlyWhenTheFanHasTheWholeImage) {
  SCOPED_TRACE("ROTALUX_SOAK_SEED=" + std::to_string(Seed()));
  std::vector<bool> foreignPresent(kForeignDevices, true);
  bool secondFanPresent = false;
  int successes = 0;

  for (int download = 0; download < kDownloads; ++download) {
    // Each download starts with the fan plugged in and the second one away,
    // whatever the download before left.
    hid.Plug(fan);
    hid.Unplug(secondFan);
    secondFanPresent = false;
    hid.DeliverDeviceChanges();
    // Draws 0 to 8, which makes images of 40 to 360 reports.
    const auto image = TestImage(Draw(9));
    const int reports = ReportCount(image);
    const Fault fault = static_cast<Fault>(Draw(kFaultKinds));
    // The report the fault comes at, numbered from 1 as the fan numbers them.
    const int at = 1 + Draw(reports);
    const int stallTicks = Coin() ? Draw(6) : -1;  // -1: the write never arrives
    const int wrongByte = 1 + Draw(kReportLength - 1);
    SCOPED_TRACE(std::string("download ") + std::to_string(download) + ", fault: " + Name(fault) +
                 " at report " + std::to_string(at));

    FanBehaviour behaviour;
    // The kinds without a case need no fault in the fan: they either do nothing or plug other
    // devices in and out during the ticks below.
    switch (fault) {
      case Fault::NoAnswer:
        // Report number at is the first without an answer; with at = 1 the fan answers nothing.
        behaviour.faults.silentAfter = at - 1;
        break;
      case Fault::WrongEcho:
        behaviour.faults.wrongAnswer = WrongAnswer{at, wrongByte};
        break;
      case Fault::StalledWrite:
        behaviour.stalledWrites = {at};
        break;
      case Fault::FailedWrite:
        // Draws the values 1 to 4, all of which must stand for a failing write, as the checks
        // below expect such a download to fail.
        behaviour.failedWrites = {{at, static_cast<WriteOutcome>(1 + Draw(4))}};
        break;
      case Fault::Unplug:
        behaviour.faults.unplugAt = at;
        break;
      default:
        break;
    }
    // Set anew for each download, so that a fault drawn for the one before does not linger.
    hid.Behave(fan, behaviour);
    // The fan and the ui record across all downloads, so these counts mark where this one begins.
    const std::size_t receivedBefore = hid.ReceivedReports(fan).size();
    const std::size_t endsBefore = ui.ends.size();
    const std::size_t boxesBefore = ui.boxes.size();

    link.StartDownload(image);
    int ticks = 0;
    for (; timer.Enabled() && ticks < kHangTicks; ++ticks) {
      if (fault == Fault::ForeignDevices) {
        for (int i = 0; i < kForeignDevices; ++i) {
          // vector<bool> hands out proxies that cannot bind to the bool& of Toggle, hence the copy
          // there and back.
          bool present = foreignPresent[i];
          Toggle(foreign[i], present);
          foreignPresent[i] = present;
        }
      }
      if (fault == Fault::SecondFan) Toggle(secondFan, secondFanPresent);
      // Tries to finish the write at every sixth tick: with stallTicks = 2 at ticks 2, 8, 14 and
      // so on. A stuck write is therefore released after a few ticks, whichever report it hit.
      if (fault == Fault::StalledWrite && stallTicks >= 0 && ticks % 6 == stallTicks) {
        hid.FinishStalledWrite(fan);
      }
      Tick();
    }

    ASSERT_FALSE(timer.Enabled()) << "the download hangs";
    ASSERT_FALSE(readers.Running()) << "the reader still runs";
    const auto received = hid.ReceivedBytes(fan);
    // After 40 earlier reports, for example, the slice starts at byte 40 * kPayloadBytes.
    const std::vector<std::uint8_t> thisDownload(
        received.begin() + static_cast<long>(receivedBefore * kPayloadBytes), received.end());
    ASSERT_EQ(ui.ends.size(), endsBefore + 1) << "a download ends exactly once";
    ASSERT_EQ(ui.ends.back().size(), 1u);
    const DownloadOutcome& end = ui.ends.back().front();
    const bool stopped = ui.progresses.back().state == DownloadProgress::State::Stopped;
    EXPECT_EQ(stopped, end.result == DownloadResult::Unplugged);

    const bool succeeded = end.result == DownloadResult::Done;
    if (succeeded) {
      ++successes;
      EXPECT_EQ(thisDownload, image) << "success without the whole image";
      EXPECT_EQ(ui.boxes.size(), boxesBefore);
    }
    // A fan that stops answering is in neither list, because its outcome depends on the report:
    // silence in the dark reports does no harm, silence earlier does.
    const bool mustFail =
        fault == Fault::StalledWrite || fault == Fault::FailedWrite || fault == Fault::Unplug;
    const bool mustSucceed = fault == Fault::None || fault == Fault::ForeignDevices ||
                             fault == Fault::SecondFan ||
                             (fault == Fault::WrongEcho && wrongByte == 1);
    if (mustFail) {
      EXPECT_FALSE(succeeded);
    }
    if (mustSucceed) {
      EXPECT_TRUE(succeeded) << OutcomeSentence(end);
    }
    EXPECT_TRUE(hid.ReceivedReports(secondFan).empty());
    // The EXPECT checks do not leave the loop by themselves. Stopping at the first bad download
    // keeps its trace readable instead of burying it under those that follow.
    if (::testing::Test::HasFailure()) return;
  }
  // Most fault kinds end in success: a soak whose downloads all fail proves nothing.
  EXPECT_GT(successes, kDownloads / 4);
}

// Counts the entries . and .. too, and for /proc/self/fd the descriptor opendir itself uses. These
// are the same at each call, so the difference between two calls is what matters. A folder that
// cannot be opened counts as 0.
int CountEntries(const char* folder) {
  int count = 0;
  if (DIR* dir = opendir(folder)) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}

TEST(HotPlugSoak, ThousandEventsWithTheLinkOpenLeaveNoThreadOrFileBehind) {
  std::mt19937 random(Seed());
  SimulatedHid hid;
  RecordingUi ui;
  ManualTimer timer;
  ManualClock clock;
  std::vector<std::string> foreign;
  for (int i = 0; i < kForeignDevices; ++i) foreign.push_back(hid.AddDevice(0x046D, 0xC100 + i));
  const std::string fan = hid.AddFan();
  std::vector<std::string> devices = foreign;
  // The fan must stay last: present.back() is read below as its state.
  devices.push_back(fan);
  std::vector<bool> present(devices.size(), true);

  // Both counts are taken before the link exists, and the inner block destroys it before they are
  // compared, so whatever it leaves behind shows up.
  const std::size_t threadsBefore = ThreadsBefore();
  const int filesBefore = CountEntries("/proc/self/fd");
  {
    // The readers run on threads of their own here, as in the program.
    DeviceLink link(hid, timer, clock, ui);
    link.StartUp(hid);
    for (int event = 0; event < kHotPlugEvents; ++event) {
      const int device = std::uniform_int_distribution<int>(0, devices.size() - 1)(random);
      present[device] ? hid.Unplug(devices[device]) : hid.Plug(devices[device]);
      present[device] = !present[device];
      hid.DeliverDeviceChanges();
      // Events 0, 10, 20 and so on start a download, 100 in all, some while the fan is away.
      // Nothing here moves the timer, so none is carried on by ticks.
      if (event % 10 == 0) link.StartDownload(TestImage(0));
    }
    // The foreign devices come and go as well but must not count: the link is connected exactly
    // when the fan is present.
    EXPECT_EQ(link.Link().Connected(), static_cast<bool>(present.back()));
    link.StopReadThread();
  }
  // A thread that was told to end may take a moment to disappear, so the files are counted after
  // this wait.
  WaitForThreads(threadsBefore);
  EXPECT_LE(CountEntries("/proc/self/fd"), filesBefore);
}

}  // namespace
}  // namespace rotalux
