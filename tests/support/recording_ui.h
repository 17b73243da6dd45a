#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/outcome_printer.h"
#include "transfer/fans/download_end_texts.h"
#include "transfer/session/device_ui.h"
#include "transfer/session/download_texts.h"

namespace rotalux::testing {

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
    if (whileEndIsShown) whileEndIsShown();
  }

  std::vector<std::string> statuses;
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::string> messages;
  std::vector<DownloadProgress> progresses;
  std::vector<std::vector<DownloadOutcome>> ends;
  // What happens in the event loop of a modal box.
  std::function<void()> whileBoxIsOpen;
  // The same for the box that shows a download's end.
  std::function<void()> whileEndIsShown;

 private:
  void ShowBox(const std::string& text, const std::string& caption) {
    boxes.emplace_back(text, caption);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }
};

}  // namespace rotalux::testing
