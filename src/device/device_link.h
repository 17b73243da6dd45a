#pragma once

#include <cstdint>
#include <vector>

#include "device/device_notifications.h"
#include "device/device_ui.h"
#include "device/hid_link.h"
#include "device/read_data_thread.h"
#include "device/report_transfer.h"
#include "device/usb_timer.h"

namespace rotalux {

// The device link of the program: the connection to the fan, its hot-plug
// tracking and the transfer. Nothing here knows whether the HID backend is
// the real one or a simulated fan.
//
// Its owner ticks USBTimerTimer on the timer it was given (QtDeviceLink does
// this for Qt programs). The window calls StartUp while it is created,
// BtnSendClick with the built image after stopping the preview,
// StopDownload once it closes, and StopReadThread when it is destroyed.
class DeviceLink {
 public:
  // The reader of each download runs on a thread of its own unless
  // `startReader` says otherwise.
  DeviceLink(HidBackend& backend, UsbTimer& timer, const Clock& clock, DeviceUi& ui,
             ReadThreadStarter startReader = CReadDataThread::Start);

  // Opens the fan if it is there, shows the state, and registers for
  // device changes; when that fails it says so and works on without them.
  void StartUp(DeviceNotifications& notifications);

  // An HID interface arrived or was removed.
  void OnDeviceChange(DeviceChange change);

  void BtnSendClick(std::vector<std::uint8_t> image) { transfer_.BtnSendClick(std::move(image)); }
  void USBTimerTimer() { transfer_.USBTimerTimer(); }
  void StopReadThread() { transfer_.StopReadThread(); }
  // Ends a running download, its reader and its timer, without a message.
  void StopDownload() { transfer_.StopDownload(); }

  HidLink& Link() { return link_; }
  ReportTransfer& Transfer() { return transfer_; }

 private:
  void ShowConnection(bool connected);

  HidLink link_;
  ReportTransfer transfer_;
  DeviceUi& ui_;
};

}  // namespace rotalux
