/*
 * Simulates HID devices in memory, with fans whose answers, faults, delays and unplugging are set
 * by a FanBehaviour. Devices and open handles live in one State that the handles and fan locks
 * share, so they can outlive the SimulatedHid. A write goes through SimHandle::Write to Receive,
 * which records the report and queues the fan's answer on the open handles of that path; Read
 * waits on the shared condition variable until an answer is due. Plugging and unplugging are
 * announced to the registered handler with the mutex released, through the poster if one is set,
 * else when DeliverDeviceChanges is called.
 */
#include "fake_fans/simulated_hid.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <utility>

namespace rotalux {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// Stays in the list when unplugged, with present false, so its path, received reports, write count
// and lock survive until it is plugged in again.
struct SimDevice {
  HidDeviceInfo info;
  bool isFan = false;
  bool present = true;
  FanBehaviour behaviour;
  // Writes numbered so far since the behaviour was set.
  int writes = 0;
  int opens = 0;
  bool locked = false;
  std::vector<Report> received;
  // The stalled write on its way, and its number.
  std::optional<std::pair<Report, int>> stalled;
};

// An answer waiting in a handle's queue, which Read may hand out from readyAt on.
struct QueuedAnswer {
  Report report;
  SteadyTime readyAt;
};

}  // namespace

class SimHandle;

// Everything the devices and their handles share, under one lock.
struct SimulatedHid::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<SimDevice> devices;
  std::vector<SimHandle*> handles;
  // Announces a change from a write; empty once the SimulatedHid has gone.
  std::function<void(DeviceChange)> announce;

  // Finds unplugged devices too, so callers that care must check present. Call it with the lock
  // held and drop the pointer with the lock: adding a device may move the vector's elements.
  SimDevice* Find(const std::string& path) {
    auto it = std::find_if(devices.begin(), devices.end(),
                           [&](const SimDevice& d) { return d.info.path == path; });
    return it == devices.end() ? nullptr : &*it;
  }
};

// One opened device. It enters itself in the state's handle list as a plain pointer and must leave
// that list when destroyed, since Receive and TakeAway walk it. Its queue and flags are guarded by
// the state's mutex, not by one of its own.
class SimHandle : public HidHandle {
 public:
  // Made by SimulatedHid::Open, under the state's lock.
  SimHandle(std::shared_ptr<SimulatedHid::State> state, std::string path)
      : state_(std::move(state)), path_(std::move(path)) {
    state_->handles.push_back(this);
  }

  ~SimHandle() override {
    std::lock_guard lock(state_->mutex);
    std::erase(state_->handles, this);
  }

  WriteOutcome Write(const Report& report, std::chrono::milliseconds limit) override;
  ReadOutcome Read(Report& report, std::chrono::milliseconds limit) override;

  void Cancel() override {
    {
      std::lock_guard lock(state_->mutex);
      // Stays set until a Read consumes it, so a cancel that comes before the Read is not lost.
      cancelRequested_ = true;
    }
    state_->changed.notify_all();
  }

  // Called with the state's lock held.
  void Deliver(const Report& answer, SteadyTime readyAt) { answers_.push_back({answer, readyAt}); }
  // Final for this handle: plugging the device in again does not revive it, and the path must be
  // opened anew. Called with the state's lock held.
  void Disconnect() { gone_ = true; }
  const std::string& Path() const { return path_; }

  bool Gone() const override {
    std::lock_guard lock(state_->mutex);
    return gone_;
  }

 private:
  std::shared_ptr<SimulatedHid::State> state_;
  std::string path_;
  std::deque<QueuedAnswer> answers_;
  bool cancelRequested_ = false;
  bool gone_ = false;
};

// A lock on a fan; the fan may have been unplugged and plugged in again
// since it was taken, as a real node's lock outlives its device.
class SimFanLock : public FanLock {
 public:
  SimFanLock(std::shared_ptr<SimulatedHid::State> state, std::string path)
      : state_(std::move(state)), path_(std::move(path)) {}

  ~SimFanLock() override {
    std::lock_guard lock(state_->mutex);
    // Found even while unplugged. Until this runs, TryLock on the device fails, also after it has
    // been plugged in again.
    if (SimDevice* device = state_->Find(path_)) device->locked = false;
  }

 private:
  std::shared_ptr<SimulatedHid::State> state_;
  std::string path_;
};

