#pragma once

#include <functional>
#include <utility>

#include "platform/qt_usb_timer.h"
#include "transfer/session/device_link.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

namespace detail {
// Base of QtDeviceLink, so the timer and the clock are built before the link
// that uses them and destroyed after it.
struct TimerAndClock {
  explicit TimerAndClock(std::function<void()> onTick) : timer(std::move(onTick)) {}
  SteadyClock clock;
  QtUsbTimer timer;
};
}  // namespace detail

// The device link as a program with a Qt event loop runs it: on its own
// precise 5 ms QtUsbTimer on the interface thread, timed by the steady
// clock. The window, `rotalux-cli send` and the benchmarks use it.
class QtDeviceLink : private detail::TimerAndClock, public DeviceLink {
 public:
  // Each tick runs `onTick`, the owner's USBTimer handler, which calls
  // CheckAnswer; without one, the tick calls CheckAnswer itself.
  QtDeviceLink(HidBackend& backend, DeviceUi& ui, std::function<void()> onTick = {})
      : TimerAndClock(onTick ? std::move(onTick) : [this] { CheckAnswer(); }),
        DeviceLink(backend, timer, clock, ui) {}
  QtDeviceLink(const QtDeviceLink&) = delete;
  QtDeviceLink& operator=(const QtDeviceLink&) = delete;

  const UsbTimer& Timer() const { return timer; }
};

}  // namespace rotalux
