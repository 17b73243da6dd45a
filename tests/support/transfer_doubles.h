#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/hid_link.h"
#include "transfer/hid_io/input_report.h"
#include "transfer/hid_io/report_reader.h"
#include "transfer/session/usb_timer.h"

namespace rotalux::testing {

// A USBTimer that ticks only when the test says so.
class ManualTimer : public UsbTimer {
 public:
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }

 private:
  bool enabled_ = false;
};

class ManualClock : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::chrono::steady_clock::time_point now{};
};

class FailingNotifications : public DeviceNotifications {
 public:
  bool Register(std::function<void(DeviceChange)>) override { return false; }
};

// Report readers that read only when the test steps them, so that what a
// download does never depends on how a thread is scheduled.
class SteppedReaders {
 public:
  ReadThreadStarter Starter() {
    return [this](HidLink& link, InputReport& input) -> std::unique_ptr<ReadThread> {
      ++started;
      return std::make_unique<Reader>(*this, link, input);
    };
  }

  // The running reader takes every answer that is there now, as a reader
  // thread that keeps up with the fan does between two ticks.
  void Step() {
    while (current_ &&
           current_->reader.ReadOnce(std::chrono::milliseconds(0)) == ReadStep::Received) {
    }
  }

  bool Running() const { return current_ != nullptr; }

  int started = 0;

 private:
  struct Reader : ReadThread {
    Reader(SteppedReaders& owner, HidLink& link, InputReport& input)
        : owner(owner), reader(link, input) {
      owner.current_ = this;
    }
    ~Reader() override { Stop(); }
    void Stop() override {
      if (owner.current_ == this) owner.current_ = nullptr;
    }
    SteppedReaders& owner;
    ReportReader reader;
  };

  Reader* current_ = nullptr;
};

}  // namespace rotalux::testing
