#pragma once

#include <string>

#include "service/fans/held_table.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

struct FanView;

// What the fleet tells as it happens, as values: the service's events.
class FleetListener {
 public:
  virtual ~FleetListener() = default;
  virtual void FanAdded(const FanView& fan) = 0;
  virtual void FanRemoved(const std::string& id) = 0;
  virtual void Progress(const std::string& id, int reports, int of) = 0;
  // The download of `digest`'s table to the fan has ended.
  virtual void Ended(const std::string& id, const DownloadOutcome& outcome,
                     const std::string& digest) = 0;
  // What the fan holds has changed: a table of ours, or unknown.
  virtual void HoldingChanged(const std::string& id, const Holding& holding) = 0;
};

}  // namespace rotalux
