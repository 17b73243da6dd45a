#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "fan/fan_protocol.h"
#include "support/recording_ui.h"
#include "support/transfer_doubles.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/session/device_link.h"
#include "transfer/session/report_transfer.h"

namespace rotalux::testing {

// More ticks than the answer limit lasts.
constexpr int kEnoughTicks = 2 * (kAnswerLimit / kUsbTimerInterval);

// A fan that behaves as `change` makes it, for the tables of cases.
inline FanBehaviour Behaving(const std::function<void(FanBehaviour&)>& change) {
  FanBehaviour behaviour;
  change(behaviour);
  return behaviour;
}

// The timer and the reader of one device link, moved by the rig's ticks.
struct SteppedLinkParts {
  ManualTimer timer;
  SteppedReaders readers;
  DeviceLink* link = nullptr;
};

// Simulated fans and device links on them whose readers, timers and clock
// move only when the test ticks, so that what a download does never depends
// on how a thread is scheduled; what the links show is recorded on `ui`
// unless they are given a UI of their own.
class SteppedTransfer {
 public:
  // A device link on the simulated fans, showing on `linkUi`, with a timer and
  // a reader of its own; the rig must outlive it.
  std::unique_ptr<DeviceLink> MakeLink(DeviceUi& linkUi) {
    SteppedLinkParts& parts = *links.emplace_back(std::make_unique<SteppedLinkParts>());
    auto link =
        std::make_unique<DeviceLink>(hid, parts.timer, clock, linkUi, parts.readers.Starter());
    parts.link = link.get();
    return link;
  }

  // Links made as MakeLink makes them, for a group download.
  FanLinkFactory LinkFactory() {
    return [this](DeviceUi& linkUi) { return MakeLink(linkUi); };
  }

  // One 5 ms step: every reader takes the answers there are, the clock moves
  // on, every enabled timer ticks, device changes reach the interface thread,
  // and a late fan's stalled write arrives.
  void Tick() {
    for (const auto& parts : links) parts->readers.Step();
    clock.now += kUsbTimerInterval;
    for (const auto& parts : links) {
      if (parts->timer.Enabled()) parts->link->CheckAnswer();
    }
    if (deliverDeviceChanges) hid.DeliverDeviceChanges();
    if (!lateFan.empty()) hid.FinishStalledWrite(lateFan);
  }

  // Ticks until `fan` has received `count` reports; false if it never does.
  bool TickUntilReceived(const std::string& fan, int count) {
    for (int i = 0; i < kEnoughTicks; ++i) {
      if (Received(fan) >= count) return true;
      Tick();
    }
    return false;
  }

  // Ticks while `going` holds, for as long as a download may take.
  void TickWhile(const std::function<bool()>& going) {
    for (int i = 0; i < kEnoughTicks && going(); ++i) Tick();
  }

  int Received(const std::string& fan) { return static_cast<int>(hid.ReceivedReports(fan).size()); }

  SimulatedHid hid;
  RecordingUi ui;
  ManualClock clock;
  // The parts of each link made, in order; they outlive the links.
  std::vector<std::unique_ptr<SteppedLinkParts>> links;
  bool deliverDeviceChanges = true;
  // A fan whose stalled writes arrive within the tick after their limit.
  std::string lateFan;
};

// The rig with one device link of its own, as the window has.
class OneSteppedLink : public SteppedTransfer {
  // Made first: the members below name its parts.
  std::unique_ptr<DeviceLink> ownLink_ = MakeLink(ui);

 public:
  void TickUntilIdle() {
    TickWhile([this] { return timer.Enabled(); });
  }

  DeviceLink& link = *ownLink_;
  ManualTimer& timer = links.front()->timer;
  SteppedReaders& readers = links.front()->readers;
};

}  // namespace rotalux::testing
