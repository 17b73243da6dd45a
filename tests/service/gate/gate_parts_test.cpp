/*
 * Checks three helpers as plain calls with hand-built input: which address a request is charged
 * to, when repeated failures limit an address, and how a request becomes one log line. The failure
 * tests pass each time in themselves, so nothing sleeps and waits can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/gate/client_address.h"
#include "service/gate/failure_limit.h"
#include "service/gate/request_log.h"

namespace rotalux {
namespace {

using namespace std::chrono_literals;

TEST(ClientAddress, ForwardedForCountsOnlyFromATrustedProxy) {
  const std::vector<std::string> proxies = {"127.0.0.1", "::1", "192.0.2.2"};
  // The peer is the connection's own address, the client the expected result. Entries are trimmed
  // and lower-cased. An empty last entry falls back to the peer, while a list holding just a
  // listed proxy yields that proxy.
  const struct {
    const char* peer;
    std::vector<HeaderField> headers;
    const char* client;
  } cases[] = {
      {"192.0.2.9", {}, "192.0.2.9"},
      // Anyone else's header is forged as far as this service knows.
      {"192.0.2.9", {{"X-Forwarded-For", "198.51.100.1"}}, "192.0.2.9"},
      {"127.0.0.1", {}, "127.0.0.1"},
      {"127.0.0.1", {{"X-Forwarded-For", "198.51.100.1"}}, "198.51.100.1"},
      // What the client wrote comes first; the proxy appends what it saw.
      {"127.0.0.1", {{"x-forwarded-for", "203.0.113.5, 198.51.100.1"}}, "198.51.100.1"},
      // A chain of trusted proxies is passed over, right to left.
      {"::1", {{"X-Forwarded-For", "203.0.113.5, 198.51.100.1, 192.0.2.2"}}, "198.51.100.1"},
      {"::1",
       {{"X-Forwarded-For", "203.0.113.5"}, {"X-Forwarded-For", " 2001:DB8::7 "}},
       "2001:db8::7"},
      {"127.0.0.1", {{"X-Forwarded-For", "203.0.113.5,"}}, "127.0.0.1"},
      {"127.0.0.1", {{"X-Forwarded-For", "192.0.2.2"}}, "192.0.2.2"},
  };
  for (const auto& c : cases) {
    HttpRequest request{"GET", "/", c.headers, {}, c.peer};
    EXPECT_EQ(ClientAddress(request, proxies), c.client) << c.peer;
  }
}

TEST(FailureLimit, TenFailuresWithinAMinuteLimitUntilTheOldestIsAMinuteOld) {
  FailureLimit limit;
  const auto start = FailureLimit::Clock::time_point{} + 1h;
  for (int i = 0; i < 9; ++i) limit.Fail("a", start + i * 1s);
  EXPECT_FALSE(limit.Wait("a", start + 9s));
  limit.Fail("a", start + 9s);
  // Ten failures lie at 0 to 9 s. The oldest turns a minute old at 60 s, so 51 s remain.
  EXPECT_EQ(limit.Wait("a", start + 9s), 51s);
  // The half second left is rounded up, so a caller that waits as told does not return too early.
  EXPECT_EQ(limit.Wait("a", start + 59500ms), 1s);
  EXPECT_FALSE(limit.Wait("a", start + 60s));
  EXPECT_FALSE(limit.Wait("b", start + 9s));
}

TEST(FailureLimit, TenFailuresSpreadOverMoreThanAMinuteDoNotLimit) {
  FailureLimit limit;
  const auto start = FailureLimit::Clock::time_point{} + 1h;
  // At 7 s steps a minute holds at most nine failures, at ages 0, 7 and so on to 56 s.
  for (int i = 0; i < 30; ++i) {
    limit.Fail("a", start + i * 7s);
    EXPECT_FALSE(limit.Wait("a", start + i * 7s)) << i;
  }
}

TEST(FailureLimit, KeepsAtMostItsAddressesDroppingTheStaleThenTheOldest) {
  FailureLimit limit(3);
  const auto start = FailureLimit::Clock::time_point{} + 1h;
  for (int i = 0; i < 10; ++i) limit.Fail("limited", start + 100s);
  limit.Fail("stale", start);
  limit.Fail("older", start + 90s);
  // A fourth address needs room. "stale" failed 101 s ago, outside the window, so it goes first.
  limit.Fail("new", start + 101s);
  EXPECT_EQ(limit.Tracked(), 3u);
  EXPECT_TRUE(limit.Wait("limited", start + 101s));
  limit.Fail("newer", start + 102s);
  EXPECT_EQ(limit.Tracked(), 3u);
  // "older" went: its last failure was the oldest still in the window.
  for (int i = 0; i < 9; ++i) limit.Fail("older", start + 103s);
  // Had the failure at 90 s been kept, these nine would make ten and limit the address.
  EXPECT_FALSE(limit.Wait("older", start + 103s));
  for (int i = 0; i < 100; ++i) limit.Fail("n" + std::to_string(i), start + 104s);
  EXPECT_EQ(limit.Tracked(), 3u);
}

TEST(RequestLog, TheLineNamesTheRequestWithoutItsQueryAndKeepsToOneLine) {
  EXPECT_EQ(RequestLogLine({"GET", PathOfTarget("/api/v1/fans?token=rtx_secret"), 200, 3ms, "phone",
                            "192.0.2.7"}),
            "GET /api/v1/fans 200 3 ms token=phone client=192.0.2.7");
  EXPECT_EQ(RequestLogLine({"POST", PathOfTarget("/api/v1/pair#x"), 403, 0ms, "", "::1"}),
            "POST /api/v1/pair 403 0 ms token=- client=::1");
  // Spaces and the newline become question marks, so a target cannot start a second log line or
  // shift the fields.
  EXPECT_EQ(RequestLogLine({"GET", "/a b\nGET /x", 404, 1ms, "", "::1"}),
            "GET /a?b?GET?/x 404 1 ms token=- client=::1");
}

}  // namespace
}  // namespace rotalux
