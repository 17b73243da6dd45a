/*
 * Puts the health check and the API document on the router itself, then passes the router on for
 * the table and render routes. Its own two handlers answer at once, without the store or the
 * runner.
 */
#include "service/api/api_routes.h"

#include "service/api/json_response.h"
#include "service/api/openapi_document.h"
#include "service/api/render_routes.h"
#include "service/api/table_body.h"
#include "service/api/table_routes.h"

namespace rotalux {

void AddApiRoutes(Router& router, TableStore& store, RenderRunner run) {
  router.Add("GET", "/healthz", [](const HttpRequest&, const PathParams&, Responder respond) {
    respond(JsonResponse(200, {{"status", "ok"}}));
  });
  router.Add("GET", "/api/v1/openapi.json",
             [](const HttpRequest&, const PathParams&, Responder respond) {
               // The document as it was written, not made anew.
               HttpResponse document;
               // The status is not set here; it stays at what HttpResponse starts with.
               document.headers.emplace_back("Content-Type", std::string(kJsonType));
               document.body = std::string(OpenApiDocument());
               respond(std::move(document));
             });
  AddTableRoutes(router, store);
  AddRenderRoutes(router, std::move(run));
}

}  // namespace rotalux
