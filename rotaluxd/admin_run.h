#pragma once

#include <string>

#include "admin_command.h"
#include "daemon_options.h"

namespace rotalux::daemon {

// Does the command on the state folder: a secret made is printed alone on
// stdout, what is said about it on stderr. Returns the exit status.
int RunAdminCommand(const AdminCommand& command, const DaemonOptions& options,
                    const std::string& stateDir);

}  // namespace rotalux::daemon
