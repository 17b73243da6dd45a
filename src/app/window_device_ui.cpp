#include "app/window_device_ui.h"

#include <QString>
#include <optional>
#include <string>

#include "app/fan_texts.h"
#include "app/status_bar.h"
#include "prompts/prompts.h"
#include "transfer/session/download_progress_text.h"
#include "transfer/session/download_texts.h"

namespace rotalux {

void WindowDeviceUi::ShowUsbState(UsbState state) {
  statusBar_.SetUsbState(QString::fromStdString(UsbStateText(state)));
}

void WindowDeviceUi::ShowNotificationsFailed() {
  prompts_.ShowBox(kNotificationsFailedText, kFanBoxCaption);
}

void WindowDeviceUi::ShowWriteError(const WriteError& error) {
  prompts_.ShowBox(WriteErrorText(error), kWriteErrorCaption);
}

void WindowDeviceUi::ShowProgress(const DownloadProgress& progress) {
  statusBar_.SetProgress(QString::fromStdString(DownloadProgressText(progress)));
}

void WindowDeviceUi::ShowEnd(const std::vector<DownloadOutcome>& outcomes) {
  if (const std::optional<std::string> message = EndMessageIn(language_(), outcomes)) {
    prompts_.ShowMessage(*message);
  }
}

}  // namespace rotalux
