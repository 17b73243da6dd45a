/*
 * Chooses once, in the constructor, between simulated fans and the real HID and udev backends.
 * Whether hidapi_ and udev_ were made is the switch that the accessors read later.
 */
#include "service_fans.h"

#include "asio_loop/asio_device_link.h"
#include "asio_loop/asio_poster.h"

namespace rotalux::daemon {

ServiceFans::ServiceFans(boost::asio::io_context& io, const DaemonOptions& options) : io_(io) {
  if (options.simulatedFans.empty()) {
    hidapi_ = std::make_unique<HidapiBackend>();
    udev_ = std::make_unique<AsioUdevMonitor>(io);
    return;
  }
  if (options.recordFolder) recorder_.emplace(simulated_, *options.recordFolder);
  for (const SimulatedFanOption& fan : options.simulatedFans) {
    FanBehaviour behaviour;
    behaviour.faults = fan.faults;
    const std::string path = simulated_.AddFan(behaviour);
    // The path AddFan returns is the key by which NameOf finds the name, and the recorder is told
    // the same pair.
    names_[path] = fan.name;
    if (recorder_) recorder_->AddFan(path, fan.name);
  }
  simulated_.SetPoster(PosterOn(io));
}

HidBackend& ServiceFans::Hid() {
  // The cast gives both branches of the conditional their common base type.
  return hidapi_ ? static_cast<HidBackend&>(*hidapi_) : simulated_;
}

DeviceNotifications& ServiceFans::Notifications() {
  return udev_ ? static_cast<DeviceNotifications&>(*udev_) : simulated_;
}

std::optional<std::string> ServiceFans::NameOf(const std::string& node) const {
  const auto name = names_.find(node);
  return name == names_.end() ? std::nullopt : std::optional<std::string>(name->second);
}

FanLinkFactory ServiceFans::Links() {
  return AsioFanLinks(io_, Hid());
}

}  // namespace rotalux::daemon
