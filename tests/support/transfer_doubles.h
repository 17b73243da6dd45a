#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fan/fan_protocol.h"
#include "transfer/fans/download_end_texts.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/report_reader.h"
#include "transfer/session/device_ui.h"
#include "transfer/session/link_texts.h"
#include "transfer/session/report_transfer.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

// An outcome as a failed check shows it.
inline void PrintTo(const DownloadOutcome& outcome, std::ostream* out) {
  *out << (outcome.fan.empty() ? "" : outcome.fan + ": ") << OutcomeSentence(outcome) << " (reason "
       << outcome.reason << ", reports: " << outcome.reportsSent << " of " << outcome.reportCount
       << ", elapsed: "
       << std::chrono::duration_cast<std::chrono::milliseconds>(outcome.elapsed).count() << " ms)";
}

}  // namespace rotalux

namespace rotalux::testing {

// More ticks than the answer limit lasts.
constexpr int kEnoughTicks = 2 * (kAnswerLimit / kUsbTimerInterval);

// Records everything the device link shows: the ends as they are, and the
// USB states, boxes and end messages in the texts the window shows them in.
class RecordingUi : public DeviceUi {
 public:
  void ShowUsbState(UsbState state) override { statuses.push_back(UsbStateText(state)); }
  void ShowNotificationsFailed() override { ShowBox(kNotificationsFailedText, kFanBoxCaption); }
  void ShowWriteError(const WriteError& error) override {
    ShowBox(WriteErrorText(error), kWriteErrorCaption);
  }
  void ShowProgress(const DownloadProgress& progress) override { progresses.push_back(progress); }
  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override {
    ends.push_back(outcomes);
    if (const std::optional<std::string> message = EndMessage(outcomes)) {
      messages.push_back(*message);
    }
  }

  std::vector<std::string> statuses;
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::string> messages;
  std::vector<DownloadProgress> progresses;
  std::vector<std::vector<DownloadOutcome>> ends;
  // What happens in the event loop of a modal box.
  std::function<void()> whileBoxIsOpen;

 private:
  void ShowBox(const std::string& text, const std::string& caption) {
    boxes.emplace_back(text, caption);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }
};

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

// The blocks of `lines` lines with bytes that vary from report to report,
// then the end block when fewer than seven lines go: an image of the shape
// the download image builder makes.
inline std::vector<std::uint8_t> TestImage(int lines) {
  constexpr int kBlock = 320;
  std::vector<std::uint8_t> image;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < kBlock; ++i) {
      image.push_back(static_cast<std::uint8_t>(i == 0 ? 0xA0 : i == 1 ? 0x10 : line * 37 + i));
    }
  }
  if (lines < 7) {
    const std::vector<std::uint8_t> head = {0xA0, 0x10, 0xFF, static_cast<std::uint8_t>(lines)};
    image.insert(image.end(), head.begin(), head.end());
    image.resize(image.size() + kBlock - head.size(), 0xFF);
  }
  return image;
}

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
