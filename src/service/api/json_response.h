#pragma once

#include <nlohmann/json.hpp>

#include "http/http_message.h"

namespace rotalux {

// A JSON answer: the document on one line, application/json, any bytes of
// its strings that are not UTF-8 replaced rather than thrown at.
HttpResponse JsonResponse(int status, const nlohmann::ordered_json& body);

}  // namespace rotalux
