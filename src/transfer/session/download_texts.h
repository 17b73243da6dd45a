#pragma once

#include <string>

#include "transfer/session/device_ui.h"

namespace rotalux {

// The texts of what a device link shows: the end of a download, the USB
// state and the boxes about the fan and its writes.

// How a download to one fan ended, in the words of the window's end message
// and the command line's result lines.
inline constexpr const char* kDownloadSucceededText = "USB download data successfully.";
inline constexpr const char* kDownloadFailedText =
    "USB download failed: some data could not be written to the fan. "
    "Please check the fan and send the data again.";
inline constexpr const char* kDownloadUnansweredText =
    "USB download failed: the fan did not answer. "
    "Please check the fan and send the data again.";
inline constexpr const char* kFanInUseText =
    "USB download failed: the fan is in use by another program. "
    "Please wait until it has finished and send the data again.";
inline constexpr const char* kFanUnpluggedText = "the fan was unplugged";
inline constexpr const char* kDownloadCancelledText = "the download was cancelled";

// The end message of a download whose fan answered report `report` (from 1)
// wrongly until the answer limit: the first without the ready mark, a later
// one with an echo that differs.
std::string WrongAnswerText(int report);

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
