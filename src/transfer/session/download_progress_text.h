#pragma once

#include <string>

#include "transfer/session/device_ui.h"

namespace rotalux {

// The line the window shows beside the USB state while and after a download.
std::string DownloadProgressText(const DownloadProgress& progress);

}  // namespace rotalux