namespace {

// Unplugs the device: drops a stalled write, marks the open handles of its path as gone and wakes
// waiting Reads so that they return Failed. Needs the state's lock; announcing the removal is left
// to the caller.
void TakeAway(SimulatedHid::State& state, SimDevice& device) {
  device.present = false;
  device.stalled.reset();
  for (SimHandle* handle : state.handles) {
    if (handle->Path() == device.info.path) handle->Disconnect();
  }
  state.changed.notify_all();
}

// The fan takes report `number`: it records it, answers it on every open
// handle of its path and is unplugged when its faults say so. Called with
// the state's lock held, which it gives up only to announce an unplug.
void Receive(SimulatedHid::State& state, std::unique_lock<std::mutex>& lock, SimDevice& device,
             const Report& report, int number) {
  device.received.push_back(report);
  const FanReply reply = ReplyTo(report, number, device.behaviour.faults);
  if (reply.answer) {
    // One due time for all handles, so the delay runs from the moment the fan takes the report.
    const SteadyTime readyAt = std::chrono::steady_clock::now() + device.behaviour.answerDelay;
    for (SimHandle* handle : state.handles) {
      if (handle->Path() == device.info.path) handle->Deliver(*reply.answer, readyAt);
    }
    state.changed.notify_all();
  }
  if (reply.unplug) {
    TakeAway(state, device);
    // Copied under the lock because the destructor clears the original. The lock is given up
    // before the call, since a change handler may come back into this object and the mutex cannot
    // be locked twice by one thread.
    auto announce = state.announce;
    lock.unlock();
    if (announce) announce(DeviceChange::Removal);
  }
}

}  // namespace

// The time limit is not used: a stalled write returns TimedOut at once instead of waiting. A
// device that is not a fan accepts the report and drops it.
WriteOutcome SimHandle::Write(const Report& report, std::chrono::milliseconds) {
  std::unique_lock lock(state_->mutex);
  SimDevice* device = state_->Find(path_);
  if (gone_ || !device) return WriteOutcome::FailedAtOnce;
  if (!device->isFan) return WriteOutcome::Written;
  // The write before is still on its way: this one is given up unstarted.
  if (device->stalled) return WriteOutcome::TimedOut;

  // Numbers start at 1 and count stalled and failed writes too. If write 3 stalls, further writes
  // time out without a number; once it is finished, the fan gets it as 3 and the next write is 4.
  const int number = ++device->writes;
  const FanBehaviour& behaviour = device->behaviour;
  if (behaviour.stalledWrites.contains(number)) {
    device->stalled = {report, number};
    return WriteOutcome::TimedOut;
  }
  // A failed write uses up its number but does not reach the fan, so it is missing from the
  // received reports.
  if (auto failed = behaviour.failedWrites.find(number); failed != behaviour.failedWrites.end()) {
    return failed->second;
  }
  Receive(*state_, lock, *device, report, number);
  return WriteOutcome::Written;
}

// The order of the checks decides ties. A gone handle fails even with answers queued, a due answer
// comes before a pending cancel, which then ends the next Read that finds none due, and both come
// before the timeout. With a limit of zero, an answer already due is still returned.
ReadOutcome SimHandle::Read(Report& report, std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  const SteadyTime deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (gone_) return ReadOutcome::Failed;
    const SteadyTime now = std::chrono::steady_clock::now();
    if (!answers_.empty() && answers_.front().readyAt <= now) {
      report = answers_.front().report;
      answers_.pop_front();
      return ReadOutcome::Received;
    }
    if (std::exchange(cancelRequested_, false)) return ReadOutcome::Cancelled;
    if (now >= deadline) return ReadOutcome::TimedOut;
    // Sleeps until whichever is earlier: with a limit of 100 ms and an answer due in 30 ms, it
    // wakes after 30 and the loop hands the answer out. Just the front answer counts, so a later
    // one waits behind it even if due sooner.
    const SteadyTime wakeAt =
        answers_.empty() ? deadline : std::min(deadline, answers_.front().readyAt);
    state_->changed.wait_until(lock, wakeAt);
  }
}

SimulatedHid::SimulatedHid() : state_(std::make_shared<State>()) {
  state_->announce = [this](DeviceChange change) { Announce(change); };
}

SimulatedHid::~SimulatedHid() {
  std::lock_guard lock(state_->mutex);
  // Handles may still be in use after this; an unplug caused by their writes is then no longer
  // announced.
  state_->announce = nullptr;
}

std::string SimulatedHid::AddFan(FanBehaviour behaviour) {
  std::lock_guard lock(state_->mutex);
  SimDevice device;
  // Devices are not removed from the list, so its size is an unused number, shared with AddDevice.
  // The first device added, if a fan, gets sim/hidraw0 and 1-1.
  const std::size_t index = state_->devices.size();
  device.info = {"sim/hidraw" + std::to_string(index), kFanVendorId, kFanProductId,
                 "1-" + std::to_string(index + 1), ""};
  device.isFan = true;
  device.behaviour = std::move(behaviour);
  state_->devices.push_back(std::move(device));
  return state_->devices.back().info.path;
}

std::string SimulatedHid::AddDevice(std::uint16_t vendorId, std::uint16_t productId) {
  std::lock_guard lock(state_->mutex);
  SimDevice device;
  // isFan stays false whatever ids are passed, so even a fan's ids give a device that does not
  // answer.
  device.info = {"sim/hidraw" + std::to_string(state_->devices.size()), vendorId, productId, "",
                 ""};
  state_->devices.push_back(std::move(device));
  return state_->devices.back().info.path;
}

