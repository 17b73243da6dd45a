/*
 * Compares the line StartLine builds from addresses, a scheme and a state folder with the exact
 * text expected.
 */
#include "start_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotalux::daemon {
namespace {

namespace ip = boost::asio::ip;

TEST(StartLineTest, NamesEveryAddressWithItsPortThenTheStateFolder) {
  const ip::tcp::endpoint v4{ip::make_address("127.0.0.1"), 8466};
  const ip::tcp::endpoint other{ip::make_address("127.0.0.2"), 41000};
  const ip::tcp::endpoint v6{ip::make_address("::1"), 8466};
  struct Case {
    std::vector<ip::tcp::endpoint> endpoints;
    std::string expected;
  };
  // One address stands alone, two are joined by "and", and three have a comma first and "and"
  // before the last. An IPv6 address gets brackets, which keep its colons apart from the port.
  const std::vector<Case> cases = {
      {{v4}, "listening on http://127.0.0.1:8466; state in /s"},
      {{v4, v6}, "listening on http://127.0.0.1:8466 and http://[::1]:8466; state in /s"},
      {{v4, other, v6},
       "listening on http://127.0.0.1:8466, http://127.0.0.2:41000 and http://[::1]:8466; "
       "state in /s"},
  };
  for (const Case& c : cases) EXPECT_EQ(StartLine(c.endpoints, "http", "/s"), c.expected);
  EXPECT_EQ(StartLine({v4}, "https", "/s"), "listening on https://127.0.0.1:8466; state in /s");
}

}  // namespace
}  // namespace rotalux::daemon
