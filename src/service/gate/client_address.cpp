#include "service/gate/client_address.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace rotalux {

namespace {

constexpr std::string_view kForwardedFor = "X-Forwarded-For";

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// An address as compared: without the spaces around it, in lower case (an
// IPv6 address may be written in either).
std::string Plain(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::string plain(text);
  for (char& c : plain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain;
}

bool Trusted(const std::string& address, const std::vector<std::string>& trustedProxies) {
  return std::ranges::any_of(trustedProxies,
                             [&](const std::string& proxy) { return Plain(proxy) == address; });
}

// Every address the fields name, in order: several fields are one list.
std::vector<std::string> ForwardedFor(const HttpRequest& request) {
  std::vector<std::string> addresses;
  for (const auto& [name, value] : request.headers) {
    if (!SameName(name, kForwardedFor)) continue;
    std::string_view rest = value;
    while (true) {
      const std::size_t comma = rest.find(',');
      addresses.push_back(Plain(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return addresses;
}

}  // namespace

std::string ClientAddress(const HttpRequest& request,
                          const std::vector<std::string>& trustedProxies) {
  std::string client = Plain(request.peer);
  if (!Trusted(client, trustedProxies)) return client;
  const std::vector<std::string> forwarded = ForwardedFor(request);
  for (auto it = forwarded.rbegin(); it != forwarded.rend(); ++it) {
    // An empty entry is no address; the proxy that passed it on is the client.
    if (it->empty()) return client;
    client = *it;
    if (!Trusted(client, trustedProxies)) return client;
  }
  return client;
}

}  // namespace rotalux