void SimulatedHid::Behave(const std::string& path, FanBehaviour behaviour) {
  std::lock_guard lock(state_->mutex);
  SimDevice* device = state_->Find(path);
  if (!device) return;
  device->behaviour = std::move(behaviour);
  device->stalled.reset();
  // The write numbers in the new behaviour count from the next write. Reports already received are
  // kept.
  device->writes = 0;
}

void SimulatedHid::FinishStalledWrite(const std::string& path) {
  std::unique_lock lock(state_->mutex);
  SimDevice* device = state_->Find(path);
  if (!device || !device->stalled) return;
  // Taken out before the fan receives it, so the next write can go through and an unplug during
  // Receive cannot destroy the report in use.
  const auto [report, number] = *std::exchange(device->stalled, std::nullopt);
  Receive(*state_, lock, *device, report, number);
}

void SimulatedHid::Unplug(const std::string& path) {
  {
    std::lock_guard lock(state_->mutex);
    SimDevice* device = state_->Find(path);
    if (!device || !device->present) return;
    TakeAway(*state_, *device);
  }
  // Outside the block above, so the handler runs without the lock and may call back in.
  Announce(DeviceChange::Removal);
}

void SimulatedHid::Plug(const std::string& path) {
  {
    std::lock_guard lock(state_->mutex);
    SimDevice* device = state_->Find(path);
    if (!device || device->present) return;
    device->present = true;
  }
  // Announced just for a real change: plugging in a device that is present returns earlier.
  Announce(DeviceChange::Arrival);
}

std::vector<Report> SimulatedHid::ReceivedReports(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const SimDevice* device = state_->Find(path);
  return device ? device->received : std::vector<Report>{};
}

std::vector<std::uint8_t> SimulatedHid::ReceivedBytes(const std::string& path) const {
  std::vector<std::uint8_t> bytes;
  for (const Report& report : ReceivedReports(path)) {
    // The first byte of each report is left out, and the rest are joined in the order received.
    bytes.insert(bytes.end(), report.begin() + 1, report.end());
  }
  return bytes;
}

int SimulatedHid::OpenCount(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const SimDevice* device = state_->Find(path);
  return device ? device->opens : 0;
}

bool SimulatedHid::Locked(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const SimDevice* device = state_->Find(path);
  return device && device->locked;
}

void SimulatedHid::SetPoster(std::function<void(std::function<void()>)> post) {
  post_ = std::move(post);
}

void SimulatedHid::DeliverDeviceChanges() {
  // The list is emptied first, so changes a handler causes while this runs wait for the next call.
  // Without a handler they are dropped.
  for (DeviceChange change : std::exchange(undelivered_, {})) {
    if (onChange_) onChange_(change);
  }
}

std::vector<HidDeviceInfo> SimulatedHid::Enumerate() {
  std::lock_guard lock(state_->mutex);
  std::vector<HidDeviceInfo> present;
  for (const SimDevice& device : state_->devices) {
    if (device.present) present.push_back(device.info);
  }
  return present;
}

std::shared_ptr<HidHandle> SimulatedHid::Open(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  SimDevice* device = state_->Find(path);
  if (!device || !device->present) {
    errno = ENODEV;
    return nullptr;
  }
  // errno tells the caller why, as after a failed open of a real node; such an attempt is not
  // counted in opens.
  if (device->behaviour.openError != 0) {
    errno = device->behaviour.openError;
    return nullptr;
  }
  ++device->opens;
  return std::make_shared<SimHandle>(state_, path);
}

// The error Open would give, or 0, without making a handle or counting an open.
int SimulatedHid::Probe(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  const SimDevice* device = state_->Find(path);
  if (!device || !device->present) return ENODEV;
  return device->behaviour.openError;
}

FanLockAttempt SimulatedHid::TryLock(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  SimDevice* device = state_->Find(path);
  if (!device || !device->present) return {nullptr, ENODEV};
  if (device->behaviour.openError != 0) return {nullptr, device->behaviour.openError};
  // heldElsewhere stands for a lock held by someone else, so Locked does not report it.
  if (device->locked || device->behaviour.heldElsewhere) {
    return {nullptr, FanLockAttempt::kFanInUse};
  }
  device->locked = true;
  return {std::make_unique<SimFanLock>(state_, path)};
}

bool SimulatedHid::Register(std::function<void(DeviceChange)> onChange) {
  // There is one handler; registering again replaces it.
  onChange_ = std::move(onChange);
  return true;
}

void SimulatedHid::Announce(DeviceChange change) {
  if (post_) {
    post_([this, change] {
      // The handler is looked up when the posted task runs, so one registered after the change
      // still gets it.
      if (onChange_) onChange_(change);
    });
  } else {
    undelivered_.push_back(change);
  }
}

}  // namespace rotalux
