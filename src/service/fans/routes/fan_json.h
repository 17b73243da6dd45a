#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "service/fans/fleet.h"
#include "transfer/session/download_outcome.h"

namespace rotalux {

// A fan's outcome: fan, result, reason (the sentence the command line
// prints), reports, of, elapsed_ms and the digest of the table sent.
nlohmann::ordered_json OutcomeJson(const std::string& fan, const DownloadOutcome& outcome,
                                   const std::string& digest);

// What a fan holds: null, "unknown", or the digest and time of our table.
nlohmann::ordered_json HoldingJson(const Holding& holding);

// A fan as the list shows it: id, port, node, serial, state (with reason
// and fix when it cannot be opened) and what it holds.
nlohmann::ordered_json FanJson(const FanView& fan);

}  // namespace rotalux
