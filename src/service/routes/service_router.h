#pragma once

#include <chrono>
#include <functional>

#include "service/api/render_runner.h"
#include "service/api/router.h"
#include "service/auth/token_store.h"
#include "service/events/event_hub.h"
#include "service/fans/fleet.h"
#include "service/store/table_store.h"

namespace rotalux {

// The parts of the service its routes answer from.
struct ServiceParts {
  TableStore& store;
  RenderRunner run;
  Fleet& fleet;
  EventHub& events;
  TokenStore& tokens;
  // The time tokens are made at and pairing codes expire from.
  std::function<std::chrono::system_clock::time_point()> wallClock;
};

// The whole service's router, every part's routes in it: the API document
// lists exactly these.
Router ServiceRouter(ServiceParts parts);

}  // namespace rotalux
