/*
 * Hands fleet news to several listeners through one. Each event method wraps its call in a
 * function for Tell, which runs it on the listeners in list order and then runs the follow-up, if
 * there is one, once for that news and not once per listener.
 */
#include "fleet_listeners.h"

namespace rotalux::daemon {

void FleetListeners::Tell(const std::function<void(FleetListener&)>& news) {
  for (FleetListener* listener : listeners_) news(*listener);
  if (after_) after_();
}

void FleetListeners::FanAdded(const FanView& fan) {
  Tell([&](FleetListener& listener) { listener.FanAdded(fan); });
}

void FleetListeners::FanRemoved(const std::string& id) {
  Tell([&](FleetListener& listener) { listener.FanRemoved(id); });
}

void FleetListeners::Progress(const std::string& id, int reports, int of) {
  Tell([&](FleetListener& listener) { listener.Progress(id, reports, of); });
}

void FleetListeners::Ended(const std::string& id, const DownloadOutcome& outcome,
                           const std::string& digest) {
  Tell([&](FleetListener& listener) { listener.Ended(id, outcome, digest); });
}

void FleetListeners::HoldingChanged(const std::string& id, const Holding& holding) {
  Tell([&](FleetListener& listener) { listener.HoldingChanged(id, holding); });
}

// Recording is a side task: a failure to record goes to `fault_` as text and does not change the
// outcome.
void RecordingListener::Ended(const std::string&, const DownloadOutcome& outcome,
                              const std::string&) {
  if (const std::optional<std::string> failure = recorder_.Record(outcome)) fault_(*failure);
}

}  // namespace rotalux::daemon
