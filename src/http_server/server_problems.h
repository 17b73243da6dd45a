#pragma once

#include <string_view>

namespace rotalux {

// What the socket layer answers on its own, before any route sees a request.
enum class ServerProblem {
  Unreadable,      // 400: not an HTTP request Beast can parse
  BodyTooLarge,    // 413
  HeaderTooLarge,  // 431
  TooManyClients,  // 503
};

int ServerProblemStatus(ServerProblem problem);
// The application/problem+json body, with its fixed type, title and status.
std::string_view ServerProblemBody(ServerProblem problem);

inline constexpr std::string_view kProblemContentType = "application/problem+json";

}  // namespace rotalux
