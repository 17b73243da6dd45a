#pragma once

#include <vector>

#include "transfer/session/device_ui.h"

namespace rotalux {

class Prompts;
class UsbStatusBar;

// What the device link shows, in the window: the USB state and the download's
// progress in the status bar, boxes through the window's prompts.
class WindowDeviceUi : public DeviceUi {
 public:
  WindowDeviceUi(UsbStatusBar& statusBar, Prompts& prompts)
      : statusBar_(statusBar), prompts_(prompts) {}

  void ShowUsbState(UsbState state) override;
  void ShowNotificationsFailed() override;
  void ShowWriteError(const WriteError& error) override;
  void ShowProgress(const DownloadProgress& progress) override;
  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override;

 private:
  UsbStatusBar& statusBar_;
  Prompts& prompts_;
};

}  // namespace rotalux
