#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line/argument_list.h"
#include "fan/fan_answer.h"

namespace rotalux::daemon {

// The port the service listens on unless told otherwise, on 127.0.0.1 and ::1.
inline constexpr std::uint16_t kDefaultPort = 8466;

// The most connections --max-connections lets the service hold open at once;
// each takes one of the process's file descriptors.
inline constexpr int kMostConnections = 65536;

// A fan made of software in the service, as `--simulated-fan` names it.
struct SimulatedFanOption {
  std::string name;
  FanFaults faults;
};

// What rotaluxd is to serve, from its config file and its arguments.
struct DaemonOptions {
  // A port 0 is one the system picks.
  std::vector<boost::asio::ip::tcp::endpoint> listen;
  std::optional<std::string> stateDir;
  std::optional<std::string> configFile;
  std::optional<std::string> tlsCert;
  std::optional<std::string> tlsKey;
  // Plain HTTP on addresses beyond loopback, said at every start.
  bool insecurePlainHttp = false;
  // The reverse proxies whose X-Forwarded-For names the client.
  std::vector<boost::asio::ip::address> trustedProxies;
  // The origin browsers reach the service at through a proxy, "https://host[:port]".
  std::optional<std::string> publicUrl;
  std::vector<SimulatedFanOption> simulatedFans;
  std::optional<std::string> recordFolder;
  // Connections open at once, in all and from one address; none: the socket
  // layer's defaults.
  std::optional<std::size_t> maxConnections;
  std::optional<std::size_t> maxConnectionsPerAddress;

  // Whether an address is beyond loopback.
  bool BeyondLoopback() const;
  // Whether the service speaks TLS: given a certificate, or beyond loopback
  // without --insecure-plain-http (then with a certificate of its own).
  bool UsesTls() const;
};

enum class InfoRequest { Help, Version };

// Arguments that do not make sense: why, as one line.
struct UsageFault {
  std::string message;
};

using ParsedArguments = std::variant<DaemonOptions, InfoRequest, UsageFault>;

// rotaluxd [OPTION]...: the options as given, nothing filled in or checked
// against one another yet.
ParsedArguments ParseDaemonArguments(const Arguments& args);

// The config file's text: one option a line, its name without the dashes
// and then its value ("listen 192.0.2.7:8466"); blank lines and lines that
// start with '#' say nothing. Faults name `shownPath` and the line.
std::variant<DaemonOptions, UsageFault> ParseConfigFile(const std::string& text,
                                                        const std::string& shownPath);

// The command line's options over the config file's: an option the command
// line gives replaces the file's, a repeatable one all of them.
DaemonOptions Combine(DaemonOptions fromFile, DaemonOptions fromCommandLine);

// The options made whole (the default addresses) and checked against one
// another, such as an address beyond loopback without TLS.
std::variant<DaemonOptions, UsageFault> Settle(DaemonOptions options);

// An argument as a line names it: in single quotes, its bytes as shown.
std::string Quoted(std::string_view text);

// An address as --listen takes it and the start line shows it:
// "127.0.0.1:8466", "[::1]:8466".
std::string EndpointText(const boost::asio::ip::tcp::endpoint& endpoint);

}  // namespace rotalux::daemon
