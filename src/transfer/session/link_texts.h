#pragma once

#include <string>

#include "transfer/session/device_ui.h"

namespace rotalux {

// The caption of the boxes about the fan.
inline constexpr const char* kFanBoxCaption = "LED";
// The caption of the boxes about a report that could not be written.
inline constexpr const char* kWriteErrorCaption = "Quillmarsh";

// Texts of status panel 1.
inline constexpr const char* kUsbConnectedText = "USB Connected.";
inline constexpr const char* kUsbDisconnectText = "USB Disconnect.";

inline constexpr const char* kNotificationsFailedText = "Failed to Register Device Notifications";

const char* UsbStateText(UsbState state);

// The box about a report that could not be written, after the fan's name
// and a colon when it has one.
std::string WriteErrorText(const WriteError& error);

}  // namespace rotalux
