#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "service/api/openapi_document.h"
#include "service/fans/fleet_rig.h"
#include "service/fans/routes/fleet_events.h"
#include "service/gate/route_access.h"
#include "service/routes/service_router.h"

namespace rotalux {
namespace {

using RouteKey = std::pair<std::string, std::string>;

class ServiceRouterTest : public ::testing::Test {
 protected:
  HttpResponse Get(const std::string& target) {
    HttpResponse answer;
    int answers = 0;
    router_.Handle({"GET", target, {}, {}, "127.0.0.1", "http", ""}, [&](HttpResponse response) {
      ++answers;
      answer = std::move(response);
    });
    EXPECT_EQ(answers, 1);
    return answer;
  }

  // Handles the request and ticks the fans until it is answered.
  HttpResponse Call(const std::string& method, const std::string& target, std::string body,
                    std::vector<HeaderField> headers) {
    std::optional<HttpResponse> answer;
    router_.Handle({method, target, std::move(headers), std::move(body), "127.0.0.1", "http", ""},
                   [&](HttpResponse response) { answer = std::move(response); });
    rig_.TickUntil([&] { return answer.has_value(); });
    EXPECT_TRUE(answer) << method << " " << target << " is never answered";
    return answer.value_or(HttpResponse{});
  }

  ServiceRouterTest() {
    rig_.transfer.hid.AddFan();
    rig_.transfer.hid.AddFan(testing::Behaving([](FanBehaviour& b) { b.heldElsewhere = true; }));
    rig_.events = &fleetEvents_;
    rig_.StartFleet();
    router_ = ServiceRouter(
        {store_, [](std::function<HttpResponse()> render, Responder respond) { respond(render()); },
         *rig_.fleet, hub_, tokens_, [] { return std::chrono::system_clock::now(); }});
  }

