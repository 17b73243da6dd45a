#pragma once

#include <QLabel>
#include <QStatusBar>
#include <string>
#include <vector>

#include "support/main_window_fixture.h"

namespace rotalux {

inline constexpr char kSuccess[] = "USB download data successfully.";
inline constexpr char kConnected[] = "USB Connected.";
inline constexpr char kDisconnected[] = "USB Disconnect.";

// The main window with fans that come and go.
class DownloadWiringTest : public MainWindowFixture {
 protected:
  // A fan that arrives after the window was created.
  std::string PlugInFan(FanBehaviour behaviour = {}) {
    const std::string fan = hid.AddFan(std::move(behaviour));
    hid.Unplug(fan);
    hid.Plug(fan);
    WaitUntil([&] { return UsbState() == kConnected; });
    return fan;
  }

  // Fans that arrive one after the other, each arrival handled by the window
  // before this returns.
  std::vector<std::string> PlugInFans(const std::vector<FanBehaviour>& behaviours) {
    hid.SetPoster(nullptr);
    std::vector<std::string> fans;
    for (const FanBehaviour& behaviour : behaviours) {
      fans.push_back(hid.AddFan(behaviour));
      hid.Unplug(fans.back());
      hid.Plug(fans.back());
    }
    hid.DeliverDeviceChanges();
    hid.SetPoster(PostToEventLoop);
    return fans;
  }

  std::string UsbState() {
    return Find<QStatusBar>("USBStatusBar")
        ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
        .at(1)
        ->text()
        .toStdString();
  }

  QString Progress() { return Find<QLabel>("DownloadProgress")->text(); }

  // Clicks Download and waits for the message that ends the download.
  std::string DownloadToItsEnd() {
    const std::size_t shown = prompts.History().size();
    Click("BtnSend");
    WaitUntil(
        [&] { return prompts.History().size() > shown && !prompts.History().back().question; });
    return prompts.History().back().text;
  }

  // The same, for a download that is to succeed.
  void DownloadToTheEnd() { EXPECT_EQ(DownloadToItsEnd(), kSuccess); }
};

}  // namespace rotalux
