#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fan/payloads.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/session/device_link.h"
#include "transfer/session/device_ui.h"
#include "transfer/session/download_outcome.h"
#include "transfer/session/report_transfer.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

// Builds the device link of one fan, with a timer and a reader of its own,
// showing what it does on `ui`.
using FanLinkFactory = std::function<std::unique_ptr<DeviceLink>(DeviceUi& ui)>;

// One download to several fans at once: each fan has its own link, so a fan
// that fails, goes silent or is unplugged ends its own download only. The
// group shows the progress of the slowest fan still running and, once every
// fan has ended, one end: the outcome of each fan, named, timed from the
// group's start. Runs on the interface thread.
class FanGroupDownload {
 public:
  FanGroupDownload(FanLinkFactory makeLink, const Clock& clock, DeviceUi& ui);
  ~FanGroupDownload();
  FanGroupDownload(const FanGroupDownload&) = delete;
  FanGroupDownload& operator=(const FanGroupDownload&) = delete;

  // Starts a download of `image` to each of `fans`, ending any download the
  // group still runs; a fan that cannot be opened, or is gone, ends at once.
  void Start(const std::vector<FanEntry>& fans, const DownloadImage& image,
             std::chrono::milliseconds answerLimit = kAnswerLimit);

  // An HID interface arrived or was removed: every running fan looks again.
  void OnDeviceChange(DeviceChange change);

  // Ends every running download Cancelled, without showing an end.
  void Stop();

  bool Running() const;
  // The outcomes of the fans whose downloads have ended, in the order the
  // fans were given: one for each fan once the group has ended.
  std::vector<DownloadOutcome> Outcomes() const;

  // Called once every fan of a download has ended, after its end is shown.
  std::function<void()> onEnd;

 private:
  class FanUi;

  struct FanDownload {
    FanEntry fan;
    int reportsSent = 0;
    bool waiting = false;
    // None while its download runs.
    std::optional<DownloadOutcome> outcome{};
  };

  void FanEnded(std::size_t fan, DownloadOutcome outcome);
  void ShowGroupProgress();
  void EndGroup();

  FanLinkFactory makeLink_;
  const Clock& clock_;
  DeviceUi& ui_;
  int reportCount_ = 0;
  std::vector<FanDownload> fans_;
  std::vector<std::unique_ptr<FanUi>> fanUis_;
  std::vector<std::unique_ptr<DeviceLink>> links_;
  std::chrono::steady_clock::time_point startedAt_;
  bool starting_ = false;
  bool running_ = false;
};

}  // namespace rotalux
