#include <csignal>
#include <cstdio>
#include <string>

#include "commands.h"
#include "files/shown_path.h"

namespace rotalux::cli {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "rotalux-cli: %s\n", message.c_str());
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "rotalux-cli: %s\n", message.c_str());
  return kExitFailure;
}

void Warning(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "rotalux-cli: %s: warning: %s\n", command.c_str(), message.c_str());
}

int UnexpectedArgument(const std::string& command, const std::string& arg) {
  return UsageError(command + ": unexpected argument '" + rotalux::ShownPath(arg) + "'");
}

namespace {

bool IsHelp(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

std::string Synopsis(const Command& command) {
  std::string synopsis = command.name;
  if (*command.usage) synopsis += std::string(" ") + command.usage;
  return synopsis;
}

void PrintHelp() {
  std::printf(
      "Usage: rotalux-cli COMMAND [ARGUMENTS]\n"
      "Works with Rotalux message tables and LED fans from the shell.\n\nCommands:\n");
  for (const Command& command : Commands()) {
    std::printf("  %s\n      %s\n", Synopsis(command).c_str(), command.summary);
  }
  std::printf(
      "\nrotalux-cli COMMAND --help shows one command's usage, rotalux-cli --version the "
      "version.\n"
      "\nExit status: 0 on success, 1 when a file, the fan or a download fails,\n"
      "2 on bad arguments.\n"
      "\nThe manual page rotalux-cli(1) tells more; a build tree holds it, uninstalled,\n"
      "as packaging/man/rotalux-cli.1.gz, which man reads given its path.\n");
}

void PrintCommandHelp(const Command& command) {
  std::printf("Usage: rotalux-cli %s\n  %s\n\nExit status: %s.\n", Synopsis(command).c_str(),
              command.summary, command.exits);
}

}  // namespace
}  // namespace rotalux::cli

int main(int argc, char** argv) {
  using namespace rotalux;
  using namespace rotalux::cli;
  // Past a file-size limit a write then fails with EFBIG and is reported,
  // instead of the signal ending the program halfway through a file.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    PrintHelp();
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (IsHelp(name) || name == "help") {
    PrintHelp();
    return kExitOk;
  }
  if (name == "--version") {
    std::printf("rotalux-cli %s\n", ROTALUX_VERSION);
    return kExitOk;
  }
  for (const Command& command : Commands()) {
    if (name != command.name) continue;
    const Arguments args(argv + 2, argv + argc);
    // Only right after the name: further on, "-h" can be a TEXT or a ROW.
    if (!args.empty() && IsHelp(args.front())) {
      PrintCommandHelp(command);
      return kExitOk;
    }
    return command.run(args);
  }
  return UsageError("unknown command '" + rotalux::ShownPath(name) + "' (see rotalux-cli --help)");
}
