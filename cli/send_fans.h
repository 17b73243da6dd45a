#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "platform/hidapi_backend.h"
#include "platform/udev_monitor.h"
#include "send_options.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/hid_device.h"

namespace rotalux::cli {

// The fans a download can go to: simulated fans whose device changes come as
// queued events, or the real HID interfaces with udev's device changes.
class SendFans {
 public:
  explicit SendFans(const SendOptions& options);

  HidBackend& Hid();
  DeviceNotifications& Notifications();

  bool Simulated() const { return !simulatedFans_.empty(); }

  // The SHA-256 of the payload bytes the simulated fan at `path` received.
  std::string ReceivedSha256(const std::string& path) const;

 private:
  SimulatedHid simulated_;
  std::vector<std::string> simulatedFans_;
  // On the heap: GCC 14 under ASan takes an optional's emplace for a use of
  // the value it replaces.
  std::unique_ptr<HidapiBackend> hidapi_;
  std::unique_ptr<UdevMonitor> udev_;
};

}  // namespace rotalux::cli
