#pragma once

#include "service/api/router.h"
#include "service/store/table_store.h"

namespace rotalux {

// The stored tables: GET /api/v1/tables (names, digests, times), and
// GET | PUT | DELETE /api/v1/tables/{name}, with ETags and If-Match, so two
// people editing in turn cannot overwrite each other unawares.
void AddTableRoutes(Router& router, TableStore& store);

}  // namespace rotalux
