/*
 * Turns command-line arguments and config file text into one set of options. Both parsers split
 * their input into a name and a value and pass them to TakeOption, so a value is checked by the
 * same rules wherever it came from. Combine then lays the command line over the file, and Settle
 * checks options against one another and fills in the default addresses. Combine has to come
 * before Settle: once the defaults are in, the listen list is no longer empty and the file's
 * addresses would be ignored.
 */
#include "daemon_options.h"

#include <algorithm>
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

// The message in ReadSimulatedFan spells this limit out as 32, so the two change together.
constexpr std::size_t kLongestFanName = 32;
constexpr char kListenForm[] = "ADDR:PORT, such as 127.0.0.1:8466 or [::1]:8466";
// A config file is a few lines; more than this is not one.
constexpr std::size_t kLongestConfigFile = 64 * 1024;

// The options that take a value, and those a config file may give.
const std::set<std::string, std::less<>> kValued = {
    "--listen",
    "--state-dir",
    "--config",
    "--tls-cert",
    "--tls-key",
    "--trusted-proxy",
    "--public-url",
    "--max-connections",
    "--max-connections-per-address",
    "--simulated-fan",
    "--simulated-fan-record",
};
// Names here are without dashes; ParseConfigFile adds them before it looks in kValued. A name that
// takes a value must therefore stand in both sets, or its value is refused.
const std::set<std::string, std::less<>> kInConfigFile = {
    "listen",     "state-dir",           "tls-cert",
    "tls-key",    "insecure-plain-http", "trusted-proxy",
    "public-url", "max-connections",     "max-connections-per-address",
};

// "127.0.0.1:8466" or "[::1]:8466": the endpoint, or why not.
std::variant<ip::tcp::endpoint, std::string> ReadListen(const std::string& text) {
  // Every way of failing gives this same message, so it is made up front.
  const std::string notAnAddress = "--listen " + Quoted(text) + ": not " + kListenForm;
  // The last colon parts host from port, as an IPv6 host has colons of its own: "[::1]:8466"
  // splits into "[::1]" and "8466", and the brackets then come off.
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
  // Without a comma this is npos: the whole text is then the name, and the loop below does not
  // run.
  const std::size_t comma = written.find(',');
  SimulatedFanOption fan{std::string(written.substr(0, comma)), {}};
  if (!IsFanName(fan.name)) {
    return "--simulated-fan " + Quoted(fan.name) + ": a name is 1 to 32 of a-z, 0-9 and '-'";
  }
  const std::string before = "--simulated-fan " + fan.name + ": ";
  std::set<std::string, std::less<>> given;
  std::size_t start = comma;
  while (start != std::string_view::npos) {
    // For "left,silent-after=3,unplug-at=9" start is 4 and end 19, so the item is the 14
    // characters "silent-after=3". For the last item end is npos; the length is then far too large
    // and substr stops at the end of the text.
    const std::size_t end = written.find(',', start + 1);
    const std::string_view item = written.substr(start + 1, end - start - 1);
    start = end;
    const std::size_t equals = item.find('=');
    const std::string fault(item.substr(0, equals));
    // Laid out as two arguments, name and value, so that the command line's own reader of fan
    // faults can be used. A fault written without '=' gets an empty value.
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
    // Checked after the fault has been taken; the fan is dropped with the error, so the
    // overwritten value never gets out.
    if (!given.insert(fault).second) return before + fault + " is given twice";
  }
  return fan;
}

// "https://host[:port]" with nothing after but a '/': the origin browsers
// send, or why not.
std::optional<std::string> PublicUrlFault(const std::string& url) {
  // The result is the fault, so nullopt means the URL is good.
  const std::string fault =
      "--public-url " + Quoted(url) + ": not an origin such as https://fan.example:8466";
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return fault;
  const std::string name = url.substr(0, scheme);
  if (name != "http" && name != "https") return fault;
  std::string rest = url.substr(scheme + 3);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty() || rest.find_first_of("/?#@ \t\r\n") != std::string::npos) return fault;
  return std::nullopt;
}

// A count of connections into `into`: none, or why not.
std::optional<std::string> ReadCount(const std::string& option, const std::string& value,
                                     std::optional<std::size_t>& into) {
  const std::optional<int> most = ParseNumber(value, 1, kMostConnections);
  if (!most) {
    return option + " " + Quoted(value) + ": not a number from 1 to " +
           std::to_string(kMostConnections);
  }
  // Written only on success; a refused value leaves the option unset.
  into = static_cast<std::size_t>(*most);
  return std::nullopt;
}

