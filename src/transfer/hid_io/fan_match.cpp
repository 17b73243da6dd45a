/*
 * Decides which HID interfaces are fans and which one a selector means.
 */
#include "transfer/hid_io/fan_match.h"

namespace rotalux {

bool IsFan(const HidDeviceInfo& device) {
  return device.vendorId == kFanVendorId && device.productId == kFanProductId;
}

bool IsSelected(const std::string& selector, const std::string& path, const std::string& port) {
  // Whole strings are compared, so "1-1" does not select "1-1.2".
  return selector.empty() || selector == path || (!port.empty() && selector == port);
}

}  // namespace rotalux
