#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "transfer/hid_io/device_notifications.h"

struct udev;
struct udev_monitor;

namespace rotalux {

// Arrivals and removals of hidraw interfaces from udev, read through a
// socket notifier on the interface thread.
class UdevMonitor : public DeviceNotifications {
 public:
  UdevMonitor() = default;
  ~UdevMonitor() override;
  UdevMonitor(const UdevMonitor&) = delete;
  UdevMonitor& operator=(const UdevMonitor&) = delete;

  bool Register(std::function<void(DeviceChange)> onChange) override;

 private:
  void ReadEvents();

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(DeviceChange)> onChange_;
};

}  // namespace rotalux
