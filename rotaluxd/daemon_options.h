#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

// What rotaluxd is to do, from its arguments.
struct DaemonOptions {
  // Loopback only; a port 0 is one the system picks.
  std::vector<boost::asio::ip::tcp::endpoint> listen;
  std::optional<std::string> stateDir;
  std::vector<SimulatedFanOption> simulatedFans;
  std::optional<std::string> recordFolder;
  // Connections open at once; none: the socket layer's default.
  std::optional<std::size_t> maxConnections;
};

enum class InfoRequest { Help, Version };

// Arguments that do not make sense: why, as one line.
struct UsageFault {
  std::string message;
};

using ParsedArguments = std::variant<DaemonOptions, InfoRequest, UsageFault>;

// rotaluxd [--listen ADDR:PORT]... [--state-dir DIR] [--max-connections N]
// [--simulated-fan NAME[,FAULT=N]...]... [--simulated-fan-record DIR]
ParsedArguments ParseDaemonArguments(const Arguments& args);

// An address as --listen takes it and the start line shows it:
// "127.0.0.1:8466", "[::1]:8466".
std::string EndpointText(const boost::asio::ip::tcp::endpoint& endpoint);

}  // namespace rotalux::daemon
