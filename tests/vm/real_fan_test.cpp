// The device link and the window on the real HID path (hidapi on hidraw, the
// udev monitor) against a virtual fan that the kernel takes for a USB fan.
// Needs /dev/uhid and a running udevd, so it runs inside the VM of
// scripts/vm-device-test, not on the build machine.

#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/main_form.h"
#include "fake_fans/uhid_fan.h"
#include "platform/hidapi_backend.h"
#include "platform/qt_device_link.h"
#include "platform/udev_monitor.h"
#include "support/recording_ui.h"
#include "support/scripted_prompts.h"
#include "support/test_images.h"

namespace rotalux {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kConnected[] = "USB Connected.";
constexpr char kDisconnected[] = "USB Disconnect.";
constexpr char kSuccess[] = "USB download data successfully.";
// Far beyond anything the kernel, udevd and the link take under emulation;
// only a lost event or a hang reaches it.
constexpr auto kPatience = 30s;
constexpr int kEightLines = 8;
constexpr int kPlugCycles = 200;

// Runs the event loop until `condition` holds; false if it still does not
// after kPatience.
template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto giveUp = Clock::now() + kPatience;
  while (!condition()) {
    if (Clock::now() > giveUp) return false;
    QTest::qWait(1);
  }
  return true;
}

// A virtual fan plugged in on a thread of its own for as long as this lives.
class PluggedFan {
 public:
  explicit PluggedFan(VirtualFan& fan) : device_(OpenUhid(), fan) {
    device_.onPlug = [this](bool pluggedIn) {
      std::lock_guard lock(mutex_);
      if (pluggedIn) pluggedInAt_ = Clock::now();
    };
    thread_ = std::thread([this] { device_.Run(); });
  }
  ~PluggedFan() {
    device_.Stop();
    thread_.join();
  }

  // When the kernel last took the fan's creation; unset before.
  std::optional<Clock::time_point> PluggedInAt() {
    std::lock_guard lock(mutex_);
    return pluggedInAt_;
  }

 private:
  static int OpenUhid() {
    const int uhid = UhidFan::OpenUhid();
    if (uhid < 0) throw std::system_error(errno, std::generic_category(), "/dev/uhid");
    return uhid;
  }

  UhidFan device_;
  std::thread thread_;
  std::mutex mutex_;
  std::optional<Clock::time_point> pluggedInAt_;
};

std::set<std::string> EntriesOf(const char* folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Open files and threads of this process; the threads by their ids.
struct Resources {
  std::size_t files = EntriesOf("/proc/self/fd").size();
  std::set<std::string> threads = EntriesOf("/proc/self/task");
};

std::ostream& operator<<(std::ostream& out, const Resources& r) {
  return out << r.files << " files, " << r.threads.size() << " threads";
}

// The threads of `now` that were not there `before`.
std::set<std::string> NewThreads(const Resources& before, const Resources& now) {
  std::set<std::string> added;
  std::set_difference(now.threads.begin(), now.threads.end(), before.threads.begin(),
                      before.threads.end(), std::inserter(added, added.end()));
  return added;
}

// Whether `now` has as many files open as `before` and no thread that was not
// there then. A thread is listed for a moment after it has been joined, so
// one that `before` counted may be gone now; a thread left behind has an id
// of its own.
bool NothingLeftBehind(const Resources& before, const Resources& now) {
  return now.files == before.files && NewThreads(before, now).empty();
}

class RealFanTest : public ::testing::Test {
 protected:
  RealFanTest() : link(hid, ui) {}

  const std::string& Status() const { return ui.statuses.back(); }

  testing::RecordingUi ui;
  HidapiBackend hid;
  UdevMonitor udev;
  QtDeviceLink link;
};

TEST_F(RealFanTest, FanUnpluggedMidDownloadStopsItAndASendAfterItComesBackSucceeds) {
  link.StartUp(udev);
  ASSERT_EQ(ui.boxes.size(), 0u) << "the udev monitor did not start";
  ASSERT_EQ(Status(), kDisconnected);

  constexpr int kUnplugAt = 100;
  VirtualFanBehaviour behaviour;
  behaviour.faults.unplugAt = kUnplugAt;
  behaviour.replugAfter = 500ms;
  VirtualFan fan(behaviour);
  const std::vector<std::uint8_t> image = testing::TestImage(kEightLines);
  {
    PluggedFan plugged(fan);
    ASSERT_TRUE(WaitUntil([&] { return Status() == kConnected; })) << "the fan never appeared";

    link.StartDownload(image);
    ASSERT_TRUE(WaitUntil([&] { return Status() == kDisconnected; }))
        << "the unplugged fan was never noticed";
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.progresses.back().state, DownloadProgress::State::Stopped);
    EXPECT_FALSE(link.Transfer().ReadThreadRunning());
    EXPECT_FALSE(link.Timer().Enabled());

    ASSERT_TRUE(WaitUntil([&] { return Status() == kConnected; }))
        << "the fan plugged in again was never noticed";
    EXPECT_TRUE(ui.messages.empty()) << "the download went on after the fan came back";

    link.StartDownload(image);
    ASSERT_TRUE(WaitUntil([&] { return !ui.messages.empty(); })) << "the download never ended";
    EXPECT_EQ(ui.messages, std::vector<std::string>{kSuccess});
  }
  const std::vector<std::uint8_t>& received = fan.ReceivedBytes();
  ASSERT_EQ(fan.ReportCount(), kUnplugAt + ReportCount(image));
  const auto second = received.end() - static_cast<std::ptrdiff_t>(image.size());
  EXPECT_TRUE(std::equal(received.begin(), second, image.begin()));
  EXPECT_TRUE(std::equal(second, received.end(), image.begin(), image.end()));
  std::printf("measured: %d reports before the unplug, then all %d of the second download\n",
              kUnplugAt, ReportCount(image));
}

