#include "daemon_options.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace rotalux::daemon {
namespace {

// What the arguments came to, as one line a test can compare.
std::string Summary(const ParsedArguments& parsed) {
  if (const auto* info = std::get_if<InfoRequest>(&parsed)) {
    return *info == InfoRequest::Help ? "help" : "version";
  }
  if (const auto* fault = std::get_if<UsageFault>(&parsed)) return "error: " + fault->message;
  const DaemonOptions& options = std::get<DaemonOptions>(parsed);
  std::string summary = "listen";
  for (const auto& endpoint : options.listen) summary += " " + EndpointText(endpoint);
  if (options.stateDir) summary += "; state " + *options.stateDir;
  for (const SimulatedFanOption& fan : options.simulatedFans) {
    summary += "; fan " + fan.name;
    if (fan.faults.silentAfter)
      summary += " silent-after=" + std::to_string(*fan.faults.silentAfter);
    if (fan.faults.wrongAnswer) {
      summary += " wrong-echo-at=" + std::to_string(fan.faults.wrongAnswer->report);
    }
    if (fan.faults.unplugAt) summary += " unplug-at=" + std::to_string(*fan.faults.unplugAt);
  }
  if (options.recordFolder) summary += "; record " + *options.recordFolder;
  if (options.maxConnections) summary += "; at most " + std::to_string(*options.maxConnections);
  return summary;
}

struct OptionsCase {
  Arguments args;
  std::string expected;
};

TEST(DaemonOptionsTest, ArgumentListsAndWhatTheyComeTo) {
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
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Summary(ParseDaemonArguments(c.args)), c.expected);
  }
}

TEST(DaemonOptionsTest, WrongArgumentsAreRefusedWithALineSayingWhy) {
  const std::string loopbackOnly = ": the service listens on loopback only (127.0.0.0/8, ::1)";
  const std::string notListen = ": not ADDR:PORT, such as 127.0.0.1:8466 or [::1]:8466";
  const std::string notFault = " is not a fault (silent-after=N, wrong-echo-at=N, unplug-at=N)";
  const std::string badName = ": a name is 1 to 32 of a-z, 0-9 and '-'";
  const std::string notCount = ": not a number from 1 to 65536";
  const std::vector<OptionsCase> cases = {
      {{"--verbose"}, "unexpected argument '--verbose' (see rotaluxd --help)"},
      {{"--simulated-fan=a"}, "unexpected argument '--simulated-fan=a' (see rotaluxd --help)"},
      {{"--listen"}, "--listen needs a value"},
      {{"--state-dir", ""}, "--state-dir needs a value"},
      // Addresses beyond loopback are refused as the options are read: nothing is
      // bound or sent to them (those of a network are from the documentation's ranges).
      {{"--listen", "0.0.0.0:8466"}, "--listen '0.0.0.0:8466'" + loopbackOnly},
      {{"--listen", "192.0.2.1:80"}, "--listen '192.0.2.1:80'" + loopbackOnly},
      {{"--listen", "128.0.0.1:80"}, "--listen '128.0.0.1:80'" + loopbackOnly},
      {{"--listen", "[::]:80"}, "--listen '[::]:80'" + loopbackOnly},
      {{"--listen", "[::ffff:127.0.0.1]:80"}, "--listen '[::ffff:127.0.0.1]:80'" + loopbackOnly},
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
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Summary(ParseDaemonArguments(c.args)), "error: " + c.expected);
  }
}

}  // namespace
}  // namespace rotalux::daemon
