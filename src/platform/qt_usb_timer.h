#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "transfer/session/usb_timer.h"

namespace rotalux {

// USBTimer on a precise QTimer of the interface thread; `onTick` runs on
// every tick while it is enabled.
//
// Enabled by a tick handler, it keeps its cadence: the next tick is due one
// interval after the tick being handled was due, not one interval after the
// handler enabled it. Otherwise the event loop's lateness in delivering each
// tick would add to every interval of a download (a fifth of it under
// emulation). Enabled anywhere else, it starts a full interval from now.
class QtUsbTimer : public UsbTimer {
 public:
  explicit QtUsbTimer(std::function<void()> onTick);

  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return timer_.isActive(); }

 private:
  using Time = std::chrono::steady_clock::time_point;

  // Starts the single-shot QTimer for a tick due at `due`, or now if that
  // has passed.
  void StartFor(Time due);
  void Tick();

  QTimer timer_;
  std::function<void()> onTick_;
  // When the next tick is due, and while a handler runs, when its tick was.
  Time due_;
  std::optional<Time> tickDue_;
};

}  // namespace rotalux
