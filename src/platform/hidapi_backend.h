#pragma once

#include <memory>

#include "transfer/hid_io/hid_device.h"
#include "transfer/hid_io/write_gate.h"

namespace rotalux {

// The system's HID interfaces: listed from sysfs, opened, read and written
// through hidapi's hidraw backend.
class HidapiBackend : public HidBackend {
 public:
  HidapiBackend();
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::shared_ptr<HidHandle> Open(const std::string& path) override;
  int Probe(const std::string& path) override;
  // An exclusive flock on the node: every Rotalux program takes it for a
  // download, so two programs never interleave their reports on one fan.
  FanLockAttempt TryLock(const std::string& path) override;

 private:
  // One gate for every handle: a new handle on the fan must not overtake a
  // write still stuck on the handle before.
  std::shared_ptr<WriteGate> gate_;
};

}  // namespace rotalux
