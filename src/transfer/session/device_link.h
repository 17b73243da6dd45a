#pragma once

#include <utility>

#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/hid_link.h"
#include "transfer/hid_io/read_data_thread.h"
#include "transfer/session/device_ui.h"
#include "transfer/session/report_transfer.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

// The device link of the program: the connection to the fan, its hot-plug
// tracking and the transfer. Nothing here knows whether the HID backend is
// the real one or a simulated fan.
//
// Its owner calls CheckAnswer on every tick of the timer it was given
// (QtDeviceLink does this for Qt programs). The window calls StartUp while
// it is created, StartDownload with the built image after stopping the
// preview, StopDownload once it closes, and StopReadThread when it is
// destroyed.
class DeviceLink {
 public:
  // The reader of each download runs on a thread of its own unless
  // `startReader` says otherwise.
  DeviceLink(HidBackend& backend, UsbTimer& timer, const Clock& clock, DeviceUi& ui,
             ReadThreadStarter startReader = CReadDataThread::Start);
  virtual ~DeviceLink() = default;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Opens the fan if it is there, shows the state, and registers for
  // device changes; when that fails it says so and works on without them.
  void StartUp(DeviceNotifications& notifications);

  // An HID interface arrived or was removed.
  void OnDeviceChange(DeviceChange change);

  void StartDownload(DownloadImage image) { transfer_.StartDownload(std::move(image)); }
  void CheckAnswer() { transfer_.CheckAnswer(); }
  void StopReadThread() { transfer_.StopReadThread(); }
  // Ends a running download, its reader and its timer: it ends Cancelled.
  void StopDownload() { transfer_.StopDownload(DownloadResult::Cancelled); }

  HidLink& Link() { return link_; }
  ReportTransfer& Transfer() { return transfer_; }

 private:
  void ShowConnection(bool connected);

  HidLink link_;
  ReportTransfer transfer_;
  DeviceUi& ui_;
};

}  // namespace rotalux
