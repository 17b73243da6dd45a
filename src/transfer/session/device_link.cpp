#include "transfer/session/device_link.h"

#include <utility>

namespace rotalux {

DeviceLink::DeviceLink(HidBackend& backend, UsbTimer& timer, const Clock& clock, DeviceUi& ui,
                       ReadThreadStarter startReader)
    : link_(backend), transfer_(link_, timer, clock, ui, std::move(startReader)), ui_(ui) {}

void DeviceLink::StartUp(DeviceNotifications& notifications) {
  ShowConnection(link_.OpenDevice());
  if (!notifications.Register([this](DeviceChange change) { OnDeviceChange(change); })) {
    ui_.ShowNotificationsFailed();
  }
}

void DeviceLink::OnDeviceChange(DeviceChange change) {
  switch (change) {
    case DeviceChange::Arrival:
      if (!link_.Connected()) ShowConnection(link_.OpenDevice());
      return;
    case DeviceChange::Removal:
      if (link_.Connected()) {
        const std::uint64_t openings = link_.Openings();
        if (link_.FindDevice()) {
          // Some other interface went away when the discovery kept the
          // handles. When it had to open them anew, the fan of a running
          // download went away and another, or the same one plugged in
          // again, has taken its place: that download is over.
          if (link_.Openings() != openings) transfer_.StopDownload(DownloadResult::Unplugged);
          return;
        }
      } else if (link_.OpenDevice()) {
        // The fan arrived while an earlier removal was still queued; its own
        // arrival will find the link connected and do nothing.
        ShowConnection(true);
        return;
      }
      link_.ClearConnected();
      ShowConnection(false);
      transfer_.StopDownload(DownloadResult::Unplugged);
      return;
  }
}

void DeviceLink::ShowConnection(bool connected) {
  ui_.ShowUsbState(connected ? UsbState::Connected : UsbState::Disconnected);
}

}  // namespace rotalux
