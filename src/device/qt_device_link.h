#pragma once

#include <functional>
#include <utility>

#include "device/device_link.h"
#include "device/qt_usb_timer.h"
#include "device/usb_timer.h"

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

// The device link as a program with a Qt event loop runs it: ticked by its
// own precise 5 ms QtUsbTimer on the interface thread, timed by the steady
// clock. The window, `rotalux-cli send` and the benchmarks use it.
class QtDeviceLink : private detail::TimerAndClock, public DeviceLink {
 public:
  QtDeviceLink(HidBackend& backend, DeviceUi& ui,
               ReadThreadStarter startReader = CReadDataThread::Start)
      : TimerAndClock([this] { USBTimerTimer(); }),
        DeviceLink(backend, timer, clock, ui, std::move(startReader)) {}
  QtDeviceLink(const QtDeviceLink&) = delete;
  QtDeviceLink& operator=(const QtDeviceLink&) = delete;

  const UsbTimer& Timer() const { return timer; }
};

}  // namespace rotalux