  QTemporaryDir dir_;
  TableStore store_{dir_.filePath("tables").toStdString()};
  TokenStore tokens_{dir_.path().toStdString()};
  testing::FleetRig rig_;
  EventHub hub_;
  FleetEvents fleetEvents_{hub_};
  Router router_;
};

TEST_F(ServiceRouterTest, TheDocumentListsExactlyTheRoutesOfTheRouter) {
  const nlohmann::json document = nlohmann::json::parse(OpenApiDocument());
  std::set<RouteKey> documented;
  for (const auto& [path, item] : document["paths"].items()) {
    for (const auto& [key, operation] : item.items()) {
      if (key == "parameters") continue;
      std::string method = key;
      for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      documented.emplace(method, path);
    }
  }
  std::set<RouteKey> routed;
  for (const Route& route : router_.Routes()) routed.emplace(route.method, route.pattern);
  for (const RouteKey& key : documented) {
    EXPECT_TRUE(routed.contains(key))
        << "documented, not routed: " << key.first << " " << key.second;
  }
  for (const RouteKey& key : routed) {
    EXPECT_TRUE(documented.contains(key))
        << "routed, not documented: " << key.first << " " << key.second;
  }
}

// Every {name} of a path is a parameter the document describes.
TEST_F(ServiceRouterTest, EveryPathPartIsADescribedParameter) {
  const nlohmann::json document = nlohmann::json::parse(OpenApiDocument());
  for (const auto& [path, item] : document["paths"].items()) {
    std::set<std::string> described;
    for (const auto& parameter : item.value("parameters", nlohmann::json::array())) {
      if (parameter["in"] == "path") described.insert(parameter["name"].get<std::string>());
    }
    for (std::size_t open = path.find('{'); open != std::string::npos;
         open = path.find('{', open + 1)) {
      const std::string name = path.substr(open + 1, path.find('}', open) - open - 1);
      EXPECT_TRUE(described.contains(name)) << path << " {" << name << "}";
    }
  }
}

// What an operation's security says is what the gate asks: none for the
// open routes, a token of any scope, or one of the scope named.
TEST_F(ServiceRouterTest, EachOperationsSecurityIsWhatTheGateAsks) {
  const nlohmann::json document = nlohmann::json::parse(OpenApiDocument());
  for (const Route& route : router_.Routes()) {
    std::string method = route.method;
    for (char& c : method) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const nlohmann::json& operation = document["paths"][route.pattern][method];
    const std::string where = route.method + " " + route.pattern;
    const Access access = RouteAccess(route);
    if (access == Access::Open) {
      EXPECT_FALSE(operation.contains("security")) << where;
      continue;
    }
    const nlohmann::json scopes = access == Access::AnyToken  ? nlohmann::json::array()
                                  : access == Access::Read    ? nlohmann::json{"read"}
                                  : access == Access::Content ? nlohmann::json{"content"}
                                                              : nlohmann::json{"admin"};
    EXPECT_EQ(operation.value("security", nlohmann::json()), (nlohmann::json{{{"bearer", scopes}}}))
        << where;
    for (const char* status : {"401", "403", "429"}) {
      EXPECT_TRUE(operation["responses"].contains(status)) << where << " " << status;
    }
    if (operation.contains("requestBody") &&
        operation["requestBody"]["content"].contains("application/json")) {
      EXPECT_TRUE(operation["responses"].contains("415")) << where;
    }
  }
}

TEST_F(ServiceRouterTest, AnswersHealthAndItsDocument) {
  const HttpResponse health = Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(nlohmann::json::parse(health.body), (nlohmann::json{{"status", "ok"}}));
  const HttpResponse document = Get("/api/v1/openapi.json");
  EXPECT_EQ(document.Header("Content-Type"), "application/json");
  EXPECT_EQ(nlohmann::json::parse(document.body)["openapi"], "3.1.0");
}

const nlohmann::json& Resolved(const nlohmann::json& document, const nlohmann::json& schema) {
  if (!schema.contains("$ref")) return schema;
  // "#/components/schemas/Outcome" as a JSON pointer into the document.
  return document.at(nlohmann::json::json_pointer(schema["$ref"].get<std::string>().substr(1)));
}

// The members an answer's schema requires are there, and those it names
// with a fixed set of values have one of them, through $ref, allOf, the
// items of arrays and the members of objects.
void ExpectFits(const nlohmann::json& document, const nlohmann::json& value,
                const nlohmann::json& reference, const std::string& where) {
  const nlohmann::json& schema = Resolved(document, reference);
  if (schema.contains("allOf")) {
    for (const auto& part : schema["allOf"]) ExpectFits(document, value, part, where);
  }
  if (schema.contains("enum")) {
    EXPECT_TRUE(std::ranges::find(schema["enum"], value) != schema["enum"].end())
        << where << ": " << value << " is none of " << schema["enum"];
  }
  if (value.is_array() && schema.contains("items")) {
    for (const auto& item : value) ExpectFits(document, item, schema["items"], where + "[]");
  }
  if (!value.is_object()) return;
  if (schema.contains("required")) {
    for (const auto& name : schema["required"]) {
      EXPECT_TRUE(value.contains(name)) << where << " lacks " << name << ": " << value;
    }
  }
  if (!schema.contains("properties")) return;
  for (const auto& [name, member] : schema["properties"].items()) {
    if (value.contains(name)) ExpectFits(document, value[name], member, where + "." + name);
  }
}

// Real answers, a success and a failure of each send among them, against
// the schemas the document gives for their route and status.
TEST_F(ServiceRouterTest, AnswersFitTheirSchemasInTheDocument) {
  const nlohmann::json document = nlohmann::json::parse(OpenApiDocument());
  const std::string table =
      R"({"format":"rotalux-table/1","lines":[{"text":"A中","turn":"clockwise"}]})";
  const std::vector<HeaderField> json = {{"Content-Type", "application/json"}};
  const struct {
    const char* method;
    const char* path;
    std::string target;
    std::string body;
    int status;
  } cases[] = {
      {"put", "/api/v1/fans/{id}/table", "/api/v1/fans/1-1/table", table, 200},
      {"put", "/api/v1/fans/{id}/table", "/api/v1/fans/1-2/table", table, 502},
      {"put", "/api/v1/fans/{id}/lines/{line}", "/api/v1/fans/1-1/lines/2", R"({"text":"B"})", 200},
      {"put", "/api/v1/fans/{id}/lines/{line}", "/api/v1/fans/1-1/lines/2", R"({"turn":"up"})",
       422},
      {"put", "/api/v1/fans/{id}/lines/{line}", "/api/v1/fans/1-2/lines/1", "{}", 409},
      {"post", "/api/v1/send", "/api/v1/send", R"({"fans":["1-1"],"table":)" + table + "}", 200},
      {"post", "/api/v1/send", "/api/v1/send", R"({"fans":"all","table":)" + table + "}", 502},
      {"get", "/api/v1/fans", "/api/v1/fans", "", 200},
      {"get", "/api/v1/fans/{id}", "/api/v1/fans/1-1", "", 200},
      {"get", "/api/v1/fans/{id}/table", "/api/v1/fans/1-1/table", "", 200},
      {"post", "/api/v1/tokens", "/api/v1/tokens", R"({"name":"hub","scope":"read"})", 201},
      {"get", "/api/v1/tokens", "/api/v1/tokens", "", 200},
      {"post", "/api/v1/pairing", "/api/v1/pairing", R"({"scope":"content"})", 201},
      {"post", "/api/v1/pair", "/api/v1/pair", R"({"code":"2222-2222"})", 403},
  };
  for (const auto& c : cases) {
    const std::string method = c.method;
    std::string upper = method;
    for (char& letter : upper) letter = static_cast<char>(std::toupper(letter));
    const HttpResponse answer =
        Call(upper, c.target, c.body, c.body.empty() ? std::vector<HeaderField>{} : json);
    const std::string where = upper + " " + c.target + " " + std::to_string(c.status);
    ASSERT_EQ(answer.status, c.status) << where << ": " << answer.body;
    const nlohmann::json& responses = document["paths"][c.path][method]["responses"];
    ASSERT_TRUE(responses.contains(std::to_string(c.status))) << where << " is not documented";
    const nlohmann::json& response = Resolved(document, responses[std::to_string(c.status)]);
    const std::string type(answer.Header("Content-Type").value_or(""));
    ASSERT_TRUE(response["content"].contains(type)) << where << " answers " << type;
    ExpectFits(document, nlohmann::json::parse(answer.body), response["content"][type]["schema"],
               where);
  }
  // A code exchanged for a token.
  const auto code = std::get<NewPairingCode>(
      tokens_.MakePairingCode(Scope::Read, std::chrono::system_clock::now()));
  const HttpResponse paired =
      Call("POST", "/api/v1/pair", R"({"code":")" + code.code + R"("})", json);
  ASSERT_EQ(paired.status, 201) << paired.body;
  ExpectFits(document, nlohmann::json::parse(paired.body),
             Resolved(document, document["paths"]["/api/v1/pair"]["post"]["responses"]
                                        ["201"])["content"]["application/json"]["schema"],
             "POST /api/v1/pair 201");
}

}  // namespace
}  // namespace rotalux
