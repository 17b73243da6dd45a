#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fan/payloads.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/session/device_link.h"
#include "transfer/session/device_ui.h"
#include "transfer/session/report_transfer.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

inline constexpr const char* kFanUnpluggedText = "the fan was unplugged";

// What the download to one fan of a group came to.
struct FanOutcome {
  enum class State { Running, Succeeded, Failed };

  FanEntry fan;
  State state = State::Running;
  // Why it failed: the download's end message, the fan's removal, or why it
  // could not be opened.
  std::string failure;
  int reportsWritten = 0;
  int reportCount = 0;
  std::chrono::steady_clock::duration elapsed{};
};

// Builds the device link of one fan, with a timer and a reader of its own,
// showing what it does on `ui`.
using FanLinkFactory = std::function<std::unique_ptr<DeviceLink>(DeviceUi& ui)>;

// One download to several fans at once: each fan has its own link, so a fan
// that fails, goes silent or is unplugged ends its own download only. The
// group shows the progress of the slowest fan still running and, once every
// fan has ended, one end message. Runs on the interface thread.
class FanGroupDownload {
 public:
  FanGroupDownload(FanLinkFactory makeLink, const Clock& clock, DeviceUi& ui);
  ~FanGroupDownload();
  FanGroupDownload(const FanGroupDownload&) = delete;
  FanGroupDownload& operator=(const FanGroupDownload&) = delete;

  // Starts a download of `image` to each of `fans`, ending any download the
  // group still runs; a fan that cannot be opened fails at once.
  void Start(const std::vector<FanEntry>& fans, const DownloadImage& image,
             std::chrono::milliseconds answerLimit = kAnswerLimit);

  // An HID interface arrived or was removed: every running fan looks again.
  void OnDeviceChange(DeviceChange change);

  // Ends every running download without a message.
  void Stop();

  bool Running() const;
  const std::vector<FanOutcome>& Outcomes() const { return outcomes_; }

  // Called once every fan of a download has ended, after its end message.
  std::function<void()> onEnd;

 private:
  class FanUi;

  void FanEnded(std::size_t fan, FanOutcome::State state, std::string failure);
  void ShowGroupProgress();
  void EndGroup();

  FanLinkFactory makeLink_;
  const Clock& clock_;
  DeviceUi& ui_;
  std::vector<FanOutcome> outcomes_;
  std::vector<std::unique_ptr<FanUi>> fanUis_;
  std::vector<std::unique_ptr<DeviceLink>> links_;
  std::chrono::steady_clock::time_point startedAt_;
  bool starting_ = false;
  bool running_ = false;
};

// The end message of a group download that failed on some of its fans: one
// line per failed fan, its name and why.
std::string FansFailedText(const std::vector<FanOutcome>& outcomes);

}  // namespace rotalux
