#include <cstdio>
#include <string>

#include "commands.h"

namespace rotalux::cli {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "rotalux-cli: %s\n", message.c_str());
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "rotalux-cli: %s\n", message.c_str());
  return kExitFailure;
}

namespace {

void PrintHelp() {
  std::printf(
      "Usage: rotalux-cli COMMAND [ARGUMENTS]\n"
      "Works with Rotalux message tables and LED fans from the shell.\n\nCommands:\n");
  for (const Command& command : Commands()) {
    std::printf("  %s%s%s\n      %s\n", command.name, *command.usage ? " " : "", command.usage,
                command.summary);
  }
  std::printf(
      "\nExit status: 0 on success, 1 when a file, the fan or a download fails,\n"
      "2 on bad arguments.\n");
}

}  // namespace
}  // namespace rotalux::cli

int main(int argc, char** argv) {
  using namespace rotalux::cli;
  if (argc < 2) {
    PrintHelp();
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp();
    return kExitOk;
  }
  for (const Command& command : Commands()) {
    if (name == command.name) return command.run(Arguments(argv + 2, argv + argc));
  }
  return UsageError("unknown command '" + name + "' (see rotalux-cli --help)");
}
