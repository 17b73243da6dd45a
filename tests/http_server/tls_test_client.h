#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <string>
#include <string_view>

#include "http_server/test_client.h"

namespace rotalux::test {

// A TLS client for tests, on an io_context of its own that each step runs for
// at most kStepTimeout: a step that has not ended by then throws, so a server
// that does not answer fails the test instead of hanging it.
class TlsTestClient {
 public:
  // Trusts the certificate at `trusted_path` alone, and only for `name` (an IP
  // address or a host name).
  TlsTestClient(const boost::asio::ip::tcp::endpoint& server, const std::string& trusted_path,
                const std::string& name);

  // The handshake's end: none, or why it failed.
  boost::system::error_code Handshake();
  void Send(std::string_view bytes);
  ClientResponse Read();
  // Whether the server ended the connection (its close_notify or the TCP close).
  bool SeesClose();
  // The fingerprint of the certificate the server showed.
  std::string PeerFingerprint();

 private:
  template <class Start>
  void Step(Start start);

  boost::asio::io_context io_;
  boost::asio::ssl::context context_;
  boost::beast::ssl_stream<boost::asio::ip::tcp::socket> stream_;
  boost::beast::flat_buffer buffer_;
};

}  // namespace rotalux::test
