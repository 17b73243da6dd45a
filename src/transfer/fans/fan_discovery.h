#pragma once

#include <string>
#include <vector>

#include "transfer/hid_io/fan_match.h"
#include "transfer/hid_io/hid_device.h"

namespace rotalux {

// A fan present now.
struct FanEntry {
  std::string path;  // its hidraw node
  std::string port;
  std::string serial;
  // 0 when this process may open it, otherwise why not (an errno value).
  int openError = 0;

  bool Ready() const { return openError == 0; }
  // The name a user knows it by: its port path, which stays the same across
  // replugs into the same socket, or its node when it has none.
  const std::string& Name() const { return port.empty() ? path : port; }
};

// Every fan present now, in enumeration order, each tried for whether this
// process may open it.
std::vector<FanEntry> DiscoverFans(HidBackend& backend);

}  // namespace rotalux
