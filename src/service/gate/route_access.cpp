/*
 * Maps a request to the access it needs, by method and path. RouteAccess tries its rules in order
 * and the first match decides, so narrower rules stand before wider ones, and what no rule names
 * is Content. UnroutedAccess covers requests without a route, using the same test for page paths.
 */
#include "service/gate/route_access.h"

#include <optional>
#include <string>
#include <vector>

namespace rotalux {

namespace {

constexpr std::string_view kApiRoot = "api";
constexpr std::string_view kPair = "/api/v1/pair";
constexpr std::string_view kPairing = "/api/v1/pairing";
constexpr std::string_view kTokens = "/api/v1/tokens";
constexpr std::string_view kSelf = "/api/v1/tokens/self";

bool Looks(std::string_view method) {
  return method == "GET" || method == "HEAD";
}

// The page's files and health: every path outside /api/. The one place
// that says which paths are the web page's.
bool IsPagePath(const std::vector<std::string>& parts) {
  // The whole first part is compared, so "/apis/x" is a page path and "/api/x" is not; a path
  // without parts is the page's root.
  return parts.empty() || parts.front() != kApiRoot;
}

}  // namespace

Access RouteAccess(const Route& route) {
  const std::string_view pattern = route.pattern;
  if (pattern == kPair) return Access::Open;
  if (Looks(route.method) && IsPagePath(PathParts(pattern).value_or(std::vector<std::string>{}))) {
    return Access::Open;
  }
  // Has to come before the tokens rule, whose prefix also covers this path and would ask for
  // admin.
  if (route.method == "DELETE" && pattern == kSelf) return Access::AnyToken;
  // Comes before the read rule, so that even a GET of tokens or pairing asks for admin. The added
  // "/" keeps a path such as "/api/v1/tokensets" out.
  if (pattern == kPairing || pattern == kTokens ||
      pattern.starts_with(std::string(kTokens) + "/")) {
    return Access::Admin;
  }
  if (Looks(route.method)) return Access::Read;
  if (route.method == "POST" && (pattern == "/api/v1/preview" || pattern == "/api/v1/pictures")) {
    return Access::Read;
  }
  return Access::Content;
}

Access UnroutedAccess(const HttpRequest& request) {
  const std::optional<std::vector<std::string>> parts = PathParts(request.target);
  return parts && Looks(request.method) && IsPagePath(*parts) ? Access::Open : Access::AnyToken;
}

bool TakesPairingCode(const Route& route) {
  return route.method == "POST" && route.pattern == kPair;
}

}  // namespace rotalux
