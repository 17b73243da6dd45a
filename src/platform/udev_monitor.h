#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/udev_events.h"
#include "transfer/hid_io/device_notifications.h"

namespace rotalux {

// Arrivals and removals of hidraw interfaces from udev, read through a
// socket notifier on the interface thread.
class UdevMonitor : public DeviceNotifications {
 public:
  UdevMonitor() = default;
  UdevMonitor(const UdevMonitor&) = delete;
  UdevMonitor& operator=(const UdevMonitor&) = delete;

  bool Register(std::function<void(DeviceChange)> onChange) override;

 private:
  // Before the notifier, which watches its descriptor and goes first.
  UdevEvents events_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(DeviceChange)> onChange_;
};

}  // namespace rotalux
