/*
 * Checks which route a Router picks for a request, the parameters it extracts and its answers when
 * no route fits. The fixture's handlers echo the matched route and what they saw as JSON; Answer
 * turns the callback into a return value, and Seen builds on it for requests that a route must
 * take. The last test calls QueryParams directly, without a router.
 */
#include "service/api/router.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/api/problem.h"

namespace rotalux {
namespace {

// A router whose handlers answer with which route took the request and the
// parameters it saw, so a test reads the routing from the answer alone.
class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of these calls is part of the fixture: the loop makes routes 0 to 2, so the fans
    // route has index 4, which the listing test relies on.
    for (const char* method : {"GET", "PUT", "DELETE"}) Add(method, "/api/v1/tables/{name}");
    Add("GET", "/api/v1/tables");
    Add("PUT", "/api/v1/fans/{id}/lines/{line}");
    Add("GET", "/healthz");
  }

  void Add(const std::string& method, const std::string& pattern) {
    router_.Add(
        method, pattern,
        [method, pattern](const HttpRequest& request, const PathParams& params, Responder respond) {
          // The status is left untouched, so the 200 that Seen expects is the one a new
          // HttpResponse starts with.
          HttpResponse response;
          nlohmann::json seen;
          // "route" comes from the registration and "method" from the request; for HEAD the two
          // differ.
          seen["route"] = method + " " + pattern;
          seen["method"] = request.method;
          // Without path parameters the loop does not run and "params" is absent from the answer.
          for (const auto& [name, value] : params) seen["params"][name] = value;
          response.body = seen.dump();
          respond(std::move(response));
        });
  }

  // The one answer to a request; fails when there is none or more than one.
  HttpResponse Answer(const std::string& method, const std::string& target) {
    int answers = 0;
    HttpResponse answer;
    router_.Handle({method, target, {}, {}, "127.0.0.1", "http", ""}, [&](HttpResponse response) {
      ++answers;
      answer = std::move(response);
    });
    EXPECT_EQ(answers, 1) << method << " " << target;
    return answer;
  }

  nlohmann::json Seen(const std::string& method, const std::string& target) {
    const HttpResponse answer = Answer(method, target);
    EXPECT_EQ(answer.status, 200) << answer.body;
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing out of the test.
    return nlohmann::json::parse(answer.body, nullptr, false);
  }

  Router router_;
};

TEST_F(RouterTest, TakesTheRouteOfMethodAndPathWithItsParametersDecoded) {
  struct Case {
    std::string method;
    std::string target;
    std::string route;
    nlohmann::json params;
  };
  // A plus sign in a path stays a plus sign, while %20 becomes a space. The query is cut off
  // before matching, so "8?x=1" gives line "8" and no parameter x.
  const Case cases[] = {
      {"GET", "/api/v1/tables/evening", "GET /api/v1/tables/{name}", {{"name", "evening"}}},
      {"DELETE", "/api/v1/tables/evening", "DELETE /api/v1/tables/{name}", {{"name", "evening"}}},
      {"GET", "/api/v1/tables", "GET /api/v1/tables", nullptr},
      // Decoded after the path is cut at its slashes: %2F is part of the name.
      {"GET", "/api/v1/tables/a%2Fb%20c+d", "GET /api/v1/tables/{name}", {{"name", "a/b c+d"}}},
      {"PUT",
       "/api/v1/fans/3-1.2/lines/8?x=1",
       "PUT /api/v1/fans/{id}/lines/{line}",
       {{"id", "3-1.2"}, {"line", "8"}}},
      // Absolute form, which a server must take as well as a path.
      {"GET", "http://127.0.0.1:8080/healthz", "GET /healthz", nullptr},
      {"GET", "HTTP://[::1]/api/v1/tables/x?y", "GET /api/v1/tables/{name}", {{"name", "x"}}},
  };
  for (const Case& c : cases) {
    const nlohmann::json seen = Seen(c.method, c.target);
    EXPECT_EQ(seen["route"], c.route) << c.target;
    // A missing "params" is read as null, which equals the nullptr of the cases without
    // parameters.
    EXPECT_EQ(seen.value("params", nlohmann::json()), c.params) << c.target;
  }
}

