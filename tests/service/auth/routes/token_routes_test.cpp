/*
 * Drives the token and pairing routes through a Router, with a real TokenStore on a temporary
 * folder and a clock the fixture holds still. Call builds a request, passes it to the router and
 * returns the answer. The tests compare that answer with what the store then says, so both the
 * HTTP reply and its effect on the tokens are checked.
 */
#include "service/auth/routes/token_routes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/api/problem.h"

namespace rotalux {
namespace {

using Json = nlohmann::json;

class TokenRoutesTest : public ::testing::Test {
 protected:
  TokenRoutesTest() {
    // The routes read the time through now_ at each call, so the times in the answers are known in
    // advance.
    AddTokenRoutes(router_, store_, [this] { return now_; });
  }

  // Sends one request and returns its answer. An empty type leaves the Content-Type header out
  // altogether, and caller stands for the name of the token the request was made with.
  HttpResponse Call(const std::string& method, const std::string& target, std::string body = {},
                    std::string type = "application/json", std::string caller = {}) {
    HttpRequest request{method, target, {}, std::move(body), "127.0.0.1"};
    if (!type.empty()) request.headers.emplace_back("Content-Type", type);
    request.caller = std::move(caller);
    std::optional<HttpResponse> answer;
    // The callback writes to a local variable, so the answer has to arrive before Handle returns.
    router_.Handle(request, [&](HttpResponse response) { answer = std::move(response); });
    EXPECT_TRUE(answer);
    // Without an answer the test has already failed; a default response lets it go on without
    // reading an empty optional.
    return answer.value_or(HttpResponse{});
  }

  static std::string TypeOf(const HttpResponse& response) {
    // A problem without a type gives an empty string, while a body that is not JSON throws and so
    // fails the test.
    return Json::parse(response.body).value("type", "");
  }

