#include "device/read_data_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "device/hid_link.h"

namespace rotalux {
namespace {

using namespace std::chrono_literals;

const Report kStale = {0, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
const Report kFresh = {0, 0xA1, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22};

// A handle whose reads the test steers: it may answer its first read at
// once; otherwise a read waits for Cancel, and may then still complete with
// its report once the test opens the gate, as a read racing its
// cancellation does.
class ScriptedHandle : public HidHandle {
 public:
  ScriptedHandle(Report answer, bool answersAtOnce, bool completesWhenCancelled)
      : answer_(answer),
        answersAtOnce_(answersAtOnce),
        completesWhenCancelled_(completesWhenCancelled) {}

  WriteOutcome Write(const Report&, std::chrono::milliseconds) override {
    return WriteOutcome::Written;
  }

  ReadOutcome Read(Report& report, std::chrono::milliseconds limit) override {
    std::unique_lock lock(mutex_);
    ++readsStarted_;
    changed_.notify_all();
    if (std::exchange(answersAtOnce_, false)) {
      report = answer_;
      return ReadOutcome::Received;
    }
    if (!changed_.wait_for(lock, limit, [&] { return cancelled_; })) return ReadOutcome::TimedOut;
    cancelled_ = false;
    if (!completesWhenCancelled_) return ReadOutcome::Cancelled;
    changed_.wait(lock, [&] { return gateOpen_; });
    report = answer_;
    return ReadOutcome::Received;
  }

  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

  void WaitForRead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return readsStarted_ > 0; });
  }

  void OpenGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Report answer_;
  bool answersAtOnce_;
  bool completesWhenCancelled_;
  bool cancelled_ = false;
  bool gateOpen_ = false;
  int readsStarted_ = 0;
};

// One fan whose opens hand out the handles the test has lined up.
class ScriptedBackend : public HidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate() override {
    std::lock_guard lock(mutex_);
    if (!fanPresent) return {};
    return {{"scripted/fan", kFanVendorId, kFanProductId}};
  }

  std::shared_ptr<HidHandle> Open(const std::string&) override {
    std::lock_guard lock(mutex_);
    if (handles.empty()) return nullptr;
    auto handle = handles.front();
    handles.pop_front();
    return handle;
  }

  // A discovery opens a read handle, then a write handle.
  void LineUp(std::shared_ptr<ScriptedHandle> read) {
    std::lock_guard lock(mutex_);
    handles.push_back(std::move(read));
    handles.push_back(std::make_shared<ScriptedHandle>(Report{}, false, false));
  }

  bool fanPresent = true;

 private:
  std::mutex mutex_;
  std::deque<std::shared_ptr<HidHandle>> handles;
};

// Waits, within reason, until `condition` holds.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 2000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

TEST(ReadDataThread, ReadOnReplacedHandleEndsBeforeTheNextReadAndOnlyThenReleasesIt) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);
  auto replaced = std::make_shared<ScriptedHandle>(kStale, false, true);
  backend.LineUp(replaced);
  ASSERT_TRUE(link.FindDevice());
  replaced->WaitForRead();

  auto current = std::make_shared<ScriptedHandle>(kFresh, true, false);
  backend.LineUp(current);
  ASSERT_TRUE(link.FindDevice());
  std::weak_ptr<ScriptedHandle> released = replaced;
  replaced.reset();
  // The link has let go of it, but the read that is still finishing holds it,
  // and the reader cannot start its next read before that one has ended.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(released.expired());
  EXPECT_EQ(input.Load(), Report{});

  released.lock()->OpenGate();
  current->WaitForRead();
  EXPECT_TRUE(Eventually([&] { return released.expired(); }));
  // The old read delivered before the new one started; nothing of it after.
  EXPECT_TRUE(Eventually([&] { return input.Load() == kFresh; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(input.Load(), kFresh);
}

TEST(ReadDataThread, WaitsWhileDisconnectedAndReadsOnceDiscoveryFindsTheFan) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);

  backend.LineUp(std::make_shared<ScriptedHandle>(kFresh, true, false));
  ASSERT_TRUE(link.FindDevice());
  EXPECT_TRUE(Eventually([&] { return input.Load() == kFresh; }));
}

TEST(ReadDataThread, LeavesAloneTheHandleOfTheDownloadBefore) {
  ScriptedBackend backend;
  HidLink link(backend);
  backend.LineUp(std::make_shared<ScriptedHandle>(kStale, true, false));
  ASSERT_TRUE(link.FindDevice());
  InputReport input;
  CReadDataThread reader(link, input);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(input.Load(), Report{});

  backend.LineUp(std::make_shared<ScriptedHandle>(kFresh, true, false));
  ASSERT_TRUE(link.FindDevice());
  EXPECT_TRUE(Eventually([&] { return input.Load() == kFresh; }));
}

TEST(ReadDataThread, StopEndsAReadThatIsWaitingForTheFan) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);
  auto waiting = std::make_shared<ScriptedHandle>(kStale, false, false);
  backend.LineUp(waiting);
  ASSERT_TRUE(link.FindDevice());
  waiting->WaitForRead();

  reader.Stop();
  EXPECT_EQ(input.Load(), Report{});
}

}  // namespace
}  // namespace rotalux
