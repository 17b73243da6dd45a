#pragma once

#include <string_view>

#include "transfer/session/download_outcome.h"

namespace rotalux {

// The result's stable name where machines read it: the service's JSON and
// the simulated fans' records ("done", "wrong-echo", "in-use").
std::string_view DownloadResultName(DownloadResult result);

}  // namespace rotalux
