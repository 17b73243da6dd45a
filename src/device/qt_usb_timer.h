#pragma once

#include <QTimer>
#include <functional>

#include "device/usb_timer.h"

namespace rotalux {

// USBTimer on a precise QTimer of the interface thread; `onTick` runs on
// every tick while it is enabled.
class QtUsbTimer : public UsbTimer {
 public:
  explicit QtUsbTimer(std::function<void()> onTick);

  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace rotalux
