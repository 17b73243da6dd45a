#include "device/device_link.h"

namespace rotalux {

DeviceLink::DeviceLink(HidBackend& backend, UsbTimer& timer, const Clock& clock, DeviceUi& ui)
    : link_(backend), transfer_(link_, timer, clock, ui), ui_(ui) {}

void DeviceLink::StartUp(DeviceNotifications& notifications) {
  ShowConnection(link_.OpenDevice());
  if (!notifications.Register([this](DeviceChange change) { OnDeviceChange(change); })) {
    ui_.ShowBox("Failed to Register Device Notifications", "LED");
  }
}

void DeviceLink::OnDeviceChange(DeviceChange change) {
  switch (change) {
    case DeviceChange::Arrival:
      if (!link_.Connected()) ShowConnection(link_.OpenDevice());
      return;
    case DeviceChange::Removal:
      if (link_.Connected()) {
        // Some other interface went away when the fan is still found; the
        // discovery has renewed the handles.
        if (link_.FindDevice()) return;
      } else if (link_.OpenDevice()) {
        // The fan arrived while an earlier removal was still queued; its own
        // arrival will find the link connected and do nothing.
        ShowConnection(true);
        return;
      }
      link_.ClearConnected();
      ShowConnection(false);
      transfer_.StopDownload();
      return;
  }
}

void DeviceLink::ShowConnection(bool connected) {
  ui_.ShowUsbStatus(connected ? kUsbConnectedText : kUsbDisconnectText);
}

}  // namespace rotalux
