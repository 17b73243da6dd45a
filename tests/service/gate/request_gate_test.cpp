/*
 * Sends requests through a real gate, router and token store, with only the clock and the log
 * replaced, and checks what is let in, refused, limited and logged. The fixture's router counts
 * the requests that get past the gate and echoes the caller, so a test can tell a refusal by the
 * gate from an answer by a route. Time stands still unless a test moves it, which makes waits and
 * durations exact. Some tests swap in a router of their own to control the answer or its moment.
 */
#include "service/gate/request_gate.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/api/problem.h"

namespace rotalux {
namespace {

using namespace std::chrono_literals;

// Every route of the service with the need the gate is to give it.
const struct {
  const char* method;
  const char* pattern;
  // A concrete request target that the pattern matches; it may carry a query, which must not
  // change the route taken.
  const char* target;
  Access need;
} kRoutes[] = {
    {"GET", "/healthz", "/healthz", Access::Open},
    {"GET", "/api/v1/openapi.json", "/api/v1/openapi.json", Access::Read},
    {"GET", "/api/v1/fans", "/api/v1/fans", Access::Read},
    {"GET", "/api/v1/fans/{id}", "/api/v1/fans/1-1", Access::Read},
    {"GET", "/api/v1/fans/{id}/table", "/api/v1/fans/1-1/table", Access::Read},
    {"PUT", "/api/v1/fans/{id}/table", "/api/v1/fans/1-1/table", Access::Content},
    {"PUT", "/api/v1/fans/{id}/lines/{line}", "/api/v1/fans/1-1/lines/2", Access::Content},
    {"POST", "/api/v1/send", "/api/v1/send", Access::Content},
    {"GET", "/api/v1/events", "/api/v1/events", Access::Read},
    {"GET", "/api/v1/tables", "/api/v1/tables", Access::Read},
    {"GET", "/api/v1/tables/{name}", "/api/v1/tables/a", Access::Read},
    {"PUT", "/api/v1/tables/{name}", "/api/v1/tables/a", Access::Content},
    {"DELETE", "/api/v1/tables/{name}", "/api/v1/tables/a", Access::Content},
    {"POST", "/api/v1/preview", "/api/v1/preview?size=64", Access::Read},
    {"POST", "/api/v1/pictures", "/api/v1/pictures", Access::Read},
    {"GET", "/api/v1/tokens", "/api/v1/tokens", Access::Admin},
    {"POST", "/api/v1/tokens", "/api/v1/tokens", Access::Admin},
    {"DELETE", "/api/v1/tokens/self", "/api/v1/tokens/self", Access::AnyToken},
    {"DELETE", "/api/v1/tokens/{name}", "/api/v1/tokens/x", Access::Admin},
    {"POST", "/api/v1/pairing", "/api/v1/pairing", Access::Admin},
    {"POST", "/api/v1/pair", "/api/v1/pair", Access::Open},
};

// A gate over a router of every route, each answering 200 with the caller
// it was let in with, on a token store of a read, a content and an admin
// token, its clock stepped by hand.
class GateTest : public ::testing::Test {
 protected:
  // Fills the router and the store before any gate is made. Each token is named after its scope,
  // so the echoed caller shows which token was used.
  GateTest() {
    for (const auto& route : kRoutes) {
      router_.Add(route.method, route.pattern,
                  [this](const HttpRequest& request, const PathParams&, Responder respond) {
                    ++reached_;
                    HttpResponse response;
                    response.body = request.caller;
                    respond(std::move(response));
                  });
    }
    for (const Scope scope : {Scope::Read, Scope::Content, Scope::Admin}) {
      auto made = store_.Create(ScopeName(scope), scope, std::chrono::system_clock::now());
      // If the store could not create the token, std::get throws here and the test fails at setup
      // instead of running with an empty token.
      tokens_[scope] = std::get<NewToken>(made).token;
    }
  }

  // The gate works on the fixture's own router, store, clock and log, so changes a test makes to
  // them later take effect in a gate already made. The fixture must outlive the gate.
  RequestGate MakeGate(GateSettings settings = {}) {
    return RequestGate({router_, [this](std::string_view token) { return store_.Check(token); },
                        [this] { return now_; },
                        [this](const RequestRecord& record) { log_.push_back(record); },
                        std::move(settings), [](const std::string&) {}});
  }

