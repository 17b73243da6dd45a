#pragma once

#include <string>
#include <vector>

#include "command_line/argument_list.h"
#include "command_line/exit_status.h"

namespace rotalux::cli {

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
