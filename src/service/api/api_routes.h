#pragma once

#include "service/api/render_runner.h"
#include "service/api/router.h"
#include "service/store/table_store.h"

namespace rotalux {

// The routes beyond the fans: /healthz, the API document, the stored tables,
// the preview and pictures.
void AddApiRoutes(Router& router, TableStore& store, RenderRunner run);

}  // namespace rotalux
