#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "http/http_message.h"
#include "service/api/router.h"
#include "service/auth/token_store.h"
#include "service/gate/failure_limit.h"
#include "service/gate/request_log.h"
#include "service/gate/route_access.h"

namespace rotalux {

struct GateSettings {
  // The reverse proxies whose X-Forwarded-For names the client, as the
  // socket layer writes addresses ("127.0.0.1", "::1").
  std::vector<std::string> trustedProxies;
  // The origin browsers reach the service by ("https://fans.example.org"),
  // when it is not the scheme and Host a request comes with (behind a proxy).
  std::optional<std::string> publicOrigin;
};

// Whose token this is: the store's answer.
using TokenCheck =
    std::function<std::variant<TokenRecord, NotAToken, AuthFault>(std::string_view token)>;

// The gate in front of the router: it lets a request reach its route only
// with what the route needs (RouteAccess), refuses changes from other sites'
// pages, limits the failing credentials of each client address (FailureLimit)
// and hands a record of every request to the log. A token's name is the
// request's `caller` before its route runs. A store that cannot answer lets
// nothing in.
class RequestGate {
 public:
  struct Parts {
    const Router& router;
    TokenCheck check;
    std::function<std::chrono::steady_clock::time_point()> clock;
    std::function<void(const RequestRecord&)> log;
    GateSettings settings;
    // Why the store could not answer, for the service's log: the client is
    // told only that it cannot, without the store's paths.
    std::function<void(const std::string&)> notice;
  };

  explicit RequestGate(Parts parts);

  // The RequestHandler of the service. The gate outlives the answers it
  // passes on, which may come later.
  void Handle(HttpRequest request, Responder respond);

 private:
  // The answer that refuses the request, or none to let it in with its
  // caller set.
  std::optional<HttpResponse> Admit(HttpRequest& request, const Route* route,
                                    const std::string& client);
  std::optional<HttpResponse> AdmitToken(HttpRequest& request, Access access,
                                         const std::string& client);

  Parts parts_;
  FailureLimit failures_;
};

}  // namespace rotalux
