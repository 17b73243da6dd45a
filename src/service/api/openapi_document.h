#pragma once

#include <string_view>

namespace rotalux {

// The OpenAPI 3.1 document of every route of the service, as committed in
// openapi.json beside this file and compiled into the program.
std::string_view OpenApiDocument();

}  // namespace rotalux
