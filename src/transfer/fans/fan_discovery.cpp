/*
 * Lists the HID interfaces that are fans and probes each, keeping those that cannot be opened with
 * their errno.
 */
#include "transfer/fans/fan_discovery.h"

namespace rotalux {

std::vector<FanEntry> DiscoverFans(HidBackend& backend) {
  std::vector<FanEntry> fans;
  for (const HidDeviceInfo& device : backend.Enumerate()) {
    if (!IsFan(device)) continue;
    fans.push_back({device.path, device.port, device.serial, backend.Probe(device.path)});
  }
  return fans;
}

}  // namespace rotalux
