/*
 * Turns each call from the fleet into one named event with JSON data and publishes it on the hub.
 * The hub is held by reference and must outlive this object.
 */
#include "service/fans/routes/fleet_events.h"

#include "service/fans/routes/fan_json.h"

namespace rotalux {

void FleetEvents::FanAdded(const FanView& fan) {
  hub_.Publish("fan-added", FanJson(fan));
}

void FleetEvents::FanRemoved(const std::string& id) {
  hub_.Publish("fan-removed", {{"fan", id}});
}

void FleetEvents::Progress(const std::string& id, int reports, int of) {
  hub_.Publish("progress", {{"fan", id}, {"reports", reports}, {"of", of}});
}

void FleetEvents::Ended(const std::string& id, const DownloadOutcome& outcome,
                        const std::string& digest) {
  hub_.Publish("ended", OutcomeJson(id, outcome, digest));
}

void FleetEvents::HoldingChanged(const std::string& id, const Holding& holding) {
  nlohmann::ordered_json data = {{"fan", id}};
  // Null both for no table and for an unknown holding; the "unknown" member, present only when
  // true, tells them apart.
  data["digest"] = holding.table ? nlohmann::ordered_json(holding.table->digest) : nullptr;
  data["at"] = holding.table ? nlohmann::ordered_json(holding.table->at) : nullptr;
  if (holding.unknown) data["unknown"] = true;
  hub_.Publish("held", data);
}

}  // namespace rotalux
