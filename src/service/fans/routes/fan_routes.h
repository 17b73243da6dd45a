#pragma once

#include "service/api/router.h"
#include "service/events/event_hub.h"
#include "service/fans/fleet.h"

namespace rotalux {

// GET /api/v1/fans, GET /api/v1/fans/{id}, GET and PUT
// /api/v1/fans/{id}/table, PUT /api/v1/fans/{id}/lines/{line}, POST
// /api/v1/send and GET /api/v1/events. A PUT or a send is answered once its
// downloads have ended, with the warnings on the table's texts.
void AddFanRoutes(Router& router, Fleet& fleet, EventHub& events);

}  // namespace rotalux
