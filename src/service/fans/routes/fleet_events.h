#pragma once

#include "service/events/event_hub.h"
#include "service/fans/fleet_listener.h"

namespace rotalux {

// The fleet's news as server-sent events: fan-added, fan-removed, progress,
// ended and held.
class FleetEvents : public FleetListener {
 public:
  explicit FleetEvents(EventHub& hub) : hub_(hub) {}

  void FanAdded(const FanView& fan) override;
  void FanRemoved(const std::string& id) override;
  void Progress(const std::string& id, int reports, int of) override;
  void Ended(const std::string& id, const DownloadOutcome& outcome,
             const std::string& digest) override;
  void HoldingChanged(const std::string& id, const Holding& holding) override;

 private:
  EventHub& hub_;
};

}  // namespace rotalux
