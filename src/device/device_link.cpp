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
      // Some other interface went away when the fan is still found; the
      // discovery has renewed the handles.
      if (link_.FindDevice()) return;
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
