#pragma once

#include <string>
#include <vector>

#include "transfer/session/device_ui.h"

namespace rotalux::cli {

// Shows a download on the terminal: the bar of the slowest fan, drawn over
// itself while stderr is a terminal, and a line for each report some fan did
// not take.
class TerminalUi : public DeviceUi {
 public:
  TerminalUi();

  void ShowUsbState(UsbState) override {}
  void ShowNotificationsFailed() override;
  void ShowWriteError(const WriteError& error) override;
  void ShowProgress(const DownloadProgress& progress) override;
  void ShowEnd(const std::vector<DownloadOutcome>&) override {}

  // Ends the bar's line, when a bar is drawn.
  void EndBar();

 private:
  void ShowBox(const std::string& text, const std::string& caption);

  const bool drawsBar_;
  bool barShown_ = false;
};

}  // namespace rotalux::cli
