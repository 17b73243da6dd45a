// rotalux-cli list: the paths of the fans connected now, in enumeration order.

#include <cstdio>

#include "commands.h"
#include "platform/hidapi_backend.h"
#include "transfer/hid_link.h"

namespace rotalux::cli {

int RunList(const Arguments& args) {
  if (!args.empty()) return UnexpectedArgument("list", args[0]);
  HidapiBackend backend;
  int fans = 0;
  for (const HidDeviceInfo& device : backend.Enumerate()) {
    if (!IsFan(device)) continue;
    std::printf("%s\n", device.path.c_str());
    ++fans;
  }
  if (fans == 0) std::fprintf(stderr, "rotalux-cli: no fan connected\n");
  return kExitOk;
}

}  // namespace rotalux::cli