TEST_F(RouterTest, HeadIsAnsweredByTheGetRoute) {
  const nlohmann::json seen = Seen("HEAD", "/api/v1/tables/evening");
  EXPECT_EQ(seen["route"], "GET /api/v1/tables/{name}");
  EXPECT_EQ(seen["method"], "HEAD");
}

TEST_F(RouterTest, APathNoRouteHasIsNoSuchRoute) {
  // A trailing or doubled slash makes an empty segment, which neither matches {name} or {id} nor
  // is dropped. Paths are case-sensitive, and a malformed escape such as %zz or %4 counts as no
  // route, not as a bad request.
  for (const char* target :
       {"/", "/api/v1/tables/", "/api/v1/tables/a/b", "/healthz/", "/API/v1/tables",
        "/api/v1/fans//lines/1", "*", "http://host", "/api/v1/tables/%zz", "/api/v1/tables/%4"}) {
    const HttpResponse answer = Answer("GET", target);
    EXPECT_EQ(answer.status, 404) << target;
    EXPECT_EQ(answer.Header("Content-Type"), "application/problem+json") << target;
    EXPECT_EQ(nlohmann::json::parse(answer.body)["type"], ProblemType(ProblemKind::NoSuchRoute))
        << target;
  }
}

TEST_F(RouterTest, AMethodThePathDoesNotTakeIs405WithTheMethodsItTakes) {
  struct Case {
    std::string method;
    std::string target;
    std::string allow;
  };
  // HEAD appears in Allow wherever GET is registered, although no route was added for it; the fans
  // route takes PUT alone and lists neither.
  const Case cases[] = {
      {"POST", "/api/v1/tables/evening", "GET, HEAD, PUT, DELETE"},
      {"DELETE", "/api/v1/tables", "GET, HEAD"},
      {"GET", "/api/v1/fans/1/lines/2", "PUT"},
      // Methods are case-sensitive.
      {"get", "/healthz", "GET, HEAD"},
  };
  for (const Case& c : cases) {
    const HttpResponse answer = Answer(c.method, c.target);
    EXPECT_EQ(answer.status, 405) << c.method << " " << c.target;
    EXPECT_EQ(answer.Header("Allow"), c.allow) << c.method << " " << c.target;
    const nlohmann::json problem = nlohmann::json::parse(answer.body);
    EXPECT_EQ(problem["type"], ProblemType(ProblemKind::MethodNotAllowed));
    EXPECT_NE(problem["detail"].get<std::string>().find(c.method), std::string::npos);
  }
}

TEST_F(RouterTest, ListsItsRoutesInTheOrderAdded) {
  const std::vector<Route> routes = router_.Routes();
  // Asserted, since the indexing below needs the elements to exist.
  ASSERT_EQ(routes.size(), 6u);
  EXPECT_EQ(routes[0].method, "GET");
  EXPECT_EQ(routes[0].pattern, "/api/v1/tables/{name}");
  EXPECT_EQ(routes[4].method, "PUT");
  EXPECT_EQ(routes[4].pattern, "/api/v1/fans/{id}/lines/{line}");
}

TEST(QueryParams, DecodesEachParameterAndKeepsTheFirstOfTwo) {
  // The first tick, 5, wins over 7. Here, unlike in a path, a plus sign is a space. A name without
  // "=" has an empty value, and a parameter with a broken escape is left out while its neighbours
  // are kept. The nameless "=x" and the empty pieces at the end must not disturb the others.
  const auto params = QueryParams("/p?tick=5&format=gif&tick=7&a+b=c%20d&flag&=x&bad=%g1&&");
  EXPECT_EQ(params.at("tick"), "5");
  EXPECT_EQ(params.at("format"), "gif");
  EXPECT_EQ(params.at("a b"), "c d");
  EXPECT_EQ(params.at("flag"), "");
  EXPECT_FALSE(params.contains("bad"));
  EXPECT_TRUE(QueryParams("/p").empty());
  EXPECT_TRUE(QueryParams("/p?").empty());
}

}  // namespace
}  // namespace rotalux
