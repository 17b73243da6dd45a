#pragma once

#include <boost/asio/io_context.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asio_loop/asio_udev_monitor.h"
#include "daemon_options.h"
#include "fake_fans/download_record.h"
#include "fake_fans/simulated_hid.h"
#include "platform/hidapi_backend.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/hid_device.h"

namespace rotalux::daemon {

// The fans the service reaches, all on its io_context: the simulated fans
// of the options, their plugs and unplugs posted there and their downloads
// recorded where asked, or the real HID interfaces with udev's hot-plug.
class ServiceFans {
 public:
  ServiceFans(boost::asio::io_context& io, const DaemonOptions& options);

  HidBackend& Hid();
  DeviceNotifications& Notifications();
  FanLinkFactory Links();
  // Where the downloads to simulated fans are recorded; none if nowhere.
  DownloadRecorder* Recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // Whether the fans are simulated ones rather than the real fans.
  bool Simulated() const { return !hidapi_; }
  // The name the options give a simulated fan; none for any other.
  std::optional<std::string> NameOf(const std::string& node) const;

 private:
  boost::asio::io_context& io_;
  SimulatedHid simulated_;
  std::optional<DownloadRecorder> recorder_;
  std::map<std::string, std::string> names_;
  std::unique_ptr<HidapiBackend> hidapi_;
  std::unique_ptr<AsioUdevMonitor> udev_;
};

}  // namespace rotalux::daemon
