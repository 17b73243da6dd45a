// rotaluxd: the service. Its one thread runs one Asio io_context, which
// carries the HTTP API, the fans' 5 ms timers, hot-plug, the events and the
// signals that end it.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "command_line/exit_status.h"
#include "command_line/fan_fault_options.h"
#include "command_line/offscreen_gui.h"
#include "daemon_options.h"
#include "daemon_service.h"
#include "files/shown_path.h"
#include "http_server/http_server_settings.h"
#include "service_fans.h"
#include "start_line.h"
#include "state_dir.h"

namespace rotalux::daemon {
namespace {

constexpr char kProgram[] = "rotaluxd";

int Failure(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kExitFailure;
}

void PrintHelp() {
  std::printf(
      "Usage: rotaluxd [--listen ADDR:PORT]... [--state-dir DIR] [--max-connections N]\n"
      "                [--simulated-fan NAME[,FAULT=N]...]... [--simulated-fan-record DIR]\n"
      "Serves Rotalux's HTTP API on loopback and downloads tables to LED fans.\n\n"
      "  --listen ADDR:PORT   listen there (127.0.0.0/8 or [::1]; port 0: any free one)\n"
      "                       instead of 127.0.0.1:%u and [::1]:%u\n"
      "  --state-dir DIR      keep the state in DIR; else $STATE_DIRECTORY, else\n"
      "                       %s for the user %s, else ~/.local/state/rotalux\n"
      "  --max-connections N  hold at most N connections open at once, 1 to %d,\n"
      "                       instead of %zu; each takes a file descriptor\n"
      "  --simulated-fan NAME[,FAULT=N]...\n"
      "                       a fan made of software instead of the real fans; NAME is\n"
      "                       1 to 32 of a-z, 0-9 and '-', and each FAULT=K one below\n"
      "  --simulated-fan-record DIR\n"
      "                       after each download to a simulated fan, append what it\n"
      "                       accepted to DIR/NAME.bin and a line to DIR/NAME.log\n"
      "\nA simulated fan's faults, each written without its dashes (silent-after=3):\n"
      "%s"
      "\nrotaluxd --version shows the version. SIGINT and SIGTERM end it.\n"
      "\nExit status: 0 when ended by a signal, 1 when the state folder or an address\n"
      "fails, 2 on bad arguments.\n",
      kDefaultPort, kDefaultPort, kSystemStateDir, kSystemUser, kMostConnections,
      HttpServerSettings::kMaxConnections, kFanFaultOptionsHelp);
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The sources of the state folder: the option, the environment and the user.
StateDirSources StateSources(const DaemonOptions& options) {
  StateDirSources sources{options.stateDir, Environment("STATE_DIRECTORY"), "",
                          Environment("HOME")};
  if (const passwd* user = ::getpwuid(::geteuid())) {
    sources.userName = user->pw_name;
    if (!sources.home || sources.home->empty()) sources.home = user->pw_dir;
  }
  return sources;
}

bool IsFolder(const std::string& path) {
  struct stat status = {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int Run(const DaemonOptions& options) {
  const std::optional<std::string> stateDir = ResolveStateDir(StateSources(options));
  if (!stateDir) return Failure("no state folder: HOME is not set (give --state-dir)");
  if (const std::optional<std::string> fault = MakeStateDir(*stateDir)) return Failure(*fault);
  if (options.recordFolder && !IsFolder(*options.recordFolder)) {
    return Failure("--simulated-fan-record " + ShownPath(*options.recordFolder) + ": not a folder");
  }

  const OffscreenGui gui(kProgram);
  boost::asio::io_context io;
  ServiceFans fans(io, options);
  DaemonService service(io, fans, *stateDir, options.maxConnections);
  if (const std::optional<ListenFault> fault = service.Start(options.listen)) {
    return Failure("cannot listen on " + fault->address + ": " + fault->reason);
  }
  boost::asio::signal_set endings(io, SIGINT, SIGTERM);
  endings.async_wait([&io, &service](const boost::system::error_code&, int) {
    service.Stop();
    io.stop();
  });

  const std::string started = StartLine(service.LocalEndpoints(), ShownPath(*stateDir));
  std::fprintf(stderr, "%s: %s\n", kProgram, started.c_str());
  io.run();
  return kExitOk;
}

}  // namespace
}  // namespace rotalux::daemon

int main(int argc, char** argv) {
  using namespace rotalux;
  using namespace rotalux::daemon;
  const ParsedArguments parsed = ParseDaemonArguments(Arguments(argv + 1, argv + argc));
  if (const auto* info = std::get_if<InfoRequest>(&parsed)) {
    if (*info == InfoRequest::Help) {
      PrintHelp();
    } else {
      std::printf("rotaluxd %s\n", ROTALUX_VERSION);
    }
    return kExitOk;
  }
  if (const auto* fault = std::get_if<UsageFault>(&parsed)) {
    std::fprintf(stderr, "rotaluxd: %s\n", fault->message.c_str());
    return kExitUsage;
  }
  return Run(std::get<DaemonOptions>(parsed));
}
