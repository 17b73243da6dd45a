#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

#include "http/http_message.h"
#include "http_server/http_server_settings.h"

namespace rotalux {

class Connection;

// What the listeners and their connections share; it outlives the server
// object for as long as a pending operation holds it.
struct ServerCore {
  boost::asio::io_context& io;
  RequestHandler handler;
  HttpServerSettings settings;
  std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> acceptors;
  // Every connection not yet closed, those being refused included.
  std::unordered_set<Connection*> connections;
  // The connections that read requests, which the limit counts.
  std::size_t serving = 0;
  bool stopped = false;
};

}  // namespace rotalux
