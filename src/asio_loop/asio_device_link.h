#pragma once

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <utility>

#include "asio_loop/asio_usb_timer.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/session/device_link.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

namespace detail {
// Base of AsioDeviceLink, so the timer and the clock are built before the
// link that uses them and destroyed after it.
struct AsioTimerAndClock {
  AsioTimerAndClock(boost::asio::io_context& io, std::function<void()> onTick)
      : timer(io, std::move(onTick)) {}
  SteadyClock clock;
  AsioUsbTimer timer;
};
}  // namespace detail

// The device link as the service runs it: on its own 5 ms AsioUsbTimer on
// the service's io_context, timed by the steady clock.
class AsioDeviceLink : private detail::AsioTimerAndClock, public DeviceLink {
 public:
  AsioDeviceLink(boost::asio::io_context& io, HidBackend& backend, DeviceUi& ui)
      : AsioTimerAndClock(io, [this] { CheckAnswer(); }), DeviceLink(backend, timer, clock, ui) {}

  const UsbTimer& Timer() const { return timer; }
};

// Links on `io` to the fans of `backend`, one a fan, for a group download.
inline FanLinkFactory AsioFanLinks(boost::asio::io_context& io, HidBackend& backend) {
  return
      [&io, &backend](DeviceUi& ui) { return std::make_unique<AsioDeviceLink>(io, backend, ui); };
}

}  // namespace rotalux
