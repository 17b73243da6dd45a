// rotaluxd: the service. Its one thread runs one Asio io_context, which
// carries the HTTP API, the fans' 5 ms timers, hot-plug, the events and the
// signals that end it. Its commands (token, pair, status) change and show a
// state folder beside a service running on it.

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

#include "admin_command.h"
#include "admin_run.h"
#include "command_line/exit_status.h"
#include "command_line/fan_fault_options.h"
#include "command_line/offscreen_gui.h"
#include "config_file.h"
#include "daemon_options.h"
#include "daemon_service.h"
#include "files/shown_path.h"
#include "http_server/http_server_settings.h"
#include "page_folder.h"
#include "server_certificate.h"
#include "service_fans.h"
#include "service_lock.h"
#include "start_line.h"
#include "state_dir.h"

namespace rotalux::daemon {
namespace {

constexpr char kProgram[] = "rotaluxd";

// Writes one line to stderr and hands back the status, so a caller can end with `return
// Failure(...)`, even in a function that returns a variant with an int in it.
int Failure(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kExitFailure;
}

// As Failure, but with the status for bad arguments, 2 in the help's list.
int Usage(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kExitUsage;
}

// The arguments after the text fill its conversions strictly in order, from the two ports to the
// fault options at the end. Whoever moves a paragraph that holds a conversion must move its
// argument too, and keep its type: %zu for the limits from HttpServerSettings, %d for
// kMostConnections.
void PrintHelp() {
  std::printf(
      "Usage: rotaluxd [OPTION]...\n"
      "       rotaluxd token create --name NAME --scope SCOPE [--state-dir DIR]\n"
      "       rotaluxd token list [--state-dir DIR]\n"
      "       rotaluxd token revoke NAME [--state-dir DIR]\n"
      "       rotaluxd pair --scope SCOPE [--state-dir DIR]\n"
      "       rotaluxd status [--state-dir DIR] [--config FILE]\n"
      "Serves Rotalux's HTTP API and downloads tables to LED fans. Every request but\n"
      "GET /healthz and POST /api/v1/pair needs a token, whose SCOPE is read (look,\n"
      "preview), content (also send to fans and store tables) or admin (also manage\n"
      "tokens and pairing). The commands also take --config FILE.\n\n"
      "  --listen ADDR:PORT   listen there (port 0: any free one) instead of\n"
      "                       127.0.0.1:%u and [::1]:%u; beyond loopback, with TLS\n"
      "  --tls-cert FILE      with --tls-key FILE: speak TLS with this certificate and\n"
      "                       its key (PEM); without them an address beyond loopback\n"
      "                       gets a self-signed certificate made in the state folder\n"
      "  --insecure-plain-http\n"
      "                       plain HTTP beyond loopback instead, warned at every start\n"
      "  --trusted-proxy ADDR the reverse proxy at ADDR names clients in\n"
      "                       X-Forwarded-For; no one else's header is believed\n"
      "  --public-url URL     the origin browsers reach the service at through a proxy,\n"
      "                       such as https://fan.example:8466\n"
      "  --config FILE        read options from FILE instead of %s\n"
      "                       (one a line, without the dashes: listen 192.0.2.7:8466)\n"
      "  --state-dir DIR      keep the state in DIR; else $STATE_DIRECTORY, else\n"
      "                       %s for the user %s (and root), else\n"
      "                       ~/.local/state/rotalux\n"
      "  --max-connections N  hold at most N connections open at once, 1 to %d,\n"
      "                       instead of %zu; each takes a file descriptor\n"
      "  --max-connections-per-address N\n"
      "                       and at most N from one address, instead of %zu\n"
      "  --simulated-fan NAME[,FAULT=N]...\n"
      "                       a fan made of software instead of the real fans; NAME is\n"
      "                       1 to 32 of a-z, 0-9 and '-', and each FAULT=K one below\n"
      "  --simulated-fan-record DIR\n"
      "                       after each download to a simulated fan, append what it\n"
      "                       accepted to DIR/NAME.bin and a line to DIR/NAME.log\n"
      "\nA simulated fan's faults, each written without its dashes (silent-after=3):\n"
      "%s"
      "\n`token create` prints the new token and `pair` a one-time code (valid 10\n"
      "minutes, for POST /api/v1/pair) alone on stdout, this once; both take effect\n"
      "at once in a service running on the folder, as does `token revoke`.\n"
      "\nrotaluxd --version shows the version. SIGINT and SIGTERM end the service.\n"
      "\nExit status: 0 when ended by a signal or a command done, 1 when the state\n"
      "folder, an address, a certificate or a command fails, 2 on bad arguments.\n",
      kDefaultPort, kDefaultPort, kDefaultConfigFile, kSystemStateDir, kSystemUser,
      kMostConnections, HttpServerSettings::kMaxConnections,
      HttpServerSettings::kMaxConnectionsPerAddress, kFanFaultOptionsHelp);
}

// Tells an unset variable (none) from one set to nothing (an empty string); ResolveStateDir passes
// over both alike.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be looked
// up, for whatever reason, counts as none.
bool IsFolder(const std::string& path) {
  struct stat status = {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The state folder from the option, the environment and the user, made if
// missing; or the exit status of the line that said why there is none.
std::variant<std::string, int> StateDirOf(const std::optional<std::string>& option) {
  // ResolveStateDir takes the first that applies: the option, $STATE_DIRECTORY up to its first
  // colon, the system folder, then the home folder. Whether the system folder exists matters only
  // for root, who without it falls back to the home folder.
  StateDirSources sources{option, Environment("STATE_DIRECTORY"), "", Environment("HOME"),
                          IsFolder(kSystemStateDir)};
  // The effective user counts, not the one who started the program. getpwuid answers in storage it
  // may reuse, so both fields are copied at once. A user without an entry keeps the empty name and
  // whatever $HOME says.
  if (const passwd* user = ::getpwuid(::geteuid())) {
    sources.userName = user->pw_name;
    if (!sources.home || sources.home->empty()) sources.home = user->pw_dir;
  }
  const std::optional<std::string> stateDir = ResolveStateDir(sources);
  if (!stateDir) return Failure("no state folder: HOME is not set (give --state-dir)");
  if (std::optional<std::string> fault = MakeStateDir(*stateDir)) return Failure(*fault);
  return *stateDir;
}

// The command line's options over the config file's, made whole; or the exit
// status of the line that said why not.
std::variant<DaemonOptions, int> SettledOptions(DaemonOptions fromCommandLine) {
  std::variant<DaemonOptions, ConfigFault> fromFile = LoadConfigFile(fromCommandLine.configFile);
  if (const auto* fault = std::get_if<ConfigFault>(&fromFile)) {
    // A file that cannot be read ends with status 1, as a failing state folder does; any other
    // fault in it is a usage error, status 2, like a mistake on the command line.
    return fault->unreadable ? Failure(fault->message) : Usage(fault->message);
  }
  // Settle sees the two sources combined, not each alone, so it can judge options split between
  // them, one in the file and its partner on the command line.
  std::variant<DaemonOptions, UsageFault> settled =
      Settle(Combine(std::get<DaemonOptions>(std::move(fromFile)), std::move(fromCommandLine)));
  if (const auto* fault = std::get_if<UsageFault>(&settled)) return Usage(fault->message);
  return std::get<DaemonOptions>(std::move(settled));
}

// The order of the locals matters: they are destroyed in reverse, so the service goes before the
// page, the fans and the io_context it was given, and the folder's lock goes after all of them.
int Serve(const DaemonOptions& options) {
  const std::variant<std::string, int> stateDir = StateDirOf(options.stateDir);
  if (const int* status = std::get_if<int>(&stateDir)) return *status;
  const std::string& state = std::get<std::string>(stateDir);
  if (options.recordFolder && !IsFolder(*options.recordFolder)) {
    return Failure("--simulated-fan-record " + ShownPath(*options.recordFolder) + ": not a folder");
  }
  // Taken before the certificate is loaded, since loading may make one: two starts on the same
  // folder cannot both write it. The variant holds the lock until Serve returns.
  std::variant<ServiceLock, std::string> lock = ServiceLock::Take(state);
  if (const auto* fault = std::get_if<std::string>(&lock)) return Failure(*fault);

  std::optional<ServerCertificate> certificate;
  if (options.UsesTls()) {
    std::variant<ServerCertificate, std::string> made = LoadServerCertificate(options, state);
    if (const auto* fault = std::get_if<std::string>(&made)) return Failure(*fault);
    certificate.emplace(std::get<ServerCertificate>(std::move(made)));
  }

  const OffscreenGui gui(kProgram);
  boost::asio::io_context io;
  ServiceFans fans(io, options);
  // A page that cannot be read does not stop the start: the service then gets a null pointer for
  // it, and the warning waits until after the start line.
  const std::variant<PageFiles, std::string> page = PageFiles::Read(PageFolder());
  DaemonService service(io, fans, state, options, certificate ? certificate->context : nullptr,
                        std::get_if<PageFiles>(&page));
  // Only a certificate made by this very start is removed again; RemoveMadeCertificate leaves an
  // older one or a given one alone.
  if (const std::optional<ListenFault> fault = service.Start(options.listen)) {
    if (certificate) RemoveMadeCertificate(*certificate);
    return Failure("cannot listen on " + fault->address + ": " + fault->reason);
  }
  boost::asio::signal_set endings(io, SIGINT, SIGTERM);
  // Asio runs this handler from io.run() as an ordinary one, not inside the signal itself, so it
  // may call into the service. io.stop() makes run() return although timers or connections are
  // still pending.
  endings.async_wait([&io, &service](const boost::system::error_code&, int) {
    service.Stop();
    io.stop();
  });

  const std::string scheme = certificate ? "https" : "http";
  const std::string started = StartLine(service.LocalEndpoints(), scheme, ShownPath(state));
  std::fprintf(stderr, "%s: %s\n", kProgram, started.c_str());
  if (certificate) {
    std::fprintf(stderr, "%s: %s\n", kProgram, CertificateLine(*certificate).c_str());
  } else if (options.BeyondLoopback()) {
    std::fprintf(stderr,
                 "%s: warning: plain HTTP beyond loopback (--insecure-plain-http): tokens and "
                 "tables cross the network readable by anyone on it\n",
                 kProgram);
  }
  if (const auto* fault = std::get_if<std::string>(&page)) {
    std::fprintf(stderr, "%s: warning: no web page at / (%s)\n", kProgram, fault->c_str());
  }
  // The pending wait for signals is work of its own, so run() does not run dry when no client or
  // fan is about; it returns after io.stop().
  io.run();
  return kExitOk;
}

// Only the folder and the config file come from the command; the other options come from that
// file, so a command and a service that read the same file agree on a state folder named there. It
// takes no ServiceLock and so can work while a service holds it.
int RunCommand(const AdminCommand& command) {
  DaemonOptions fromCommandLine;
  fromCommandLine.stateDir = command.stateDir;
  fromCommandLine.configFile = command.configFile;
  std::variant<DaemonOptions, int> options = SettledOptions(std::move(fromCommandLine));
  if (const int* status = std::get_if<int>(&options)) return *status;
  const DaemonOptions& settled = std::get<DaemonOptions>(options);
  const std::variant<std::string, int> stateDir = StateDirOf(settled.stateDir);
  if (const int* status = std::get_if<int>(&stateDir)) return *status;
  return RunAdminCommand(command, settled, std::get<std::string>(stateDir));
}

}  // namespace
}  // namespace rotalux::daemon

// Admin commands are tried first; no value from ParseAdminCommand means the arguments are the
// service's own and go to ParseDaemonArguments. Both ways pass through SettledOptions, so the
// config file counts for commands and service alike.
int main(int argc, char** argv) {
  using namespace rotalux;
  using namespace rotalux::daemon;
  const Arguments args(argv + 1, argv + argc);
  if (auto command = ParseAdminCommand(args)) {
    if (std::holds_alternative<InfoRequest>(*command)) {
      PrintHelp();
      return kExitOk;
    }
    if (const auto* fault = std::get_if<UsageFault>(&*command)) return Usage(fault->message);
    return RunCommand(std::get<AdminCommand>(*command));
  }
  const ParsedArguments parsed = ParseDaemonArguments(args);
  if (const auto* info = std::get_if<InfoRequest>(&parsed)) {
    if (*info == InfoRequest::Help) {
      PrintHelp();
    } else {
      std::printf("rotaluxd %s\n", ROTALUX_VERSION);
    }
    return kExitOk;
  }
  if (const auto* fault = std::get_if<UsageFault>(&parsed)) return Usage(fault->message);
  std::variant<DaemonOptions, int> options = SettledOptions(std::get<DaemonOptions>(parsed));
  if (const int* status = std::get_if<int>(&options)) return *status;
  return Serve(std::get<DaemonOptions>(options));
}
