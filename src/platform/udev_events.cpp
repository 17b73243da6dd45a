#include "platform/udev_events.h"

#include <libudev.h>

#include <cstring>

namespace rotalux {

UdevEvents::~UdevEvents() {
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

bool UdevEvents::Open() {
  udev_ = udev_new();
  if (!udev_) return false;
  // Events from the udev daemon come after its rules have run, so the node
  // already carries the access the rule grants.
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  return monitor_ &&
         udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) >= 0 &&
         udev_monitor_enable_receiving(monitor_) >= 0;
}

int UdevEvents::Descriptor() const {
  return udev_monitor_get_fd(monitor_);
}

void UdevEvents::Read(const std::function<void(DeviceChange)>& onChange) {
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    const char* action = udev_device_get_action(device);
    const bool arrival = action && std::strcmp(action, "add") == 0;
    const bool removal = action && std::strcmp(action, "remove") == 0;
    udev_device_unref(device);
    if (arrival) onChange(DeviceChange::Arrival);
    if (removal) onChange(DeviceChange::Removal);
  }
}

}  // namespace rotalux
