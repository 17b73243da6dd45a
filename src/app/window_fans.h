#pragma once

#include <functional>
#include <vector>

#include "fan/payloads.h"
#include "table/table_types.h"
#include "transfer/fans/fan_choice.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/fans/unopened_fan_notices.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

class DeviceLink;
class DeviceUi;
class HidBackend;
class Prompts;

// The fans as the window reaches them. While one fan is connected, a
// download goes through the window's own link, as it always has; while
// several are, the user picks one or all of them, and the download goes to
// each on a link of its own. A fan this user may not open is told of once,
// and a download to it fails at once with the reason. Question and boxes
// speak the interface's language, which `language` gives.
class WindowFans {
 public:
  WindowFans(HidBackend& hid, DeviceNotifications& notifications, Prompts& prompts, DeviceUi& ui,
             DeviceLink& windowLink, std::function<LanguageMode()> language);

  // What the window's own link registers with, shared with this.
  DeviceNotifications& Notifications() { return notifications_; }

  // Listens for fans coming and going and tells of the fans present that
  // may not be opened.
  void StartUp();

  // Downloads the image to the fan, or to the fans the user picks.
  void Send(DownloadImage image);

  // Ends any download without a message.
  void StopDownload();

 private:
  void OnDeviceChange(DeviceChange change);
  void TellOfUnopenedFans(const std::vector<FanEntry>& fans);
  void TellOfUnopenedFan(const FanEntry& fan);

  HidBackend& hid_;
  SharedNotifications notifications_;
  Prompts& prompts_;
  DeviceLink& windowLink_;
  std::function<LanguageMode()> language_;
  FanChoice choice_;
  UnopenedFanNotices notices_;
  SteadyClock clock_;
  FanGroupDownload group_;
};

}  // namespace rotalux
