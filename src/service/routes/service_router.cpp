#include "service/routes/service_router.h"

#include "service/api/api_routes.h"

namespace rotalux {

Router ServiceRouter(ServiceParts parts) {
  Router router;
  AddApiRoutes(router, parts.store, std::move(parts.run));
  return router;
}

}  // namespace rotalux
