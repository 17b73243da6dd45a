#pragma once

#include "service/api/render_runner.h"
#include "service/api/router.h"
#include "service/store/table_store.h"

namespace rotalux {

// The parts of the service its routes answer from.
struct ServiceParts {
  TableStore& store;
  RenderRunner run;
};

// The whole service's router, every part's routes in it: the API document
// lists exactly these.
Router ServiceRouter(ServiceParts parts);

}  // namespace rotalux
