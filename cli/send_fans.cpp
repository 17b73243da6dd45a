/*
 * Chooses once, in the constructor, between simulated and real fans; afterwards a null hidapi_ or
 * udev_ is what makes the accessors hand out simulated_.
 */
#include "send_fans.h"

#include <QTimer>
#include <functional>
#include <utility>

#include "fan/payload_digest.h"

namespace rotalux::cli {

SendFans::SendFans(const SendOptions& options) {
  if (!options.simulatedFans.empty()) {
    for (const FanBehaviour& fan : options.simulatedFans) {
      simulatedFans_.push_back(simulated_.AddFan(fan));
    }
    // A zero timer runs the job from the Qt event loop, after the current call has returned, so a
    // running event loop is needed for it.
    simulated_.SetPoster([](std::function<void()> job) { QTimer::singleShot(0, std::move(job)); });
  } else {
    hidapi_ = std::make_unique<HidapiBackend>();
    udev_ = std::make_unique<UdevMonitor>();
  }
}

HidBackend& SendFans::Hid() {
  return hidapi_ ? static_cast<HidBackend&>(*hidapi_) : simulated_;
}

DeviceNotifications& SendFans::Notifications() {
  return udev_ ? static_cast<DeviceNotifications&>(*udev_) : simulated_;
}

std::string SendFans::ReceivedSha256(const std::string& path) const {
  return Sha256Hex(simulated_.ReceivedBytes(path));
}

}  // namespace rotalux::cli
