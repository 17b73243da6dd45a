#pragma once

#include <functional>

#include "transfer/hid_io/device_notifications.h"

struct udev;
struct udev_monitor;

namespace rotalux {

// udev's side of hot-plug: a monitor of hidraw interfaces whose descriptor
// the program's event loop watches, Qt's or Asio's, and the reading of its
// events once the descriptor is readable.
class UdevEvents {
 public:
  UdevEvents() = default;
  ~UdevEvents();
  UdevEvents(const UdevEvents&) = delete;
  UdevEvents& operator=(const UdevEvents&) = delete;

  // Connects to udev; false when it cannot.
  bool Open();
  // The descriptor that turns readable when events wait; valid after Open.
  int Descriptor() const;
  // Reads every event waiting and tells `onChange` of each arrival and removal.
  void Read(const std::function<void(DeviceChange)>& onChange);

 private:
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
};

}  // namespace rotalux
