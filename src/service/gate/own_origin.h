#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http/http_message.h"

namespace rotalux {

// An origin as compared: "scheme://host[:port]" in lower case, without the
// scheme's default port (80, 443) and without any path; none when the text
// is not an http or https URL ("null" among them).
std::optional<std::string> NormalOrigin(std::string_view url);

// Whether the request may be a change: GET and HEAD always; any other method
// only without an Origin field or with the service's own origin, which is
// `publicOrigin` when one is given, else the request's scheme and Host.
// A browser sends the Origin of the page that made the request; a page of
// another site is not to change anything here.
bool FromOwnOrigin(const HttpRequest& request, const std::optional<std::string>& publicOrigin);

}  // namespace rotalux
