#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <functional>

#include "platform/udev_events.h"
#include "transfer/hid_io/device_notifications.h"

namespace rotalux {

// Arrivals and removals of hidraw interfaces from udev, read when the
// monitor's descriptor turns readable on the service's io_context.
class AsioUdevMonitor : public DeviceNotifications {
 public:
  explicit AsioUdevMonitor(boost::asio::io_context& io) : descriptor_(io) {}
  ~AsioUdevMonitor() override;
  AsioUdevMonitor(const AsioUdevMonitor&) = delete;
  AsioUdevMonitor& operator=(const AsioUdevMonitor&) = delete;

  bool Register(std::function<void(DeviceChange)> onChange) override;

 private:
  void Watch();

  UdevEvents events_;
  // Watches the monitor's descriptor, which stays udev's to close.
  boost::asio::posix::stream_descriptor descriptor_;
  std::function<void(DeviceChange)> onChange_;
};

}  // namespace rotalux