  // The order of these members matters: store_ is built from the path of dir_, and router_, whose
  // routes use store_ and now_, is destroyed first.
  QTemporaryDir dir_;
  TokenStore store_{dir_.path().toStdString()};
  // 1,800,000,000 seconds after the Unix epoch is 2027-01-15T08:00:00Z, the creation time expected
  // below. A code made then expires at 08:10.
  std::chrono::system_clock::time_point now_ =
      std::chrono::system_clock::from_time_t(1'800'000'000);
  Router router_;
};

TEST_F(TokenRoutesTest, ATokenIsMadeShownOnceListedWithoutItAndRevoked) {
  const HttpResponse made = Call("POST", "/api/v1/tokens", R"({"name":"phone","scope":"content"})");
  ASSERT_EQ(made.status, 201) << made.body;
  EXPECT_EQ(made.Header("Cache-Control"), "no-store");
  const Json body = Json::parse(made.body);
  EXPECT_EQ(body["name"], "phone");
  EXPECT_EQ(body["scope"], "content");
  EXPECT_EQ(body["created"], "2027-01-15T08:00:00Z");
  const std::string token = body["token"];
  EXPECT_EQ(std::get<TokenRecord>(store_.Check(token)).name, "phone");

  const HttpResponse list = Call("GET", "/api/v1/tokens");
  // Comparing the whole document also rules out extra fields, such as a digest, in the listing.
  EXPECT_EQ(
      Json::parse(list.body),
      (Json{{"tokens",
             {{{"name", "phone"}, {"scope", "content"}, {"created", "2027-01-15T08:00:00Z"}}}}}));
  EXPECT_EQ(list.body.find(token), std::string::npos);

  EXPECT_EQ(TypeOf(Call("POST", "/api/v1/tokens", R"({"name":"phone","scope":"read"})")),
            ProblemType(ProblemKind::TokenNameTaken));
  EXPECT_EQ(Call("DELETE", "/api/v1/tokens/phone").status, 204);
  // The store is asked directly, since a 204 alone does not show that the token has stopped
  // working.
  EXPECT_TRUE(std::holds_alternative<NotAToken>(store_.Check(token)));
  EXPECT_EQ(TypeOf(Call("DELETE", "/api/v1/tokens/phone")), ProblemType(ProblemKind::NoSuchToken));
}

TEST_F(TokenRoutesTest, SelfRevokesTheCallersToken) {
  const NewToken made = std::get<NewToken>(store_.Create("self-made", Scope::Read, now_));
  // The result is not needed; std::get throws if the token was not made, which fails the test.
  std::get<NewToken>(store_.Create("other", Scope::Read, now_));
  // The path says self, but the token revoked is the one named by the caller, here self-made.
  EXPECT_EQ(Call("DELETE", "/api/v1/tokens/self", {}, {}, "self-made").status, 204);
  EXPECT_TRUE(std::holds_alternative<NotAToken>(store_.Check(made.token)));
  // The other token must survive.
  EXPECT_EQ(std::get<std::vector<TokenRecord>>(store_.List()).size(), 1u);
}

TEST_F(TokenRoutesTest, ACodeMadeIsExchangedOnceForAToken) {
  const HttpResponse code = Call("POST", "/api/v1/pairing", R"({"scope":"read"})");
  ASSERT_EQ(code.status, 201) << code.body;
  EXPECT_EQ(code.Header("Cache-Control"), "no-store");
  const Json made = Json::parse(code.body);
  EXPECT_EQ(made["scope"], "read");
  EXPECT_EQ(made["expires"], "2027-01-15T08:10:00Z");
  const std::string pair = Json{{"code", made["code"]}, {"name", "tablet"}}.dump();
  const HttpResponse paired = Call("POST", "/api/v1/pair", pair);
  ASSERT_EQ(paired.status, 201) << paired.body;
  EXPECT_EQ(Json::parse(paired.body)["name"], "tablet");
  EXPECT_EQ(Json::parse(paired.body)["scope"], "read");
  const HttpResponse again = Call("POST", "/api/v1/pair", pair);
  EXPECT_EQ(again.status, 410);
  // The refusal has to tell the user which command gives a new code.
  EXPECT_NE(Json::parse(again.body)["detail"].get<std::string>().find("rotaluxd pair"),
            std::string::npos);

  // The first code is spent, so a new one must be pending for the next attempt to be wrong rather
  // than void.
  Call("POST", "/api/v1/pairing", R"({"scope":"admin"})");
  EXPECT_EQ(TypeOf(Call("POST", "/api/v1/pair", R"({"code":"2222-2222"})")),
            ProblemType(ProblemKind::WrongCode));
}

// Bodies refused before the store is asked: nothing is made.
TEST_F(TokenRoutesTest, ABodyOfAnotherTypeOrShapeIsRefusedNamingWhatIsWrong) {
  // Each case is one request with the status and the field its problem should name; an empty field
  // means none is named. Media types are refused with 415 even when the body is good. An unknown
  // member is refused by its own name, and a null name is not taken as a missing one. The
  // 2000-letter name makes the body too large, so it gets 413 and not a 400 about the name.
  const struct {
    const char* target;
    std::string body;
    const char* type;
    int status;
    const char* field;
  } cases[] = {
      {"/api/v1/tokens", R"({"name":"a","scope":"read"})", "", 415, ""},
      {"/api/v1/tokens", R"({"name":"a","scope":"read"})", "text/plain", 415, ""},
      {"/api/v1/pairing", R"({"scope":"read"})", "application/x-www-form-urlencoded", 415, ""},
      {"/api/v1/pair", R"({"code":"2222-2222"})", "text/plain", 415, ""},
      {"/api/v1/tokens", "{", "application/json", 400, ""},
      {"/api/v1/tokens", "[]", "application/json", 400, ""},
      {"/api/v1/tokens", R"({"name":"a","scope":"root"})", "application/json", 400, "scope"},
      {"/api/v1/tokens", R"({"name":"a"})", "application/json", 400, "scope"},
      {"/api/v1/tokens", R"({"scope":"read"})", "application/json", 400, "name"},
      {"/api/v1/tokens", R"({"name":7,"scope":"read"})", "application/json", 400, "name"},
      {"/api/v1/tokens", R"({"name":"a","scope":"read","admin":true})", "application/json", 400,
       "admin"},
      {"/api/v1/tokens", R"({"name":"no/slash","scope":"read"})", "application/json", 400, "name"},
      {"/api/v1/pair", R"({"name":"a"})", "application/json", 400, "code"},
      {"/api/v1/pair", R"({"code":"2222-2222","name":null})", "application/json", 400, "name"},
      {"/api/v1/tokens", R"({"name":")" + std::string(2000, 'a') + R"(","scope":"read"})",
       "application/json", 413, ""},
  };
  for (const auto& c : cases) {
    const HttpResponse answer = Call("POST", c.target, c.body, c.type);
    EXPECT_EQ(answer.status, c.status) << c.target << " " << c.body;
    const Json problem = Json::parse(answer.body);
    // A problem without a field reads as an empty string, which is what the cases without one
    // expect.
    EXPECT_EQ(problem.value("field", ""), c.field) << c.body;
  }
  // One look at the end covers the whole table: had any case made a token, it would be listed
  // here.
  EXPECT_TRUE(std::get<std::vector<TokenRecord>>(store_.List()).empty());
}

}  // namespace
}  // namespace rotalux