  // Works only for routes that answer before Handle returns, since the callback writes to a local
  // variable. If no answer came, the expectation fails and a default response is returned, whose
  // status is 200, so the status alone would not show it.
  HttpResponse Send(RequestGate& gate, HttpRequest request) {
    std::optional<HttpResponse> answer;
    gate.Handle(std::move(request), [&](HttpResponse response) { answer = std::move(response); });
    EXPECT_TRUE(answer);
    return answer.value_or(HttpResponse{});
  }

  // Without a token there is no Authorization header at all, which the gate treats differently
  // from a header with a wrong token.
  static HttpRequest Request(std::string method, std::string target,
                             std::optional<std::string> token = {},
                             std::string peer = "192.0.2.7") {
    HttpRequest request{std::move(method), std::move(target), {}, {}, std::move(peer)};
    if (token) request.headers.emplace_back("Authorization", "Bearer " + *token);
    return request;
  }

  // Must stay declared before the store, which is built from its path. Members are destroyed in
  // reverse order, so the store also goes before its folder is removed.
  QTemporaryDir dir_;
  TokenStore store_{dir_.path().toStdString()};
  std::map<Scope, std::string> tokens_;
  Router router_;
  // The gate's only source of time. It moves just when a test adds to it.
  std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::time_point{} + 1h;
  std::vector<RequestRecord> log_;
  // Counts calls of the fixture's own routes; a refusal by the gate leaves it unchanged.
  int reached_ = 0;
};

TEST_F(GateTest, EachRouteNeedsItsScope) {
  RequestGate gate = MakeGate();
  // The expected outcome, worked out apart from the gate: open routes need nothing, AnyToken takes
  // whichever scope is held, and for the rest Grants decides whether the held scope covers the
  // needed one.
  const auto reaches = [](Access need, std::optional<Scope> held) {
    if (need == Access::Open) return true;
    if (!held) return false;
    if (need == Access::AnyToken) return true;
    const Scope needed = need == Access::Read      ? Scope::Read
                         : need == Access::Content ? Scope::Content
                                                   : Scope::Admin;
    return Grants(*held, needed);
  };
  for (const auto& route : kRoutes) {
    // Checks the mapping from route to need directly; the requests below then check that the gate
    // acts on it.
    EXPECT_EQ(RouteAccess({route.method, route.pattern}), route.need) << route.pattern;
    const std::string where = std::string(route.method) + " " + route.target;
    const HttpResponse none = Send(gate, Request(route.method, route.target));
    EXPECT_EQ(none.status, route.need == Access::Open ? 200 : 401) << where;
    if (none.status == 401) {
      EXPECT_EQ(none.Header("WWW-Authenticate"), "Bearer realm=\"rotaluxd\"") << where;
    }
    // A wrong token is no worse than none on an open route, which still answers 200.
    const HttpResponse wrong = Send(gate, Request(route.method, route.target, "rtx_not_a_token"));
    EXPECT_EQ(wrong.status, route.need == Access::Open ? 200 : 401) << where;
    now_ += 1min;  // the failures stay below the limit
    for (const auto& [scope, token] : tokens_) {
      const HttpResponse answer = Send(gate, Request(route.method, route.target, token));
      const bool let = reaches(route.need, scope);
      EXPECT_EQ(answer.status, let ? 200 : 403) << where << " " << ScopeName(scope);
      // A known token with too small a scope gets 403, not 401, and the header says that the scope
      // is what falls short.
      if (!let) {
        EXPECT_EQ(nlohmann::json::parse(answer.body)["type"], ProblemType(ProblemKind::Forbidden));
        EXPECT_TRUE(answer.Header("WWW-Authenticate")->find("insufficient_scope") !=
                    std::string_view::npos);
      } else if (route.need != Access::Open) {
        EXPECT_EQ(answer.body, ScopeName(scope)) << where << ": the caller is the token's name";
      }
    }
  }
}

TEST_F(GateTest, ARequestNoRouteTakesNeedsATokenUnlessItLooksOutsideTheApi) {
  RequestGate gate = MakeGate();
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/nothing")).status, 401);
  // The path exists but not with this method. Without a token that is not revealed: the answer is
  // 401, and the 405 comes only once a token is sent.
  EXPECT_EQ(Send(gate, Request("PATCH", "/api/v1/fans")).status, 401);
  EXPECT_EQ(Send(gate, Request("POST", "/index.html")).status, 401);
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/nothing", tokens_[Scope::Read])).status, 404);
  EXPECT_EQ(Send(gate, Request("PATCH", "/api/v1/fans", tokens_[Scope::Read])).status, 405);
  // Outside the API a GET passes to the router without a token and gets its plain 404, while the
  // POST to the same path above needed one.
  EXPECT_EQ(Send(gate, Request("GET", "/index.html")).status, 404);
  EXPECT_EQ(reached_, 0);
}

TEST_F(GateTest, EveryScopeRevokesItsOwnTokenAndNoOther) {
  RequestGate gate = MakeGate();
  std::vector<std::pair<std::string, std::string>> revoked;
  // Replaced after the gate was made. The gate refers to the fixture's router, so it uses the new
  // route.
  router_ = Router();
  router_.Add("DELETE", "/api/v1/tokens/self",
              [&](const HttpRequest& request, const PathParams&, Responder respond) {
                // Revoke returns something false on success. The caller set by the gate is the
                // token's name, which is how the route knows what to revoke.
                EXPECT_FALSE(store_.Revoke(request.caller));
                respond(HttpResponse{204, {}, {}, {}});
              });
  for (const auto& [scope, token] : tokens_) {
    EXPECT_EQ(Send(gate, Request("DELETE", "/api/v1/tokens/self", token)).status, 204);
    // The same token again, with the clock unmoved: the gate asks the store anew for each request,
    // so a revoked token fails on the next one.
    EXPECT_EQ(Send(gate, Request("DELETE", "/api/v1/tokens/self", token)).status, 401)
        << ScopeName(scope) << " is revoked at once";
  }
  EXPECT_TRUE(std::get<std::vector<TokenRecord>>(store_.List()).empty());
}

TEST_F(GateTest, FailedTokensLimitTheirAddressButAValidTokenStillPasses) {
  RequestGate gate = MakeGate();
  for (int i = 0; i < 10; ++i) {
    // The failures fall at 0, 2 and so on to 18 s. The tenth still gets 401, because the limit
    // holds only from the request after it.
    EXPECT_EQ(Send(gate, Request("GET", "/api/v1/fans", "rtx_guess")).status, 401) << i;
    now_ += 2s;
  }
  const HttpResponse limited = Send(gate, Request("GET", "/api/v1/fans", "rtx_guess"));
  EXPECT_EQ(limited.status, 429);
  // The first failure was 20 s ago.
  EXPECT_EQ(limited.Header("Retry-After"), "40");
  // The token is still checked for a limited address, so someone sharing that address with a
  // guesser is not locked out.
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/fans", tokens_[Scope::Read])).status, 200);
  // A missing token tries nothing, and another address is not limited.
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/fans")).status, 401);
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/fans", "rtx_guess", "192.0.2.8")).status, 401);
  // Now 61 s after the first failure, which has left the window. Nine of the ten remain, one below
  // the limit, so a guess gets 401 again.
  now_ += 41s;
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/fans", "rtx_guess")).status, 401);
}

TEST_F(GateTest, MissingTokensDoNotCountAsFailures) {
  RequestGate gate = MakeGate();
  // Twice as many requests as the limit allows failures. If they counted, the guess below would
  // get 429.
  for (int i = 0; i < 20; ++i) Send(gate, Request("GET", "/api/v1/fans"));
  EXPECT_EQ(Send(gate, Request("GET", "/api/v1/fans", "rtx_guess")).status, 401);
}

TEST_F(GateTest, ALimitedAddressPairsWithoutItsCodeBeingTried) {
  int tried = 0;
  router_ = Router();
  router_.Add("POST", "/api/v1/pair",
              [&](const HttpRequest&, const PathParams&, Responder respond) {
                ++tried;
                // The route itself reports the wrong code. The gate sees that answer pass and
                // counts it as a failure of the address, though no token was involved.
                respond(ProblemResponse({ProblemKind::WrongCode, "wrong", {}, {}, {}, {}}));
              });
  RequestGate gate = MakeGate();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Send(gate, Request("POST", "/api/v1/pair")).status, 403);
  const HttpResponse limited = Send(gate, Request("POST", "/api/v1/pair"));
  EXPECT_EQ(limited.status, 429);
  // The clock has not moved, so all ten failures are new and the full minute remains.
  EXPECT_EQ(limited.Header("Retry-After"), "60");
  // The eleventh request was refused before the router, so its code was not compared.
  EXPECT_EQ(tried, 10);
}

TEST_F(GateTest, ForwardedForNamesTheClientOnlyFromATrustedProxy) {
  // The settings hold the proxies whose header counts, then the public origin, left unset here.
  RequestGate gate = MakeGate({{"127.0.0.1"}, {}});
  const auto fail = [&](const std::string& peer, const std::string& forwarded) {
    HttpRequest request = Request("GET", "/api/v1/fans", "rtx_guess", peer);
    request.headers.emplace_back("X-Forwarded-For", forwarded);
    return Send(gate, std::move(request)).status;
  };
  for (int i = 0; i < 10; ++i) fail("127.0.0.1", "198.51.100.1");
  EXPECT_EQ(fail("127.0.0.1", "198.51.100.1"), 429);
  // Same proxy, other client: each forwarded address has its own count, so one guesser does not
  // block everyone behind the proxy.
  EXPECT_EQ(fail("127.0.0.1", "198.51.100.2"), 401);
  // Forged by a client that is no proxy: it is counted by its own address.
  EXPECT_EQ(fail("192.0.2.9", "198.51.100.2"), 401);
  // With the failure just above this makes eleven tries from one peer, each naming a different
  // client. Were the header believed, each address would have too few failures to be limited.
  for (int i = 0; i < 10; ++i) fail("192.0.2.9", "198.51.100." + std::to_string(i + 10));
  EXPECT_EQ(fail("192.0.2.9", "198.51.100.99"), 429);
  EXPECT_EQ(log_.back().client, "192.0.2.9");
}

TEST_F(GateTest, AChangeFromAnotherSitesPageIsRefused) {
  const struct {
    const char* method;
    const char* scheme;
    const char* host;
    std::optional<std::string> origin;
    // When set, this is compared instead of the scheme and Host, which a proxy may have changed. A
    // trailing slash is ignored, and the request's own http origin no longer matches a public
    // https one.
    std::optional<std::string> publicOrigin;
    int status;
  } cases[] = {
      {"PUT", "http", "fans.local:8080", "http://fans.local:8080", {}, 200},
      {"PUT", "http", "fans.local:8080", {}, {}, 200},
      {"PUT", "http", "FANS.local", "http://fans.local:80", {}, 200},
      {"PUT", "https", "fans.local:443", "https://fans.local", {}, 200},
      {"PUT", "http", "fans.local:8080", "http://evil.example:8080", {}, 403},
      {"PUT", "http", "fans.local:8080", "http://fans.local:8081", {}, 403},
      {"PUT", "http", "fans.local:8080", "https://fans.local:8080", {}, 403},
      {"PUT", "http", "fans.local:8080", "null", {}, 403},
      {"DELETE", "http", "127.0.0.1:8080", "https://fans.example.org", "https://fans.example.org/",
       200},
      {"PUT", "http", "fans.example.org", "http://fans.example.org", "https://fans.example.org",
       403},
      {"GET", "http", "fans.local:8080", "http://evil.example", {}, 200},
      {"HEAD", "http", "fans.local:8080", "null", {}, 200},
  };
  for (const auto& c : cases) {
    RequestGate gate = MakeGate({{}, c.publicOrigin});
    // The admin token covers the route in every case, so a 403 can come only from the origin
    // check.
    HttpRequest request = Request(c.method, "/api/v1/tables/a", tokens_[Scope::Admin]);
    request.scheme = c.scheme;
    request.headers.emplace_back("Host", c.host);
    if (c.origin) request.headers.emplace_back("Origin", *c.origin);
    const HttpResponse answer = Send(gate, std::move(request));
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.origin.value_or("(none)");
    if (answer.status == 403) {
      EXPECT_EQ(nlohmann::json::parse(answer.body)["type"],
                ProblemType(ProblemKind::ForeignOrigin));
    }
    // Without this header a browser does not let a page of another origin read the answer, even
    // where the request itself was let through.
    EXPECT_FALSE(answer.Header("Access-Control-Allow-Origin"));
  }
}

TEST_F(GateTest, EveryAnswerCarriesTheBrowserHeadersRefusalsToo) {
  RequestGate gate = MakeGate();
  // One open route, one refusal for want of a token, one answer to a token and one unknown page.
  // The loop copies each request because the elements of an initializer list are const and could
  // not be moved from.
  for (HttpRequest request :
       {Request("GET", "/healthz"), Request("GET", "/api/v1/fans"),
        Request("GET", "/api/v1/fans", tokens_[Scope::Read]), Request("GET", "/no/such/page")}) {
    // Copied first, as the request is moved away on the next line and the messages still need its
    // target.
    const std::string target = request.target;
    const HttpResponse answer = Send(gate, std::move(request));
    EXPECT_EQ(answer.Header("Content-Security-Policy"),
              "default-src 'self'; img-src 'self' blob:; frame-ancestors 'none'")
        << target;
    EXPECT_EQ(answer.Header("X-Content-Type-Options"), "nosniff") << target;
    EXPECT_EQ(answer.Header("Referrer-Policy"), "no-referrer") << target;
  }
}

TEST_F(GateTest, AStoreThatCannotBeReadLetsNothingInAndTellsTheLogWhy) {
  std::vector<std::string> notices;
  // Built by hand instead of by MakeGate, to give it a token check that fails whatever the token
  // is and to collect the notices.
  RequestGate gate({router_,
                    [](std::string_view) {
                      return std::variant<TokenRecord, NotAToken, AuthFault>(
                          AuthFault{AuthFaultKind::StoreFailed, "tokens.json is not JSON"});
                    },
                    [this] { return now_; },
                    [](const RequestRecord&) {},
                    {},
                    [&](const std::string& notice) { notices.push_back(notice); }});
  const HttpResponse refused = Send(gate, Request("GET", "/api/v1/fans", tokens_[Scope::Admin]));
  EXPECT_EQ(refused.status, 500);
  // The reason goes to the notices alone; the client learns only that the service failed, not
  // which file is at fault.
  EXPECT_EQ(refused.body.find("tokens.json"), std::string::npos) << refused.body;
  EXPECT_EQ(notices, std::vector<std::string>{"tokens.json is not JSON"});
  // An open route does not depend on the store, so it still answers, and it accounts for the
  // single call counted below.
  EXPECT_EQ(Send(gate, Request("GET", "/healthz")).status, 200);
  EXPECT_EQ(reached_, 1);
}

TEST_F(GateTest, TheLogTellsTheTimeToTheAnswerAndTheTokensNameNeverItsSecretOrTheQuery) {
  Responder later;
  router_ = Router();
  router_.Add("GET", "/api/v1/fans", [&](const HttpRequest&, const PathParams&, Responder respond) {
    // Keeps the responder, so the answer can be given after Handle has returned, as a slow route
    // would.
    later = std::move(respond);
  });
  RequestGate gate = MakeGate();
  const std::string& token = tokens_[Scope::Read];
  gate.Handle(Request("GET", "/api/v1/fans?code=ABCD-EFGH&t=" + token, token), [](HttpResponse) {});
  // The line is written when the answer is given, not when the request arrives; otherwise it could
  // hold neither status nor duration.
  EXPECT_TRUE(log_.empty());
  now_ += 3ms;
  later(HttpResponse{});
  // One added letter makes the token unknown. The gate answers 401 itself, so the route that holds
  // back its answer is not reached, and with no name to log the line shows "-".
  Send(gate, Request("GET", "/api/v1/fans", token + "x"));
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(RequestLogLine(log_[0]), "GET /api/v1/fans 200 3 ms token=read client=192.0.2.7");
  EXPECT_EQ(RequestLogLine(log_[1]), "GET /api/v1/fans 401 0 ms token=- client=192.0.2.7");
}

}  // namespace
}  // namespace rotalux
