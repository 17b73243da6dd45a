#pragma once

#include <algorithm>
#include <boost/asio/basic_waitable_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "fan/fan_protocol.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

// USBTimer on an Asio timer of the service's one thread; `onTick` runs on
// every tick while it is enabled.
//
// Enabled by a tick handler, it keeps its cadence: the next tick is due one
// interval after the tick being handled was due, not one interval after the
// handler enabled it, so the loop's lateness in running each tick never adds
// to a download's intervals. Enabled anywhere else, it starts a full interval
// from now. A tick late by more than an interval is followed by one more at
// once, and the next is due an interval after that: the ticks missed are not
// made up in a burst.
//
// The clock is a parameter so that tests step it by hand.
template <typename ClockType>
class BasicAsioUsbTimer : public UsbTimer {
 public:
  BasicAsioUsbTimer(boost::asio::io_context& io, std::function<void()> onTick)
      : timer_(io), onTick_(std::move(onTick)) {}

  void SetEnabled(bool enabled) override {
    if (!enabled) {
      enabled_ = false;
      timer_.cancel();
      return;
    }
    StartFor(tickDue_ ? *tickDue_ + kUsbTimerInterval : ClockType::now() + kUsbTimerInterval);
  }
  bool Enabled() const override { return enabled_; }

 private:
  using Time = typename ClockType::time_point;

  void StartFor(Time due) {
    enabled_ = true;
    due_ = std::max(due, ClockType::now());
    // A wait that has already expired runs its handler even when cancelled:
    // the handler of any wait but the last started does nothing.
    const std::uint64_t wait = ++wait_;
    timer_.expires_at(due_);
    timer_.async_wait([this, wait](const boost::system::error_code& error) {
      if (!error && wait == wait_ && enabled_) Tick();
    });
  }

  void Tick() {
    tickDue_ = due_;
    // Enabled until the handler says otherwise, as a repeating timer is.
    StartFor(*tickDue_ + kUsbTimerInterval);
    onTick_();
    tickDue_.reset();
  }

  boost::asio::basic_waitable_timer<ClockType> timer_;
  std::function<void()> onTick_;
  bool enabled_ = false;
  std::uint64_t wait_ = 0;
  // When the next tick is due, and while a handler runs, when its tick was.
  Time due_{};
  std::optional<Time> tickDue_;
};

using AsioUsbTimer = BasicAsioUsbTimer<std::chrono::steady_clock>;

}  // namespace rotalux
