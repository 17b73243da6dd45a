/*
 * Builds a router by letting the API, fan and token parts add their routes in turn, each handed
 * the members of `parts` it answers from.
 */
#include "service/routes/service_router.h"

#include "service/api/api_routes.h"
#include "service/auth/routes/token_routes.h"
#include "service/fans/routes/fan_routes.h"

namespace rotalux {

Router ServiceRouter(ServiceParts parts) {
  Router router;
  AddApiRoutes(router, parts.store, std::move(parts.run));
  AddFanRoutes(router, parts.fleet, parts.events);
  AddTokenRoutes(router, parts.tokens, std::move(parts.wallClock));
  return router;
}

}  // namespace rotalux
