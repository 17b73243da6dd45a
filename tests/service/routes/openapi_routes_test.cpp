#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "service/api/openapi_document.h"
#include "service/routes/service_router.h"

namespace rotalux {
namespace {

using RouteKey = std::pair<std::string, std::string>;

// The fan part's routes, which the document lists and the fan part's router
// adds once it joins ServiceRouter; then this list is emptied, and until then
// the test fails if any of them is already there.
const std::set<RouteKey> kFanRoutesToJoin = {
    {"GET", "/api/v1/fans"},
    {"GET", "/api/v1/fans/{id}/table"},
    {"PUT", "/api/v1/fans/{id}/table"},
    {"PUT", "/api/v1/fans/{id}/lines/{line}"},
    {"POST", "/api/v1/send"},
    {"GET", "/api/v1/events"},
};

class ServiceRouterTest : public ::testing::Test {
 protected:
  HttpResponse Get(const std::string& target) {
    HttpResponse answer;
    int answers = 0;
    router_.Handle({"GET", target, {}, {}, "127.0.0.1"}, [&](HttpResponse response) {
      ++answers;
      answer = std::move(response);
    });
    EXPECT_EQ(answers, 1);
    return answer;
  }

  QTemporaryDir dir_;
  TableStore store_{dir_.filePath("tables").toStdString()};
  Router router_ = ServiceRouter(
      {store_, [](std::function<HttpResponse()> render, Responder respond) { respond(render()); }});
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
  for (const Route& route : router_.Routes()) {
    EXPECT_FALSE(kFanRoutesToJoin.contains({route.method, route.pattern}))
        << route.method << " " << route.pattern << " has joined: take it off kFanRoutesToJoin";
    routed.emplace(route.method, route.pattern);
  }
  routed.insert(kFanRoutesToJoin.begin(), kFanRoutesToJoin.end());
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

TEST_F(ServiceRouterTest, AnswersHealthAndItsDocument) {
  const HttpResponse health = Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(nlohmann::json::parse(health.body), (nlohmann::json{{"status", "ok"}}));
  const HttpResponse document = Get("/api/v1/openapi.json");
  EXPECT_EQ(document.Header("Content-Type"), "application/json");
  EXPECT_EQ(nlohmann::json::parse(document.body)["openapi"], "3.1.0");
}

}  // namespace
}  // namespace rotalux
