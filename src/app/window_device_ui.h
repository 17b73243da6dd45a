#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "table/table_types.h"
#include "transfer/session/device_ui.h"

namespace rotalux {

class Prompts;
class UsbStatusBar;

// What the device link shows, in the window: the USB state and the download's
// progress in the status bar, boxes through the window's prompts; the end
// box speaks the interface's language, which `language` gives.
class WindowDeviceUi : public DeviceUi {
 public:
  WindowDeviceUi(UsbStatusBar& statusBar, Prompts& prompts, std::function<LanguageMode()> language)
      : statusBar_(statusBar), prompts_(prompts), language_(std::move(language)) {}

  void ShowUsbState(UsbState state) override;
  void ShowNotificationsFailed() override;
  void ShowWriteError(const WriteError& error) override;
  void ShowProgress(const DownloadProgress& progress) override;
  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override;

 private:
  UsbStatusBar& statusBar_;
  Prompts& prompts_;
  std::function<LanguageMode()> language_;
};

}  // namespace rotalux
