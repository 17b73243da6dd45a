#include "service/api/api_routes.h"

#include "service/api/openapi_document.h"
#include "service/api/render_routes.h"
#include "service/api/table_routes.h"

namespace rotalux {

namespace {

HttpResponse Json(std::string body) {
  HttpResponse response;
  response.headers.emplace_back("Content-Type", "application/json");
  response.body = std::move(body);
  return response;
}

}  // namespace

void AddApiRoutes(Router& router, TableStore& store, RenderRunner run) {
  router.Add("GET", "/healthz", [](const HttpRequest&, const PathParams&, Responder respond) {
    respond(Json(R"({"status":"ok"})"));
  });
  router.Add("GET", "/api/v1/openapi.json",
             [](const HttpRequest&, const PathParams&, Responder respond) {
               respond(Json(std::string(OpenApiDocument())));
             });
  AddTableRoutes(router, store);
  AddRenderRoutes(router, std::move(run));
}

}  // namespace rotalux
