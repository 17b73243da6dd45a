#include "app/window_fans.h"

#include <memory>
#include <utility>

#include "app/fan_texts.h"
#include "platform/qt_device_link.h"
#include "prompts/prompts.h"
#include "transfer/session/download_texts.h"

namespace rotalux {

WindowFans::WindowFans(HidBackend& hid, DeviceNotifications& notifications, Prompts& prompts,
                       DeviceUi& ui, DeviceLink& windowLink, std::function<LanguageMode()> language)
    : hid_(hid),
      notifications_(notifications),
      prompts_(prompts),
      windowLink_(windowLink),
      language_(std::move(language)),
      choice_([this](const std::vector<std::string>& names) {
        const LanguageMode mode = language_();
        return prompts_.AskChoice(kChooseFanText.In(mode), kFanBoxCaption,
                                  FanChoiceNames(names, mode));
      }),
      group_([&hid](DeviceUi& fanUi) { return std::make_unique<QtDeviceLink>(hid, fanUi); }, clock_,
             ui) {}

void WindowFans::StartUp() {
  notifications_.Register([this](DeviceChange change) { OnDeviceChange(change); });
  TellOfUnopenedFans(DiscoverFans(hid_));
}

void WindowFans::Send(DownloadImage image) {
  const std::vector<FanEntry> present = DiscoverFans(hid_);
  std::vector<FanEntry> fans = present;
  if (present.size() > 1) {
    std::optional<std::vector<FanEntry>> chosen = choice_.Choose(present);
    if (!chosen) return;
    fans = std::move(*chosen);
  }
  if (fans.size() == 1 && !fans[0].Ready()) {
    StopDownload();
    TellOfUnopenedFan(fans[0]);
  } else if (present.size() > 1) {
    windowLink_.StopDownload();
    group_.Start(fans, image);
  } else {
    group_.Stop();
    windowLink_.StartDownload(std::move(image));
  }
}

void WindowFans::StopDownload() {
  group_.Stop();
  windowLink_.StopDownload();
}

void WindowFans::OnDeviceChange(DeviceChange change) {
  group_.OnDeviceChange(change);
  const std::vector<FanEntry> fans = DiscoverFans(hid_);
  choice_.Update(fans);
  TellOfUnopenedFans(fans);
}

void WindowFans::TellOfUnopenedFans(const std::vector<FanEntry>& fans) {
  for (const FanEntry& fan : notices_.Untold(fans)) TellOfUnopenedFan(fan);
}

void WindowFans::TellOfUnopenedFan(const FanEntry& fan) {
  prompts_.ShowBox(FanUnopenedTextIn(language_(), fan.path, fan.openError), kFanBoxCaption);
}

}  // namespace rotalux
