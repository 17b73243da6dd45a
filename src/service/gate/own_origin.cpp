/*
 * Brings origins to one comparable form and uses it to tell whether a change comes from the
 * service's own pages. FromOwnOrigin passes both the Origin field and the expected origin through
 * NormalOrigin, so case, default port and path make no difference.
 */
#include "service/gate/own_origin.h"

#include <cctype>

namespace rotalux {

std::optional<std::string> NormalOrigin(std::string_view url) {
  std::string text(url);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t colon = text.find("://");
  if (colon == std::string::npos) return std::nullopt;
  const std::string scheme = text.substr(0, colon);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string host = text.substr(colon + 3, text.find_first_of("/?#", colon + 3) - colon - 3);
  const std::string defaultPort = scheme == "http" ? ":80" : ":443";
  if (host.ends_with(defaultPort)) host.resize(host.size() - defaultPort.size());
  if (host.empty()) return std::nullopt;
  return scheme + "://" + host;
}

bool FromOwnOrigin(const HttpRequest& request, const std::optional<std::string>& publicOrigin) {
  if (request.method == "GET" || request.method == "HEAD") return true;
  const std::optional<std::string_view> origin = request.Header("Origin");
  if (!origin) return true;
  const std::optional<std::string> theirs = NormalOrigin(*origin);
  // Refused here, since two texts that are both no origin would compare equal below, as two empty
  // optionals.
  if (!theirs) return false;
  if (publicOrigin) return theirs == NormalOrigin(*publicOrigin);
  const std::optional<std::string_view> host = request.Header("Host");
  return host && theirs == NormalOrigin(request.scheme + "://" + std::string(*host));
}

}  // namespace rotalux
