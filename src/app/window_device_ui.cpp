#include "app/window_device_ui.h"

#include <QString>

#include "app/status_bar.h"
#include "prompts/prompts.h"
#include "transfer/session/download_progress_text.h"

namespace rotalux {

void WindowDeviceUi::ShowUsbStatus(const std::string& text) {
  statusBar_.SetUsbState(QString::fromStdString(text));
}

void WindowDeviceUi::ShowBox(const std::string& text, const std::string& caption) {
  prompts_.ShowBox(text, caption);
}

void WindowDeviceUi::ShowMessage(const std::string& text) {
  prompts_.ShowMessage(text);
}

void WindowDeviceUi::ShowProgress(const DownloadProgress& progress) {
  statusBar_.SetProgress(QString::fromStdString(DownloadProgressText(progress)));
}

}  // namespace rotalux
