#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "http/http_message.h"
#include "service/api/problem.h"
#include "service/api/router.h"
#include "service/events/event_hub.h"
#include "service/fans/fleet.h"

namespace rotalux {

// The media type of a table as a .led file.
inline constexpr std::string_view kLedMediaType = "application/vnd.rotalux.led";

// The table a request's body holds (JSON or a .led file, by its
// Content-Type), or the problem with it.
using TableBodyReader =
    std::function<std::variant<TableToSend, Problem>(const HttpRequest& request)>;

// GET /api/v1/fans, GET /api/v1/fans/{id}, GET and PUT
// /api/v1/fans/{id}/table, POST /api/v1/send and GET /api/v1/events. A PUT
// or a send is answered once its downloads have ended.
void AddFanRoutes(Router& router, Fleet& fleet, EventHub& events, TableBodyReader readTable);

}  // namespace rotalux
