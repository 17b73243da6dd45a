/*
 * Checks how command line arguments and config file text become DaemonOptions or a refusal. Input
 * goes through ParseDaemonArguments or ParseConfigFile and then through Settle, which comes last
 * because defaults and conflicts depend on the complete set of options. Where both sources are
 * used, Combine has to run between the two steps. Summary flattens the outcome into one string, so
 * that plain tables of input and expected line cover successes, help requests and errors alike.
 */
#include "daemon_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rotalux::daemon {
namespace {

// Declared ahead because the overload below calls it. Without this line that call would convert
// the DaemonOptions back to ParsedArguments and the function would call itself without end.
std::string Summary(const DaemonOptions& options);

// What the arguments came to once settled, as one line a test can compare.
std::string Summary(const ParsedArguments& parsed) {
  // A request for help or the version is answered before Settle runs, so other options given along
  // with it do not matter.
  if (const auto* info = std::get_if<InfoRequest>(&parsed)) {
    return *info == InfoRequest::Help ? "help" : "version";
  }
  // A fault found while reading and one found by Settle get the same prefix, so a table can expect
  // either without saying which step refused.
  if (const auto* fault = std::get_if<UsageFault>(&parsed)) return "error: " + fault->message;
  // The other two outcomes have returned by now, so std::get finds the options; on either of them
  // it would throw. Settle fills in the listen addresses when none were given and checks the
  // options that depend on each other.
  std::variant<DaemonOptions, UsageFault> settled = Settle(std::get<DaemonOptions>(parsed));
  if (const auto* fault = std::get_if<UsageFault>(&settled)) return "error: " + fault->message;
  return Summary(std::get<DaemonOptions>(settled));
}

// Apart from the listen addresses, a part is written only when its option is set, and in a fixed
// order whatever the order of the arguments. An option set by mistake therefore lengthens the line
// and fails the comparison.
std::string Summary(const DaemonOptions& options) {
  std::string summary = "listen";
  for (const auto& endpoint : options.listen) summary += " " + EndpointText(endpoint);
  if (options.stateDir) summary += "; state " + *options.stateDir;
  for (const SimulatedFanOption& fan : options.simulatedFans) {
    summary += "; fan " + fan.name;
    // The faults are optionals: these conditions ask whether one was given, not whether its number
    // is nonzero.
    if (fan.faults.silentAfter)
      summary += " silent-after=" + std::to_string(*fan.faults.silentAfter);
    if (fan.faults.wrongAnswer) {
      summary += " wrong-echo-at=" + std::to_string(fan.faults.wrongAnswer->report);
    }
    if (fan.faults.unplugAt) summary += " unplug-at=" + std::to_string(*fan.faults.unplugAt);
  }
  if (options.recordFolder) summary += "; record " + *options.recordFolder;
  if (options.maxConnections) summary += "; at most " + std::to_string(*options.maxConnections);
  if (options.maxConnectionsPerAddress) {
    summary += "; per address " + std::to_string(*options.maxConnectionsPerAddress);
  }
  // value_or covers a certificate without a key. Settle refuses that combination, so a settled set
  // shows both paths.
  if (options.tlsCert) summary += "; tls " + *options.tlsCert + " " + options.tlsKey.value_or("");
  // TLS without a certificate path means a certificate of the service's own, as for an address
  // beyond loopback with no further options.
  if (options.UsesTls() && !options.tlsCert) summary += "; tls self-signed";
  // The insecure flag leaves no trace in the line while the addresses are loopback ones, so its
  // case with no --listen expects just the default addresses.
  if (options.BeyondLoopback() && !options.UsesTls()) summary += "; plain beyond loopback";
  for (const auto& proxy : options.trustedProxies) summary += "; proxy " + proxy.to_string();
  if (options.publicUrl) summary += "; public " + *options.publicUrl;
  if (options.configFile) summary += "; config " + *options.configFile;
  return summary;
}

// One row of either argument table. In the table of refusals, expected leaves out the leading
// "error: ", which that test adds.
struct OptionsCase {
  Arguments args;
  std::string expected;
};

TEST(DaemonOptionsTest, ArgumentListsAndWhatTheyComeTo) {
  // Many rows sit on the edge of what is accepted: ports 0 and 65535, a name of 32 characters, 1
  // and 65536 connections. A single --listen replaces both default addresses instead of adding to
  // them. Another address of the 127 block still counts as loopback, so TLS is not turned on,
  // while the IPv4-mapped IPv6 form of the loopback address counts as beyond it and gets the
  // self-signed certificate.
  const std::vector<OptionsCase> cases = {
      {{}, "listen 127.0.0.1:8466 [::1]:8466"},
      {{"--help"}, "help"},
      {{"--listen", "127.0.0.1:1", "-h"}, "help"},
      {{"--version"}, "version"},
      {{"--listen", "127.0.0.1:0"}, "listen 127.0.0.1:0"},
      {{"--listen", "127.8.9.10:65535", "--listen", "[::1]:80"},
       "listen 127.8.9.10:65535 [::1]:80"},
      {{"--state-dir", "/tmp/s", "--simulated-fan", "fan-1", "--simulated-fan",
        "b,silent-after=3,unplug-at=9", "--simulated-fan", "c,wrong-echo-at=1",
        "--simulated-fan-record", "rec"},
       "listen 127.0.0.1:8466 [::1]:8466; state /tmp/s; fan fan-1; fan b silent-after=3 "
       "unplug-at=9; fan c wrong-echo-at=1; record rec"},
      {{"--simulated-fan", std::string(32, 'z')},
       "listen 127.0.0.1:8466 [::1]:8466; fan " + std::string(32, 'z')},
      {{"--max-connections", "1", "--listen", "[::1]:0"}, "listen [::1]:0; at most 1"},
      {{"--max-connections", "65536"}, "listen 127.0.0.1:8466 [::1]:8466; at most 65536"},
      {{"--max-connections-per-address", "8", "--listen", "[::1]:0"},
       "listen [::1]:0; per address 8"},
      // Beyond loopback the service speaks TLS, with a certificate of its own
      // unless given one, or plain HTTP only when told to (the addresses are from
      // the documentation's ranges: nothing is bound here).
      {{"--listen", "192.0.2.1:8466"}, "listen 192.0.2.1:8466; tls self-signed"},
      {{"--listen", "0.0.0.0:8466", "--listen", "[::]:8466"},
       "listen 0.0.0.0:8466 [::]:8466; tls self-signed"},
      {{"--listen", "[::ffff:127.0.0.1]:80"}, "listen [::ffff:127.0.0.1]:80; tls self-signed"},
      {{"--listen", "192.0.2.1:8466", "--insecure-plain-http"},
       "listen 192.0.2.1:8466; plain beyond loopback"},
      {{"--insecure-plain-http"}, "listen 127.0.0.1:8466 [::1]:8466"},
      {{"--tls-cert", "c.pem", "--tls-key", "k.pem"},
       "listen 127.0.0.1:8466 [::1]:8466; tls c.pem k.pem"},
      {{"--trusted-proxy", "127.0.0.1", "--trusted-proxy", "::1", "--trusted-proxy", "192.0.2.9"},
       "listen 127.0.0.1:8466 [::1]:8466; proxy 127.0.0.1; proxy ::1; proxy 192.0.2.9"},
      {{"--public-url", "https://fan.example:8466"},
       "listen 127.0.0.1:8466 [::1]:8466; public https://fan.example:8466"},
      {{"--public-url", "http://[2001:db8::1]/"},
       "listen 127.0.0.1:8466 [::1]:8466; public http://[2001:db8::1]/"},
      {{"--config", "/etc/r.conf"}, "listen 127.0.0.1:8466 [::1]:8466; config /etc/r.conf"},
  };
  for (const OptionsCase& c : cases) {
    // The rows have no names, so a failure is labelled with its arguments.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Summary(ParseDaemonArguments(c.args)), c.expected);
  }
}

TEST(DaemonOptionsTest, WrongArgumentsAreRefusedWithALineSayingWhy) {
  // These endings are shared by several rows. Together with the quoted value they make up the
  // whole message, so the wording is compared to the last character.
  const std::string notListen = ": not ADDR:PORT, such as 127.0.0.1:8466 or [::1]:8466";
  const std::string notFault = " is not a fault (silent-after=N, wrong-echo-at=N, unplug-at=N)";
  const std::string badName = ": a name is 1 to 32 of a-z, 0-9 and '-'";
  const std::string notCount = ": not a number from 1 to 65536";
  // An origin is a scheme, a host and perhaps a port. A path, a user name, a missing host or a
  // scheme such as ftp is refused, though the accepted table has one that ends in a lone slash.
  const std::string notOrigin = ": not an origin such as https://fan.example:8466";
  // The refusals mirror the accepted edges: port 65536, a name of 33 characters, 0 and 65537
  // connections. A newline in a value is quoted as an escape, which keeps the message on one line.
  // A fan's value is split at commas, so ",silent-after=1" has an empty name and "a," has an empty
  // fault. An option that takes one value is refused the second time even when both values are
  // equal, as with 9 and 9.
  const std::vector<OptionsCase> cases = {
      {{"--verbose"}, "unexpected argument '--verbose' (see rotaluxd --help)"},
      {{"--simulated-fan=a"}, "unexpected argument '--simulated-fan=a' (see rotaluxd --help)"},
      {{"--listen"}, "--listen needs a value"},
      {{"--state-dir", ""}, "--state-dir needs a value"},
      {{"--listen", "localhost:80"}, "--listen 'localhost:80'" + notListen},
      {{"--listen", "127.0.0.1"}, "--listen '127.0.0.1'" + notListen},
      {{"--listen", "127.0.0.1:65536"}, "--listen '127.0.0.1:65536'" + notListen},
      {{"--listen", "127.0.0.1:-1"}, "--listen '127.0.0.1:-1'" + notListen},
      {{"--listen", "::1:80"}, "--listen '::1:80'" + notListen},
      {{"--listen", "[127.0.0.1]:80"}, "--listen '[127.0.0.1]:80'" + notListen},
      {{"--listen", "127.0.0.1:80\n"}, "--listen '127.0.0.1:80\\n'" + notListen},
      {{"--state-dir", "a", "--state-dir", "b"}, "--state-dir is given twice"},
      {{"--simulated-fan", "Fan"}, "--simulated-fan 'Fan'" + badName},
      {{"--simulated-fan", ",silent-after=1"}, "--simulated-fan ''" + badName},
      {{"--simulated-fan", std::string(33, 'a')},
       "--simulated-fan '" + std::string(33, 'a') + "'" + badName},
      {{"--simulated-fan", "fan_1"}, "--simulated-fan 'fan_1'" + badName},
      {{"--simulated-fan", "a,silent=1"}, "--simulated-fan a: 'silent=1'" + notFault},
      {{"--simulated-fan", "a,"}, "--simulated-fan a: ''" + notFault},
      {{"--simulated-fan", "a,silent-after"},
       "--simulated-fan a: --silent-after needs a report number, 1 or more"},
      {{"--simulated-fan", "a,unplug-at=0"},
       "--simulated-fan a: --unplug-at needs a report number, 1 or more"},
      {{"--simulated-fan", "a,silent-after=2,silent-after=3"},
       "--simulated-fan a: silent-after is given twice"},
      {{"--simulated-fan", "a", "--simulated-fan", "a,unplug-at=2"},
       "--simulated-fan a: the name is given twice"},
      {{"--simulated-fan-record", "rec"},
       "--simulated-fan-record needs a --simulated-fan to record"},
      {{"--simulated-fan", "a", "--simulated-fan-record", "r", "--simulated-fan-record", "s"},
       "--simulated-fan-record is given twice"},
      {{"--max-connections"}, "--max-connections needs a value"},
      {{"--max-connections", "0"}, "--max-connections '0'" + notCount},
      {{"--max-connections", "65537"}, "--max-connections '65537'" + notCount},
      {{"--max-connections", "-5"}, "--max-connections '-5'" + notCount},
      {{"--max-connections", "many"}, "--max-connections 'many'" + notCount},
      {{"--max-connections", "9", "--max-connections", "9"}, "--max-connections is given twice"},
      {{"--max-connections-per-address", "0"}, "--max-connections-per-address '0'" + notCount},
      {{"--tls-cert", "c.pem"}, "--tls-cert needs --tls-key, the certificate's key"},
      {{"--tls-key", "k.pem"}, "--tls-key needs --tls-cert, the key's certificate"},
      {{"--tls-cert", "c", "--tls-key", "k", "--insecure-plain-http"},
       "--insecure-plain-http and --tls-cert ask for both plain HTTP and TLS"},
      {{"--tls-cert", "c", "--tls-cert", "d"}, "--tls-cert is given twice"},
      {{"--insecure-plain-http=yes"},
       "unexpected argument '--insecure-plain-http=yes' (see rotaluxd --help)"},
      {{"--trusted-proxy", "localhost"},
       "--trusted-proxy 'localhost': not an address such as 127.0.0.1 or ::1"},
      {{"--trusted-proxy", "127.0.0.1:80"},
       "--trusted-proxy '127.0.0.1:80': not an address such as 127.0.0.1 or ::1"},
      {{"--public-url", "fan.example"}, "--public-url 'fan.example'" + notOrigin},
      {{"--public-url", "ftp://fan.example"}, "--public-url 'ftp://fan.example'" + notOrigin},
      {{"--public-url", "https://"}, "--public-url 'https://'" + notOrigin},
      {{"--public-url", "https://fan.example/page"},
       "--public-url 'https://fan.example/page'" + notOrigin},
      {{"--public-url", "https://user@fan.example"},
       "--public-url 'https://user@fan.example'" + notOrigin},
      {{"--public-url", "https://a", "--public-url", "https://b"}, "--public-url is given twice"},
      {{"--config", ""}, "--config needs a value"},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Summary runs Settle too, so one loop covers faults of a single argument and faults of a
    // combination, such as a certificate without its key.
    EXPECT_EQ(Summary(ParseDaemonArguments(c.args)), "error: " + c.expected);
  }
}

// Follows the same path as Summary does for arguments, but a config file has no help or version
// outcome, so each step ends in options or a fault. The path passed here is a label for the
// parser's messages; the content is the text given by the caller.
std::string ConfigSummary(const std::string& text) {
  std::variant<DaemonOptions, UsageFault> parsed = ParseConfigFile(text, "/etc/r.conf");
  if (const auto* fault = std::get_if<UsageFault>(&parsed)) return "error: " + fault->message;
  std::variant<DaemonOptions, UsageFault> settled = Settle(std::get<DaemonOptions>(parsed));
  // A fault found at this step concerns the options together and has no line to point to: a file
  // with tls-cert alone gives the bare message, without the file's name.
  if (const auto* fault = std::get_if<UsageFault>(&settled)) return "error: " + fault->message;
  return Summary(std::get<DaemonOptions>(settled));
}

TEST(DaemonOptionsTest, AConfigFileGivesTheServiceOptionsOneALine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "listen 127.0.0.1:8466 [::1]:8466"},
      {"# all comments\n\n   # indented\n", "listen 127.0.0.1:8466 [::1]:8466"},
      {"listen 192.0.2.1:8466\r\nlisten  [::1]:8466 \ntls-cert /c.pem\n\ttls-key\t/k.pem",
       "listen 192.0.2.1:8466 [::1]:8466; tls /c.pem /k.pem"},
      {"listen 192.0.2.1:8466\ninsecure-plain-http\n",
       "listen 192.0.2.1:8466; plain beyond loopback"},
      {"trusted-proxy 127.0.0.1\npublic-url https://fan.example\nmax-connections 9\n"
       "max-connections-per-address 3\nstate-dir /var/lib/x",
       "listen 127.0.0.1:8466 [::1]:8466; state /var/lib/x; at most 9; per address 3; proxy "
       "127.0.0.1; public https://fan.example"},
      {"listen\n", "error: /etc/r.conf:1: listen needs a value"},
      {"\n\ninsecure-plain-http yes\n", "error: /etc/r.conf:3: insecure-plain-http takes no value"},
      {"# x\nlisten 127.0.0.1\n",
       "error: /etc/r.conf:2: --listen '127.0.0.1': not ADDR:PORT, such as 127.0.0.1:8466 or "
       "[::1]:8466"},
      {"simulated-fan a\n",
       "error: /etc/r.conf:1: 'simulated-fan' is not an option a config file takes"},
      {"config /x\n", "error: /etc/r.conf:1: 'config' is not an option a config file takes"},
      {"--listen 127.0.0.1:1\n",
       "error: /etc/r.conf:1: '--listen' is not an option a config file takes"},
      {"tls-cert /a\ntls-cert /b\n", "error: /etc/r.conf:2: --tls-cert is given twice"},
      {"tls-cert /a\n", "error: --tls-cert needs --tls-key, the certificate's key"},
      {std::string(64 * 1024 + 1, '#'), "error: /etc/r.conf: more than 64 KiB: not a config file"},
  };
  for (const auto& [text, expected] : cases) {
    // Cut to 80 characters, or a failure of the 65537-byte case would flood the output.
    SCOPED_TRACE(text.substr(0, 80));
    EXPECT_EQ(ConfigSummary(text), expected);
  }
}

