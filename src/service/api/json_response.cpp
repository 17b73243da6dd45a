/*
 * Turns an ordered JSON value into a complete response, keeping its members in the order the
 * caller gave them.
 */
#include "service/api/json_response.h"

#include "service/api/table_body.h"

namespace rotalux {

HttpResponse JsonResponse(int status, const nlohmann::ordered_json& body) {
  HttpResponse response;
  response.status = status;
  response.headers.emplace_back("Content-Type", std::string(kJsonType));
  response.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return response;
}

}  // namespace rotalux
