#pragma once

#include <string>
#include <vector>

#include "http/http_message.h"

namespace rotalux {

// The address a request's client is counted by. From a trusted proxy (its
// address as the socket layer writes it: "127.0.0.1", "::1"), the right-most
// X-Forwarded-For address that is not itself a trusted proxy, as each proxy
// appends the address it was reached from; from anyone else the peer, since
// anyone may send that field.
std::string ClientAddress(const HttpRequest& request,
                          const std::vector<std::string>& trustedProxies);

}  // namespace rotalux
