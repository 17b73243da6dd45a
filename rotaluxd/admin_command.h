#pragma once

#include <optional>
#include <string>
#include <variant>

#include "command_line/argument_list.h"
#include "daemon_options.h"
#include "service/auth/scope.h"

namespace rotalux::daemon {

enum class AdminAction { CreateToken, ListTokens, RevokeToken, Pair, Status };

// A command on a state folder beside the service, which may be running on it:
// rotaluxd token create|list|revoke, rotaluxd pair, rotaluxd status.
struct AdminCommand {
  AdminAction action = AdminAction::Status;
  std::string name;           // the token's, to create or revoke
  Scope scope = Scope::Read;  // the new token's or the code's
  std::optional<std::string> stateDir;
  std::optional<std::string> configFile;
};

// The command, when the first argument names one; none when it is an option
// of the service itself.
std::optional<std::variant<AdminCommand, InfoRequest, UsageFault>> ParseAdminCommand(
    const Arguments& args);

}  // namespace rotalux::daemon