// Takes one option, with its value when it has one, into `options`: none, or
// why not.
std::optional<std::string> TakeOption(DaemonOptions& options, const std::string& option,
                                      const std::string& value) {
  // For options that may be given once: a field already holding a value is a fault. Each parser
  // starts from empty options, so the same option in the file and on the command line is no
  // repeat.
  const auto once = [&option](const auto& field) -> std::optional<std::string> {
    if (field) return option + " is given twice";
    return std::nullopt;
  };
  // A plain flag; giving it again changes nothing and is no fault.
  if (option == "--insecure-plain-http") {
    options.insecurePlainHttp = true;
  } else if (option == "--listen") {
    auto endpoint = ReadListen(value);
    if (auto* error = std::get_if<std::string>(&endpoint)) return std::move(*error);
    options.listen.push_back(std::get<ip::tcp::endpoint>(endpoint));
  } else if (option == "--trusted-proxy") {
    boost::system::error_code error;
    const ip::address address = ip::make_address(value, error);
    if (error) return option + " " + Quoted(value) + ": not an address such as 127.0.0.1 or ::1";
    options.trustedProxies.push_back(address);
  } else if (option == "--public-url") {
    if (auto fault = once(options.publicUrl)) return fault;
    if (auto fault = PublicUrlFault(value)) return fault;
    options.publicUrl = value;
  } else if (option == "--simulated-fan") {
    auto fan = ReadSimulatedFan(value);
    if (auto* error = std::get_if<std::string>(&fan)) return std::move(*error);
    // Names must differ among all simulated fans, whatever their faults.
    for (const SimulatedFanOption& other : options.simulatedFans) {
      if (other.name == std::get<SimulatedFanOption>(fan).name) {
        return "--simulated-fan " + other.name + ": the name is given twice";
      }
    }
    options.simulatedFans.push_back(std::move(std::get<SimulatedFanOption>(fan)));
  } else if (option == "--max-connections" || option == "--max-connections-per-address") {
    std::optional<std::size_t>& count =
        option == "--max-connections" ? options.maxConnections : options.maxConnectionsPerAddress;
    if (auto fault = once(count)) return fault;
    if (auto fault = ReadCount(option, value, count)) return fault;
  } else {
    // The last case takes every name not matched before it as the record folder. Callers let
    // through known names only, and a new option needs its own branch here, or its value ends up
    // in recordFolder.
    std::optional<std::string>& path = option == "--state-dir"  ? options.stateDir
                                       : option == "--config"   ? options.configFile
                                       : option == "--tls-cert" ? options.tlsCert
                                       : option == "--tls-key"  ? options.tlsKey
                                                                : options.recordFolder;
    if (auto fault = once(path)) return fault;
    path = value;
  }
  return std::nullopt;
}

// '\r' counts as blank, so a file with CRLF line ends reads the same as one with LF.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

bool DaemonOptions::BeyondLoopback() const {
  for (const auto& endpoint : listen) {
    if (!endpoint.address().is_loopback()) return true;
  }
  return false;
}

bool DaemonOptions::UsesTls() const {
  return tlsCert || (BeyondLoopback() && !insecurePlainHttp);
}

// Reads left to right and stops at the first fault or request for information, so a fault before
// --help wins over it, and anything after --help is not looked at.
ParsedArguments ParseDaemonArguments(const Arguments& args) {
  DaemonOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--help" || option == "-h") return InfoRequest::Help;
    if (option == "--version") return InfoRequest::Version;
    std::string value;
    if (kValued.contains(option)) {
      // An empty value counts as a missing one. The next argument is taken whatever it looks like:
      // in "--listen --help" the value is "--help", which is then refused as an address.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        return UsageFault{option + " needs a value"};
      }
      value = args[++i];
    } else if (option != "--insecure-plain-http") {
      return UsageFault{"unexpected argument " + Quoted(option) + " (see rotaluxd --help)"};
    }
    if (auto fault = TakeOption(options, option, value)) return UsageFault{std::move(*fault)};
  }
  return options;
}

