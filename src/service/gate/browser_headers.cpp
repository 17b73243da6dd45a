/*
 * Appends three fixed headers to a response; a second call on the same response would repeat them.
 */
#include "service/gate/browser_headers.h"

namespace rotalux {

void AddBrowserHeaders(HttpResponse& response) {
  response.headers.emplace_back("Content-Security-Policy", kContentSecurityPolicy);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
}

}  // namespace rotalux
