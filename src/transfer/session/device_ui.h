#pragma once

#include <string>
#include <vector>

#include "transfer/hid_io/hid_device.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

// Whether the link has its fan, for status panel 1.
enum class UsbState { Connected, Disconnected };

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

// A report of a download that could not be written.
struct WriteError {
  WriteOutcome outcome;
  // The fan's name; empty for a link of its own, whose fan goes unnamed.
  std::string fan;
};

// What the device link shows to the user, as values. The window answers with
// its status bar and message boxes; tests and the command-line tool record or
// print; each makes its texts from the values.
class DeviceUi {
 public:
  virtual ~DeviceUi() = default;

  virtual void ShowUsbState(UsbState state) = 0;
  // The link will not hear of fans coming and going: a modal box.
  virtual void ShowNotificationsFailed() = 0;
  // A report could not be written: a modal box, during which the download
  // waits.
  virtual void ShowWriteError(const WriteError& error) = 0;
  virtual void ShowProgress(const DownloadProgress& progress) = 0;
  // A download has ended: how, for each of its fans; a link of its own has
  // one.
  virtual void ShowEnd(const std::vector<DownloadOutcome>& outcomes) = 0;
};

}  // namespace rotalux
