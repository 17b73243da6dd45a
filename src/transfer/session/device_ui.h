#pragma once

#include <string>

namespace rotalux {

// The caption of the boxes about the fan.
inline constexpr const char* kFanBoxCaption = "LED";

// Texts of status panel 1.
inline constexpr const char* kUsbConnectedText = "USB Connected.";
inline constexpr const char* kUsbDisconnectText = "USB Disconnect.";

// Where a download stands, for the progress shown beside the status texts.
struct DownloadProgress {
  enum class State {
    Running,
    Waiting,  // the fan has not answered for a while
    Succeeded,
    Failed,   // every report went out, but some could not be written
    Stopped,  // the fan was removed
  };
  State state = State::Running;
  int reportsWritten = 0;
  int reportCount = 0;
};

// What the device link shows to the user. The window answers with its status
// bar and message boxes; tests and the command-line tool record or print.
class DeviceUi {
 public:
  virtual ~DeviceUi() = default;

  // Status panel 1: "USB Connected." or "USB Disconnect.".
  virtual void ShowUsbStatus(const std::string& text) = 0;
  // A modal box with an OK button and a caption.
  virtual void ShowBox(const std::string& text, const std::string& caption) = 0;
  // The plain message box, OK button only, no caption of its own.
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ShowProgress(const DownloadProgress& progress) = 0;
};

}  // namespace rotalux
