#include "transfer/hid_io/read_data_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "transfer/hid_io/hid_link.h"
#include "transfer/hid_io/report_reader.h"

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
    if (gone_) return ReadOutcome::Failed;
    if (std::exchange(answersAtOnce_, false)) {
      report = answer_;
      return ReadOutcome::Received;
    }
    if (!changed_.wait_for(lock, limit, [&] { return cancelled_; })) return ReadOutcome::TimedOut;
    cancelled_ = false;
    if (!completesWhenCancelled_) return ReadOutcome::Cancelled;
    atGate_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return gateOpen_; });
    report = answer_;
    return ReadOutcome::Received;
  }

  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

  bool Gone() const override {
    std::lock_guard lock(mutex_);
    return gone_;
  }

  void GoAway() {
    std::lock_guard lock(mutex_);
    gone_ = true;
  }

  void WaitForReads(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return readsStarted_ >= count; });
  }

  // Waits until a read has seen its cancellation and waits at the gate.
  void WaitAtGate() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return atGate_; });
  }

  void OpenGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = true;
    changed_.notify_all();
  }

  int ReadsStarted() {
    std::lock_guard lock(mutex_);
    return readsStarted_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Report answer_;
  bool answersAtOnce_;
  bool completesWhenCancelled_;
  bool cancelled_ = false;
  bool atGate_ = false;
  bool gateOpen_ = false;
  bool gone_ = false;
  int readsStarted_ = 0;
};

// One fan whose opens hand out the handles the test has lined up.
class ScriptedBackend : public HidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate() override {
    std::lock_guard lock(mutex_);
    return {{"scripted/fan", kFanVendorId, kFanProductId, "", ""}};
  }

  std::shared_ptr<HidHandle> Open(const std::string&) override {
    std::lock_guard lock(mutex_);
    if (handles.empty()) return nullptr;
    auto handle = handles.front();
    handles.pop_front();
    return handle;
  }

  int Probe(const std::string&) override { return 0; }
  // The reader never takes the fan's lock; a download does.
  FanLockAttempt TryLock(const std::string&) override { return {nullptr, ENOTSUP}; }

  // A discovery opens a read handle, then a write handle.
  void LineUp(std::shared_ptr<ScriptedHandle> read) {
    std::lock_guard lock(mutex_);
    handles.push_back(std::move(read));
    handles.push_back(std::make_shared<ScriptedHandle>(Report{}, false, false));
  }

 private:
  std::mutex mutex_;
  std::deque<std::shared_ptr<HidHandle>> handles;
};

// Discovery opens the lined-up handle in place of the one the link holds.
void OpenAnew(HidLink& link) {
  link.DropHandles();
  ASSERT_TRUE(link.FindDevice());
}

TEST(ReportReader, ReadsOnlyHandlesOpenedAfterItStartedAndOnlyWhileConnected) {
  ScriptedBackend backend;
  HidLink link(backend);
  auto before = std::make_shared<ScriptedHandle>(kStale, true, false);
  backend.LineUp(before);
  ASSERT_TRUE(link.FindDevice());
  InputReport input;
  ReportReader reader(link, input);

  EXPECT_EQ(reader.ReadOnce(0ms), ReadStep::NoHandle);
  EXPECT_EQ(before->ReadsStarted(), 0);

  backend.LineUp(std::make_shared<ScriptedHandle>(kFresh, true, false));
  OpenAnew(link);
  link.ClearConnected();
  EXPECT_EQ(reader.ReadOnce(0ms), ReadStep::NoHandle);
  ASSERT_TRUE(link.FindDevice());
  EXPECT_EQ(reader.ReadOnce(0ms), ReadStep::Received);
  EXPECT_EQ(input.Load(), kFresh);
  EXPECT_EQ(reader.ReadOnce(0ms), ReadStep::Nothing);
}

TEST(ReportReader, HandleWhoseDeviceHasGoneFailsAndDiscoveryReplacesIt) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  ReportReader reader(link, input);
  auto dying = std::make_shared<ScriptedHandle>(kStale, false, false);
  backend.LineUp(dying);
  ASSERT_TRUE(link.FindDevice());
  dying->GoAway();
  EXPECT_EQ(reader.ReadOnce(0ms), ReadStep::Failed);

  // The fan is back at the same path: the dead handles are not kept.
  backend.LineUp(std::make_shared<ScriptedHandle>(kFresh, true, false));
  ASSERT_TRUE(link.FindDevice());
  EXPECT_EQ(reader.ReadOnce(0ms), ReadStep::Received);
  EXPECT_EQ(input.Load(), kFresh);
}

TEST(ReportReader, DiscoveryKeepsLiveHandlesOfTheFanAtTheSamePath) {
  ScriptedBackend backend;
  HidLink link(backend);
  auto live = std::make_shared<ScriptedHandle>(kFresh, true, false);
  backend.LineUp(live);
  ASSERT_TRUE(link.FindDevice());
  const auto openings = link.Openings();

  ASSERT_TRUE(link.FindDevice());
  EXPECT_EQ(link.Openings(), openings);
  EXPECT_EQ(link.ReadHandle(), live);
}

TEST(ReadDataThread, ReadOnReplacedHandleEndsBeforeTheNextReadAndOnlyThenReleasesIt) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);
  auto replaced = std::make_shared<ScriptedHandle>(kStale, false, true);
  backend.LineUp(replaced);
  ASSERT_TRUE(link.FindDevice());
  replaced->WaitForReads(1);

  auto current = std::make_shared<ScriptedHandle>(kFresh, true, false);
  backend.LineUp(current);
  OpenAnew(link);
  std::weak_ptr<ScriptedHandle> released = replaced;
  replaced.reset();
  // The reader is still inside the cancelled read: the link has let go of
  // the handle, but that read holds it, and no read on the new handle can
  // start before it has ended.
  released.lock()->WaitAtGate();
  EXPECT_FALSE(released.expired());
  EXPECT_EQ(current->ReadsStarted(), 0);
  EXPECT_EQ(input.Load(), Report{});

  released.lock()->OpenGate();
  // The second read on the new handle starts only after the first has
  // delivered: the old read delivered before it, nothing of it after.
  current->WaitForReads(2);
  EXPECT_TRUE(released.expired());
  EXPECT_EQ(input.Load(), kFresh);
}

TEST(ReadDataThread, WaitsWhileDisconnectedAndReadsOnceDiscoveryFindsTheFan) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);

  auto fan = std::make_shared<ScriptedHandle>(kFresh, true, false);
  backend.LineUp(fan);
  ASSERT_TRUE(link.FindDevice());
  fan->WaitForReads(2);
  EXPECT_EQ(input.Load(), kFresh);
}

TEST(ReadDataThread, StopEndsAReadThatIsWaitingForTheFan) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);
  auto waiting = std::make_shared<ScriptedHandle>(kStale, false, false);
  backend.LineUp(waiting);
  ASSERT_TRUE(link.FindDevice());
  waiting->WaitForReads(1);

  reader.Stop();
  EXPECT_EQ(input.Load(), Report{});
}

TEST(ReadDataThread, StopEndsAReaderThatHasNothingToRead) {
  ScriptedBackend backend;
  HidLink link(backend);
  InputReport input;
  CReadDataThread reader(link, input);
  reader.Stop();
  reader.Stop();
}

}  // namespace
}  // namespace rotalux
