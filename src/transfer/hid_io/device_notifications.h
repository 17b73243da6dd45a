#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// One source's notifications for several listeners, each told in the order
// it registered. The source takes one listener only.
class SharedNotifications : public DeviceNotifications {
 public:
  explicit SharedNotifications(DeviceNotifications& source) : source_(source) {}

  bool Register(std::function<void(DeviceChange)> onChange) override {
    listeners_.push_back(std::move(onChange));
    if (!registered_) {
      registered_ = source_.Register([this](DeviceChange change) {
        for (const auto& listener : listeners_) listener(change);
      });
    }
    return *registered_;
  }

 private:
  DeviceNotifications& source_;
  std::optional<bool> registered_;
  std::vector<std::function<void(DeviceChange)>> listeners_;
};

}  // namespace rotalux
