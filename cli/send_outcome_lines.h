#pragma once

#include <optional>
#include <string>

#include "transfer/session/download_outcome.h"

namespace rotalux::cli {

// One fan's result line: its name, how its download ended, its reports and
// time, and for a simulated fan the SHA-256 of what it received.
std::string OutcomeLine(const DownloadOutcome& outcome,
                        const std::optional<std::string>& receivedSha256);

// Why a download has no fan to go to, with the fan asked for as a terminal
// shows it.
std::string NoFanLine(const DownloadOutcome& noFan);

}  // namespace rotalux::cli