TEST(DaemonOptionsTest, TheCommandLineReplacesWhatTheConfigFileSays) {
  // std::get throws when the text was refused, so a mistake in the test's own input fails the test
  // instead of being compared.
  const auto file = [](const std::string& text) {
    return std::get<DaemonOptions>(ParseConfigFile(text, "f"));
  };
  // Returns the options before Settle has seen them. With defaults already filled in, an empty
  // command line would replace the file's addresses.
  const auto given = [](const Arguments& args) {
    return std::get<DaemonOptions>(ParseDaemonArguments(args));
  };
  // The file's options go first and the command line's second; the position decides which of them
  // wins. Both return statements must yield std::string, or the lambda's return type could not be
  // deduced.
  const auto combined = [](const DaemonOptions& fromFile, const DaemonOptions& fromCommandLine) {
    std::variant<DaemonOptions, UsageFault> settled = Settle(Combine(fromFile, fromCommandLine));
    if (const auto* fault = std::get_if<UsageFault>(&settled)) return "error: " + fault->message;
    return Summary(std::get<DaemonOptions>(settled));
  };
  // Two addresses show whether a list is replaced or merged, and the options that the command line
  // leaves alone show what stays.
  const DaemonOptions lan = file(
      "listen 192.0.2.1:8466\nlisten 192.0.2.2:8466\ntls-cert /c\ntls-key /k\n"
      "trusted-proxy 127.0.0.1\nmax-connections 9\n");
  EXPECT_EQ(combined(lan, given({})),
            "listen 192.0.2.1:8466 192.0.2.2:8466; at most 9; tls /c /k; proxy 127.0.0.1");
  // Each option given replaces the file's, a list as a whole; the rest stays.
  EXPECT_EQ(combined(lan, given({"--listen", "127.0.0.1:0", "--max-connections", "3",
                                 "--trusted-proxy", "::1", "--state-dir", "/s"})),
            "listen 127.0.0.1:0; state /s; at most 3; tls /c /k; proxy ::1");
  // A flag is on when either says so, and then checked against the rest.
  EXPECT_EQ(combined(file("insecure-plain-http\n"), given({"--tls-cert", "/c", "--tls-key", "/k"})),
            "error: --insecure-plain-http and --tls-cert ask for both plain HTTP and TLS");
}

}  // namespace
}  // namespace rotalux::daemon
