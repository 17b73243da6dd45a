#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http/http_message.h"
#include "http_server/http_server_settings.h"

namespace rotalux {

struct ServerCore;

// An address that could not be listened on, and why ("address already in use").
struct ListenFault {
  std::string address;  // "127.0.0.1:8080", "[::1]:8080"
  std::string reason;
};

// The socket layer: HTTP/1.1 on TCP, plain or in TLS, every request read whole and within the
// settings' limits before `handler` sees it, and the answers written in the
// order their requests came. It knows no routes. It lives on its owner's
// io_context, whose one thread calls the handler and must call the responders.
class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, RequestHandler handler, HttpServerSettings settings = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on every endpoint, or on none of them: the first that cannot be
  // bound is named. Called again, it adds endpoints (a port 0 is chosen afresh).
  // With `tls` (a server context, as ServerTlsContext makes), these endpoints
  // speak TLS alone; without, plain HTTP.
  std::optional<ListenFault> Listen(const std::vector<boost::asio::ip::tcp::endpoint>& endpoints,
                                    std::shared_ptr<boost::asio::ssl::context> tls = nullptr);
  // Where it listens, with the ports chosen for port 0.
  std::vector<boost::asio::ip::tcp::endpoint> LocalEndpoints() const;
  // Closes the listeners and every connection, each open stream closed, so
  // that the io_context runs out of work. Responders called later do nothing.
  void Stop();

 private:
  std::shared_ptr<ServerCore> core_;
};

// "127.0.0.1:8080" or "[::1]:8080".
std::string EndpointText(const boost::asio::ip::tcp::endpoint& endpoint);

}  // namespace rotalux
