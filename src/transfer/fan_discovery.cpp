#include "transfer/fan_discovery.h"

namespace rotalux {

bool IsFan(const HidDeviceInfo& device) {
  return device.vendorId == kFanVendorId && device.productId == kFanProductId;
}

bool IsSelected(const std::string& selector, const std::string& path, const std::string& port) {
  return selector.empty() || selector == path || (!port.empty() && selector == port);
}

std::vector<FanEntry> DiscoverFans(HidBackend& backend) {
  std::vector<FanEntry> fans;
  for (const HidDeviceInfo& device : backend.Enumerate()) {
    if (!IsFan(device)) continue;
    fans.push_back({device.path, device.port, device.serial, backend.Probe(device.path)});
  }
  return fans;
}

}  // namespace rotalux
