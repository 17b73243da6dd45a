#pragma once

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

  void ShowUsbStatus(const std::string& text) override;
  void ShowBox(const std::string& text, const std::string& caption) override;
  void ShowMessage(const std::string& text) override;
  void ShowProgress(const DownloadProgress& progress) override;

 private:
  UsbStatusBar& statusBar_;
  Prompts& prompts_;
};

}  // namespace rotalux
