#pragma once

#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "http/http_message.h"

namespace rotalux {

// The limits the socket layer keeps on what arrives, each with its default.
struct HttpServerSettings {
  static constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
  static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
  static constexpr std::chrono::milliseconds kHeaderTimeout = std::chrono::seconds(10);
  static constexpr std::chrono::milliseconds kIdleTimeout = std::chrono::seconds(60);
  static constexpr std::size_t kMaxConnections = 512;
  static constexpr std::size_t kMaxConnectionsPerAddress = 64;

  // The request line and the header fields together.
  std::size_t max_header_bytes = kMaxHeaderBytes;
  // A body's limit unless `body_limit` gives one for its request.
  std::size_t max_body_bytes = kMaxBodyBytes;
  // From the request's first byte (or the connection's start, its TLS handshake
  // included) to its last header field.
  std::chrono::milliseconds header_timeout = kHeaderTimeout;
  // From a response to the next request's first byte; a body that stalls this long is
  // dropped too.
  std::chrono::milliseconds idle_timeout = kIdleTimeout;
  // Connections open at once, streams included; the next is answered 503 and closed.
  std::size_t max_connections = kMaxConnections;
  // Connections open at once from one TCP peer address; the next is answered 503 and closed.
  std::size_t max_connections_per_address = kMaxConnectionsPerAddress;
  // Peers that `max_connections_per_address` does not apply to: the trusted
  // reverse proxies, through which every client comes. The total still does.
  std::vector<boost::asio::ip::address> exempt_from_per_address_limit;
  // The body limit of a request by its head, for routes that take more; none: the default.
  BodyLimit body_limit;
  // Told of every answer the socket layer gives itself (400, 413, 431, 503),
  // which no handler sees, so that the request log can name it too.
  std::function<void(const std::string& peer, int status)> on_refused;
};

}  // namespace rotalux
