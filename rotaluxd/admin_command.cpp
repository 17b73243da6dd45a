/*
 * Parses the commands that rotaluxd takes beside its service options. ParseAdminCommand matches
 * the leading words against kVerbs and hands the rest to ParseRest, which yields a complete
 * command, a help request or the first fault it meets. Nothing is run or opened here. An empty
 * result leaves the arguments to the caller as options of the service.
 */
#include "admin_command.h"

#include <string_view>

namespace rotalux::daemon {

namespace {

using Parsed = std::variant<AdminCommand, InfoRequest, UsageFault>;

constexpr char kScopes[] = "read, content or admin";

// One row of the table that drives the parser: takesName and takesScope say what the command
// cannot do without.
struct Verb {
  std::string_view words;  // as typed: "token create"
  AdminAction action;
  bool takesName;
  bool takesScope;
};

constexpr Verb kVerbs[] = {
    {"token create", AdminAction::CreateToken, true, true},
    {"token list", AdminAction::ListTokens, false, false},
    {"token revoke", AdminAction::RevokeToken, true, false},
    {"pair", AdminAction::Pair, false, true},
    {"status", AdminAction::Status, false, false},
};

// The options after the command's words.
Parsed ParseRest(const Verb& verb, const Arguments& args, std::size_t first) {
  AdminCommand command;
  command.action = verb.action;
  bool scopeGiven = false;
  const std::string before = "rotaluxd " + std::string(verb.words) + ": ";
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help wins over options still missing, but not over a fault in an earlier argument, which has
    // already returned.
    if (arg == "--help" || arg == "-h") return InfoRequest::Help;
    // The first bare word is the token's name. In "token revoke a b" the name is already set when
    // "b" comes, so "b" falls through to the unexpected arguments.
    if (verb.action == AdminAction::RevokeToken && command.name.empty() && !arg.starts_with("-")) {
      command.name = arg;
      continue;
    }
    const bool known = arg == "--state-dir" || arg == "--config" ||
                       (arg == "--name" && verb.action == AdminAction::CreateToken) ||
                       (arg == "--scope" && verb.takesScope);
    if (!known) return UsageFault{before + "unexpected argument " + Quoted(arg)};
    // Only a missing or empty value is refused here; one that begins with "-" is taken as it is.
    if (i + 1 == args.size() || args[i + 1].empty()) return UsageFault{arg + " needs a value"};
    const std::string& value = args[++i];
    if (arg == "--scope") {
      const std::optional<Scope> scope = ParseScope(value);
      if (!scope) return UsageFault{"--scope " + Quoted(value) + ": not " + kScopes};
      command.scope = *scope;
      scopeGiven = true;
      continue;
    }
    // For --name this refers to configFile, but the branch for --name comes first and leaves it
    // alone.
    std::optional<std::string>& path = arg == "--state-dir" ? command.stateDir : command.configFile;
    if (arg == "--name") {
      if (!command.name.empty()) return UsageFault{"--name is given twice"};
      command.name = value;
    } else if (path) {
      return UsageFault{arg + " is given twice"};
    } else {
      path = value;
    }
  }
  if (verb.takesName && command.name.empty()) {
    return UsageFault{before + (verb.action == AdminAction::CreateToken
                                    ? "needs --name NAME"
                                    : "needs the NAME of the token to revoke")};
  }
  // scopeGiven is needed because command.scope starts as Read, which cannot be told from a scope
  // that was typed.
  if (verb.takesScope && !scopeGiven) {
    return UsageFault{before + "needs --scope " + kScopes};
  }
  return command;
}

}  // namespace

std::optional<Parsed> ParseAdminCommand(const Arguments& args) {
  // Only the first argument decides: "--config FILE status" begins with an option and so is not
  // read as a command here.
  if (args.empty() || args[0].starts_with("-")) return std::nullopt;
  for (const Verb& verb : kVerbs) {
    // For "token list" the space is at 5, so "token" is compared with the first argument and
    // "list" with the second. A one-word verb has no space, and substr with npos gives the whole
    // word.
    const std::size_t space = verb.words.find(' ');
    if (args[0] != verb.words.substr(0, space)) continue;
    if (space == std::string_view::npos) return ParseRest(verb, args, 1);
    if (args.size() > 1 && args[1] == verb.words.substr(space + 1)) {
      return ParseRest(verb, args, 2);
    }
  }
  // Reached when the second word is absent or matches no verb, since the loop passes over every
  // "token" entry whose second word differs.
  if (args[0] == "token") {
    return UsageFault{"rotaluxd token: needs create, list or revoke (see rotaluxd --help)"};
  }
  return UsageFault{"unexpected argument " + Quoted(args[0]) + " (see rotaluxd --help)"};
}

}  // namespace rotalux::daemon
