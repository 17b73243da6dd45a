#pragma once

#include <functional>

namespace rotalux {

// What the system says about HID interfaces coming and going.
enum class DeviceChange { Arrival, Removal };

// The source of device-change notifications: the udev monitor, or the
// simulated fan's plug and unplug.
class DeviceNotifications {
 public:
  virtual ~DeviceNotifications() = default;

  // Starts delivering changes to `onChange` on the interface thread; false
  // when the notifications cannot be set up.
  virtual bool Register(std::function<void(DeviceChange)> onChange) = 0;
};

}  // namespace rotalux
