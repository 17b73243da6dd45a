#pragma once

#include <optional>
#include <string>
#include <variant>

#include "daemon_options.h"

namespace rotalux::daemon {

// Where the system service's settings are, read when it exists unless
// --config names another file: the service's unit is never edited.
inline constexpr char kDefaultConfigFile[] = "/etc/rotalux/rotaluxd.conf";

// A config file that cannot be read (a failure) or says what makes no sense
// (a usage fault): one line.
struct ConfigFault {
  std::string message;
  bool unreadable = false;
};

// The options of the file `given`, else of kDefaultConfigFile if it exists,
// else none.
std::variant<DaemonOptions, ConfigFault> LoadConfigFile(const std::optional<std::string>& given);

}  // namespace rotalux::daemon
