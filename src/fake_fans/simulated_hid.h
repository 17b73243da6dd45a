#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fan/fan_answer.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/hid_device.h"

namespace rotalux {

// How a simulated fan behaves: its answers go wrong as `faults` say, and its
// writes as the rest says. Writes are numbered as the fan numbers reports,
// from 1, a write that stalls or fails among them.
struct FanBehaviour {
  FanFaults faults;
  // How long after a report the fan's answer can be read.
  std::chrono::milliseconds answerDelay{0};
  // Writes that do not finish within their limit. Each stays on its way
  // until FinishStalledWrite, and no other write reaches the fan before it:
  // those are given up after their limit, as the real link gives them up.
  std::set<int> stalledWrites;
  // Writes that fail, and how.
  std::map<int, WriteOutcome> failedWrites;
  // Opening the fan fails with this errno value (EACCES: this user may not
  // open it); 0: it opens.
  int openError = 0;
  // Another program's download holds the fan: its lock cannot be taken.
  bool heldElsewhere = false;
};

// A simulated fan and the HID interfaces around it, in process. Each fan
// answers a report as every fan does (fan/fan_answer.h), records every
// report it receives, and misbehaves as told. Like hidraw, every open handle
// gets its own copy of each answer that arrives after it was opened.
class SimulatedHid : public HidBackend, public DeviceNotifications {
 public:
  SimulatedHid();
  ~SimulatedHid() override;

  // Adds a fan at the end of the enumeration order and returns its path. Its
  // port path is "1-N", N counting the interfaces added from 1.
  std::string AddFan(FanBehaviour behaviour = {});
  // Adds some other HID interface (a mouse, a keyboard) and returns its path.
  std::string AddDevice(std::uint16_t vendorId, std::uint16_t productId);

  // Gives a fan new behaviour, numbering its writes from 1 again; a stalled
  // write still on its way fails.
  void Behave(const std::string& path, FanBehaviour behaviour);
  // Lets the fan's stalled write arrive at last.
  void FinishStalledWrite(const std::string& path);

  // Takes the interface away or brings it back, and announces the change.
  void Unplug(const std::string& path);
  void Plug(const std::string& path);

  std::vector<Report> ReceivedReports(const std::string& path) const;
  // Bytes 1..8 of every received report, in order.
  std::vector<std::uint8_t> ReceivedBytes(const std::string& path) const;
  int OpenCount(const std::string& path) const;
  // Whether a lock that TryLock gave out on the fan is held.
  bool Locked(const std::string& path) const;

  // How device changes reach the interface thread: `post` runs a job there
  // later. Without a poster they wait for DeliverDeviceChanges.
  void SetPoster(std::function<void(std::function<void()>)> post);
  void DeliverDeviceChanges();

  std::vector<HidDeviceInfo> Enumerate() override;
  std::shared_ptr<HidHandle> Open(const std::string& path) override;
  int Probe(const std::string& path) override;
  // The fan's lock lives in the state every link on these fans shares, so
  // that two links see each other's.
  FanLockAttempt TryLock(const std::string& path) override;
  bool Register(std::function<void(DeviceChange)> onChange) override;

  struct State;

 private:
  void Announce(DeviceChange change);

  std::shared_ptr<State> state_;
  std::function<void(DeviceChange)> onChange_;
  std::function<void(std::function<void()>)> post_;
  std::vector<DeviceChange> undelivered_;
};

}  // namespace rotalux
