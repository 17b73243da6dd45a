#pragma once

#include <string>
#include <vector>

namespace rotalux::cli {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;    // the arguments after the command's name
  const char* summary;  // one line for --help
  const char* exits;    // what each exit status means for this command
  int (*run)(const Arguments& args);
};

// Every subcommand, in the order --help lists them.
const std::vector<Command>& Commands();

// Prints "rotalux-cli: MESSAGE" on stderr and returns kExitUsage.
int UsageError(const std::string& message);
// Prints "rotalux-cli: MESSAGE" on stderr and returns kExitFailure.
int Failure(const std::string& message);
// Prints "rotalux-cli: COMMAND: warning: MESSAGE" on stderr; the command goes on.
void Warning(const std::string& command, const std::string& message);
// UsageError for an argument the command does not take, shown on one line
// whatever bytes it holds.
int UnexpectedArgument(const std::string& command, const std::string& arg);

}  // namespace rotalux::cli
