#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <unordered_set>
#include <vector>

#include "http/http_message.h"
#include "http_server/connection_count.h"
#include "http_server/http_server_settings.h"

namespace rotalux {

// A connection as the server holds it, plain or TLS.
class LiveConnection {
 public:
  virtual ~LiveConnection() = default;
  // Ends the connection at once; an open stream is closed.
  virtual void CloseNow() = 0;
};

// What the listeners and their connections share; it outlives the server
// object for as long as a pending operation holds it.
struct ServerCore {
  ServerCore(boost::asio::io_context& io, RequestHandler handler, HttpServerSettings settings)
      : io(io), handler(std::move(handler)), settings(std::move(settings)) {}
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  boost::asio::io_context& io;
  RequestHandler handler;
  HttpServerSettings settings;
  std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> acceptors;
  // Every connection not yet closed, those being refused included.
  std::unordered_set<LiveConnection*> connections;
  // The connections that read requests, which the limits count.
  ConnectionCount serving{settings};
  bool stopped = false;
};

}  // namespace rotalux
