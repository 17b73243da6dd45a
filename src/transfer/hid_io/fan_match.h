#pragma once

#include <string>

#include "transfer/hid_io/hid_device.h"

namespace rotalux {

// Only the vendor and product ids tell the fan from other HID interfaces.
bool IsFan(const HidDeviceInfo& device);

// Whether `selector`, a node or a port path, names the interface at `path`
// and `port`; an empty selector names any.
bool IsSelected(const std::string& selector, const std::string& path, const std::string& port);

}  // namespace rotalux
