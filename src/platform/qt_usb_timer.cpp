#include "platform/qt_usb_timer.h"

#include <algorithm>
#include <utility>

#include "fan/fan_protocol.h"

namespace rotalux {

QtUsbTimer::QtUsbTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void QtUsbTimer::SetEnabled(bool enabled) {
  if (!enabled) {
    timer_.stop();
    return;
  }
  StartFor(tickDue_ ? *tickDue_ + kUsbTimerInterval
                    : std::chrono::steady_clock::now() + kUsbTimerInterval);
}

void QtUsbTimer::StartFor(Time due) {
  const Time now = std::chrono::steady_clock::now();
  due_ = std::max(due, now);
  // Whole milliseconds, rounded up: a tick may come up to 1 ms late, but the
  // next is due from when this one was, so the lateness never adds up.
  timer_.start(std::chrono::ceil<std::chrono::milliseconds>(due_ - now));
}

void QtUsbTimer::Tick() {
  // A message box of the handler runs the event loop, and the ticks in it
  // have their own due times; the handler's is put back when they return.
  const std::optional<Time> outer = std::exchange(tickDue_, due_);
  struct PutBack {
    std::optional<Time>& tickDue;
    std::optional<Time> outer;
    ~PutBack() { tickDue = outer; }
  } putBack{tickDue_, outer};
  // Enabled until the handler says otherwise, as a repeating timer is.
  StartFor(*tickDue_ + kUsbTimerInterval);
  onTick_();
}

}  // namespace rotalux