std::variant<DaemonOptions, UsageFault> ParseConfigFile(const std::string& text,
                                                        const std::string& shownPath) {
  if (text.size() > kLongestConfigFile) {
    return UsageFault{shownPath + ": more than " + std::to_string(kLongestConfigFile / 1024) +
                      " KiB: not a config file"};
  }
  DaemonOptions options;
  std::size_t start = 0;
  // The number goes up for skipped lines too, so faults name the line an editor shows.
  for (int number = 1; start < text.size(); ++number) {
    // A last line without a newline ends at the end of the text; start then passes the size and
    // the loop ends.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = Trimmed(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = shownPath + ":" + std::to_string(number) + ": ";
    // Only the first blank parts name from value, so "state-dir /srv/my fans" gives "/srv/my
    // fans". No quotes are taken off, and a '#' further along the line belongs to the value.
    const std::size_t space = line.find_first_of(" \t");
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : Trimmed(line.substr(space));
    if (!kInConfigFile.contains(name)) {
      return UsageFault{where + Quoted(name) + " is not an option a config file takes"};
    }
    const std::string option = "--" + name;
    // Catches both mistakes at once: an option that needs a value and has none, and a flag that
    // has one.
    if (kValued.contains(option) == value.empty()) {
      return UsageFault{where + name + (value.empty() ? " needs a value" : " takes no value")};
    }
    if (auto fault = TakeOption(options, option, value)) return UsageFault{where + *fault};
  }
  return options;
}

// Fields a config file cannot set, such as the simulated fans, come from the command line alone.
DaemonOptions Combine(DaemonOptions fromFile, DaemonOptions fromCommandLine) {
  DaemonOptions options = std::move(fromCommandLine);
  const auto fill = [](auto& field, auto& fallback) {
    if (!field) field = std::move(fallback);
  };
  const auto fillList = [](auto& list, auto& fallback) {
    if (list.empty()) list = std::move(fallback);
  };
  fillList(options.listen, fromFile.listen);
  fill(options.stateDir, fromFile.stateDir);
  fill(options.tlsCert, fromFile.tlsCert);
  fill(options.tlsKey, fromFile.tlsKey);
  // Either side can turn this on and neither can turn it off: with the flag in the file, a
  // --tls-cert on the command line makes Settle refuse the two together.
  options.insecurePlainHttp = options.insecurePlainHttp || fromFile.insecurePlainHttp;
  fillList(options.trustedProxies, fromFile.trustedProxies);
  fill(options.publicUrl, fromFile.publicUrl);
  fill(options.maxConnections, fromFile.maxConnections);
  fill(options.maxConnectionsPerAddress, fromFile.maxConnectionsPerAddress);
  return options;
}

// Expects the combined options: a certificate in the file and its key on the command line make a
// valid pair, which neither source would be alone.
std::variant<DaemonOptions, UsageFault> Settle(DaemonOptions options) {
  if (options.recordFolder && options.simulatedFans.empty()) {
    return UsageFault{"--simulated-fan-record needs a --simulated-fan to record"};
  }
  if (options.tlsCert.has_value() != options.tlsKey.has_value()) {
    return UsageFault{options.tlsCert ? "--tls-cert needs --tls-key, the certificate's key"
                                      : "--tls-key needs --tls-cert, the key's certificate"};
  }
  if (options.tlsCert && options.insecurePlainHttp) {
    return UsageFault{"--insecure-plain-http and --tls-cert ask for both plain HTTP and TLS"};
  }
  if (options.listen.empty()) {
    options.listen = {{ip::address_v4::loopback(), kDefaultPort},
                      {ip::address_v6::loopback(), kDefaultPort}};
  }
  return options;
}

std::string Quoted(std::string_view text) {
  // Appended: GCC 12 warns falsely of "'" + string with optimisation.
  std::string quoted(1, '\'');
  quoted += ShownPath(text);
  return quoted += '\'';
}

// The brackets keep the port apart from an IPv6 address's own colons, so ReadListen can read the
// text back.
std::string EndpointText(const boost::asio::ip::tcp::endpoint& endpoint) {
  const std::string address = endpoint.address().to_string();
  const std::string port = std::to_string(endpoint.port());
  return endpoint.address().is_v6() ? "[" + address + "]:" + port : address + ":" + port;
}

}  // namespace rotalux::daemon