TEST_F(RealFanTest, PlugCyclesLeaveNoFileOrThreadBehind) {
  link.StartUp(udev);
  VirtualFan fan;
  const std::vector<std::uint8_t> image = testing::TestImage(kEightLines);
  // Odd cycles unplug the fan in the middle of a download, with its reader
  // and its writes on their threads.
  auto cycle = [&](int number) {
    {
      PluggedFan plugged(fan);
      if (!WaitUntil([&] { return Status() == kConnected; })) return false;
      if (number % 2 == 1) {
        link.StartDownload(image);
        if (!WaitUntil([&] { return ui.progresses.back().reportsWritten >= 5; })) return false;
      }
    }
    return WaitUntil([&] { return Status() == kDisconnected; });
  };
  ASSERT_TRUE(cycle(1));
  const Resources before;

  for (int number = 2; number <= kPlugCycles; ++number) {
    ASSERT_TRUE(cycle(number)) << "cycle " << number << " hung";
  }
  // A write's thread ends on its own just after the write returns.
  WaitUntil([&] { return NothingLeftBehind(before, Resources()); });
  const Resources after;
  EXPECT_EQ(after.files, before.files);
  EXPECT_EQ(NewThreads(before, after), std::set<std::string>{})
      << "threads left behind; before " << before << ", after " << after;
  EXPECT_TRUE(ui.messages.empty());
  std::cout << "measured: " << kPlugCycles << " cycles; before " << before << ", after " << after
            << "\n";
}

TEST(RealFanWindowTest, ShowsConnectedWithinASecondOfTheFansCreation) {
  ScriptedPrompts prompts;
  HidapiBackend hid;
  UdevMonitor udev;
  TMainForm form(prompts, hid, udev);
  form.show();
  QLabel* usbState = form.findChild<QStatusBar*>("USBStatusBar")
                         ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
                         .at(1);
  ASSERT_EQ(usbState->text(), kDisconnected);

  VirtualFan fan;
  PluggedFan plugged(fan);
  ASSERT_TRUE(WaitUntil([&] { return usbState->text() == kConnected; }));
  const auto shownAt = Clock::now();
  ASSERT_TRUE(WaitUntil([&] { return plugged.PluggedInAt().has_value(); }));
  const std::chrono::duration<double> delay = shownAt - *plugged.PluggedInAt();
  EXPECT_LE(delay, 1s);
  std::printf("measured: \"%s\" %.3f s after the fan was created\n", kConnected, delay.count());
  EXPECT_TRUE(prompts.History().empty());
}

}  // namespace
}  // namespace rotalux
