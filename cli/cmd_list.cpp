// rotalux-cli list [--json]: the fans connected now, in enumeration order,
// each with its node, port path, serial number, and whether this user may
// open it.

#include <cstdio>

#include "commands.h"
#include "fan_list_text.h"
#include "platform/hidapi_backend.h"
#include "transfer/fans/fan_access_text.h"
#include "transfer/fans/fan_discovery.h"

namespace rotalux::cli {

int RunList(const Arguments& args) {
  bool json = false;
  for (const std::string& arg : args) {
    if (arg != "--json") return UnexpectedArgument("list", arg);
    json = true;
  }
  HidapiBackend backend;
  const std::vector<FanEntry> fans = DiscoverFans(backend);
  if (json) {
    std::printf("%s\n", FanListJson(fans).c_str());
  } else {
    for (const FanEntry& fan : fans) std::printf("%s\n", FanListLine(fan).c_str());
  }
  if (fans.empty()) std::fprintf(stderr, "rotalux-cli: %s\n", NoFanText().c_str());
  return FanListStatus(fans);
}

}  // namespace rotalux::cli
