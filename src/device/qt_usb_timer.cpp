#include "device/qt_usb_timer.h"

#include "device/device_constants.h"

namespace rotalux {

QtUsbTimer::QtUsbTimer(std::function<void()> onTick) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kUsbTimerInterval);
  QObject::connect(&timer_, &QTimer::timeout, [onTick = std::move(onTick)] { onTick(); });
}

void QtUsbTimer::SetEnabled(bool enabled) {
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

}  // namespace rotalux
