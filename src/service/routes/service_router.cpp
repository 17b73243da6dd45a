#include "service/routes/service_router.h"

#include "service/api/api_routes.h"
#include "service/fans/routes/fan_routes.h"

namespace rotalux {

Router ServiceRouter(ServiceParts parts) {
  Router router;
  AddApiRoutes(router, parts.store, std::move(parts.run));
  AddFanRoutes(router, parts.fleet, parts.events);
  return router;
}

}  // namespace rotalux
