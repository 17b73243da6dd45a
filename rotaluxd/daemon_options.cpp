#include "daemon_options.h"

#include <boost/asio/ip/address.hpp>
#include <boost/system/error_code.hpp>
#include <cstddef>
#include <set>
#include <string_view>
#include <utility>

#include "command_line/fan_fault_options.h"
#include "command_line/numbers.h"
#include "files/shown_path.h"

namespace rotalux::daemon {

namespace {

namespace ip = boost::asio::ip;

constexpr std::size_t kLongestFanName = 32;
constexpr char kListenForm[] = "ADDR:PORT, such as 127.0.0.1:8466 or [::1]:8466";

std::string Quoted(std::string_view text) {
  // Appended: GCC 12 warns falsely of "'" + string with optimisation.
  std::string quoted(1, '\'');
  quoted += ShownPath(text);
  return quoted += '\'';
}

// "127.0.0.1:8466" or "[::1]:8466": the endpoint, or why not.
std::variant<ip::tcp::endpoint, std::string> ReadListen(const std::string& text) {
  const std::string notAnAddress = "--listen " + Quoted(text) + ": not " + kListenForm;
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return notAnAddress;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    if (host.find(':') == std::string::npos) return notAnAddress;
  } else if (host.find(':') != std::string::npos) {
    return notAnAddress;
  }
  boost::system::error_code error;
  const ip::address address = ip::make_address(host, error);
  const std::optional<int> port = ParseNumber(std::string_view(text).substr(colon + 1), 0, 65535);
  if (error || !port) return notAnAddress;
  if (!address.is_loopback()) {
    return "--listen " + Quoted(text) + ": the service listens on loopback only (127.0.0.0/8, ::1)";
  }
  return ip::tcp::endpoint(address, static_cast<unsigned short>(*port));
}

bool IsFanName(std::string_view name) {
  if (name.empty() || name.size() > kLongestFanName) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// "NAME[,FAULT=N]...": the fan, or why not. A fault is one of the fan-fault
// options without its dashes.
std::variant<SimulatedFanOption, std::string> ReadSimulatedFan(const std::string& text) {
  const std::string_view written = text;
  const std::size_t comma = written.find(',');
  SimulatedFanOption fan{std::string(written.substr(0, comma)), {}};
  if (!IsFanName(fan.name)) {
    return "--simulated-fan " + Quoted(fan.name) + ": a name is 1 to 32 of a-z, 0-9 and '-'";
  }
  const std::string before = "--simulated-fan " + fan.name + ": ";
  std::set<std::string, std::less<>> given;
  std::size_t start = comma;
  while (start != std::string_view::npos) {
    const std::size_t end = written.find(',', start + 1);
    const std::string_view item = written.substr(start + 1, end - start - 1);
    start = end;
    const std::size_t equals = item.find('=');
    const std::string fault(item.substr(0, equals));
    const Arguments asOption{"--" + fault, equals == std::string_view::npos
                                               ? std::string()
                                               : std::string(item.substr(equals + 1))};
    std::size_t i = 0;
    std::string error;
    switch (TakeFanFaultOption(asOption, i, fan.faults, error)) {
      case FaultOption::NotOne:
        return before + Quoted(item) +
               " is not a fault (silent-after=N, wrong-echo-at=N, unplug-at=N)";
      case FaultOption::Bad:
        return before + error;
      case FaultOption::Taken:
        break;
    }
    if (!given.insert(fault).second) return before + fault + " is given twice";
  }
  return fan;
}

}  // namespace

ParsedArguments ParseDaemonArguments(const Arguments& args) {
  DaemonOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--help" || option == "-h") return InfoRequest::Help;
    if (option == "--version") return InfoRequest::Version;
    const bool takesValue = option == "--listen" || option == "--state-dir" ||
                            option == "--max-connections" || option == "--simulated-fan" ||
                            option == "--simulated-fan-record";
    if (!takesValue) {
      return UsageFault{"unexpected argument " + Quoted(option) + " (see rotaluxd --help)"};
    }
    if (i + 1 == args.size() || args[i + 1].empty()) {
      return UsageFault{option + " needs a value"};
    }
    const std::string& value = args[++i];
    if (option == "--listen") {
      auto endpoint = ReadListen(value);
      if (auto* error = std::get_if<std::string>(&endpoint)) return UsageFault{std::move(*error)};
      options.listen.push_back(std::get<ip::tcp::endpoint>(endpoint));
    } else if (option == "--simulated-fan") {
      auto fan = ReadSimulatedFan(value);
      if (auto* error = std::get_if<std::string>(&fan)) return UsageFault{std::move(*error)};
      for (const SimulatedFanOption& other : options.simulatedFans) {
        if (other.name == std::get<SimulatedFanOption>(fan).name) {
          return UsageFault{"--simulated-fan " + other.name + ": the name is given twice"};
        }
      }
      options.simulatedFans.push_back(std::move(std::get<SimulatedFanOption>(fan)));
    } else if (option == "--max-connections") {
      if (options.maxConnections) return UsageFault{option + " is given twice"};
      const std::optional<int> most = ParseNumber(value, 1, kMostConnections);
      if (!most) {
        return UsageFault{option + " " + Quoted(value) + ": not a number from 1 to " +
                          std::to_string(kMostConnections)};
      }
      options.maxConnections = static_cast<std::size_t>(*most);
    } else {
      std::optional<std::string>& folder =
          option == "--state-dir" ? options.stateDir : options.recordFolder;
      if (folder) return UsageFault{option + " is given twice"};
      folder = value;
    }
  }
  if (options.recordFolder && options.simulatedFans.empty()) {
    return UsageFault{"--simulated-fan-record needs a --simulated-fan to record"};
  }
  if (options.listen.empty()) {
    options.listen = {{ip::address_v4::loopback(), kDefaultPort},
                      {ip::address_v6::loopback(), kDefaultPort}};
  }
  return options;
}

std::string EndpointText(const boost::asio::ip::tcp::endpoint& endpoint) {
  const std::string address = endpoint.address().to_string();
  const std::string port = std::to_string(endpoint.port());
  return endpoint.address().is_v6() ? "[" + address + "]:" + port : address + ":" + port;
}

}  // namespace rotalux::daemon
