/*
 * Opens listeners, accepts clients and hands each accepted socket, plain or wrapped in TLS, to a
 * Connection. Accept starts itself again after each client, so a listener has one accept pending
 * at a time. The server, the accept handlers and the connections share the ServerCore, which can
 * therefore outlive the server. Stop sets a flag there that ends the accept loops.
 */
#include "http_server/http_server.h"

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <utility>

#include "http_server/connection.h"
#include "http_server/server_core.h"

namespace rotalux {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

// A listener whose accept fails (the process is out of descriptors: EMFILE)
// stays readable; accepting again at once would spin a core until one is
// freed, so the next try waits this long.
constexpr std::chrono::milliseconds kAcceptRetryPause{100};

template <class Stream>
void Serve(const std::shared_ptr<ServerCore>& core, Stream stream) {
  auto connection = std::make_shared<Connection<Stream>>(core, std::move(stream));
  // The connection's constructor reads the peer address, so it is built before the limits are
  // checked. Start counts it, Refuse does not.
  if (core->serving.Admits(connection->PeerAddress())) {
    connection->Start();
  } else {
    connection->Refuse();
  }
}

void Accept(const std::shared_ptr<ServerCore>& core, tcp::acceptor& acceptor,
            const std::shared_ptr<asio::ssl::context>& tls) {
  acceptor.async_accept([core, &acceptor, tls](error_code error, tcp::socket socket) {
    // An accept that succeeded just before Stop may still have its handler queued, without an
    // error; the flag catches that one.
    if (core->stopped || error == asio::error::operation_aborted) return;
    if (error) {
      auto pause = std::make_shared<asio::steady_timer>(core->io, kAcceptRetryPause);
      // The handler holds the timer: destroying it would cancel the wait and retry without the
      // pause.
      pause->async_wait([core, &acceptor, tls, pause](error_code) {
        if (!core->stopped) Accept(core, acceptor, tls);
      });
      return;
    }
    if (tls) {
      Serve(core, TlsStream(std::move(socket), *tls));
    } else {
      Serve(core, std::move(socket));
    }
    Accept(core, acceptor, tls);
  });
}

std::optional<ListenFault> Open(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
  // Each step runs only if those before it succeeded, so the fault carries the first failure.
  error_code error;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  // A v6 socket takes v6 alone, so that 127.0.0.1 and ::1 can share a port.
  if (!error && endpoint.address().is_v6()) acceptor.set_option(asio::ip::v6_only(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (!error) return std::nullopt;
  return ListenFault{EndpointText(endpoint), error.message()};
}

}  // namespace

std::string EndpointText(const tcp::endpoint& endpoint) {
  const std::string address = endpoint.address().to_string();
  const std::string port = std::to_string(endpoint.port());
  return endpoint.address().is_v6() ? "[" + address + "]:" + port : address + ":" + port;
}

HttpServer::HttpServer(asio::io_context& io, RequestHandler handler, HttpServerSettings settings)
    : core_(std::make_shared<ServerCore>(io, std::move(handler), std::move(settings))) {}

HttpServer::~HttpServer() {
  Stop();
}

std::optional<ListenFault> HttpServer::Listen(const std::vector<tcp::endpoint>& endpoints,
                                              std::shared_ptr<asio::ssl::context> tls) {
  std::vector<std::unique_ptr<tcp::acceptor>> opened;
  for (const tcp::endpoint& endpoint : endpoints) {
    opened.push_back(std::make_unique<tcp::acceptor>(core_->io));
    // Returning destroys `opened`, which closes the endpoints bound so far; no accept has started
    // on them yet.
    if (auto fault = Open(*opened.back(), endpoint)) return fault;
  }
  for (auto& acceptor : opened) {
    Accept(core_, *acceptor, tls);
    // Moving the unique_ptr leaves the acceptor itself in place, so the reference held by the
    // pending accept stays valid.
    core_->acceptors.push_back(std::move(acceptor));
  }
  return std::nullopt;
}

std::vector<tcp::endpoint> HttpServer::LocalEndpoints() const {
  std::vector<tcp::endpoint> endpoints;
  for (const auto& acceptor : core_->acceptors) {
    error_code error;
    const auto endpoint = acceptor->local_endpoint(error);
    // After Stop the acceptors are still in the list but closed; asking them gives an error, and
    // they are left out.
    if (!error) endpoints.push_back(endpoint);
  }
  return endpoints;
}

void HttpServer::Stop() {
  core_->stopped = true;
  for (const auto& acceptor : core_->acceptors) {
    error_code ignored;
    acceptor->close(ignored);
  }
  // Closing a connection takes it out of the set.
  const auto connections = core_->connections;
  for (LiveConnection* connection : connections) connection->CloseNow();
}

}  // namespace rotalux
