/*
 * Turns Asio's asynchronous TLS operations and Beast's HTTP reader into blocking calls with a time
 * limit. Handshake, Send, Read and SeesClose each start one operation through Step, which runs the
 * client's own io_context until that operation ends or the limit passes. The handshake must have
 * succeeded before requests are sent and answers read. Answers come back as the same
 * ClientResponse the plain client gives.
 */
#include "http_server/tls_test_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <stdexcept>

#include "tls_files/certificate_files.h"

namespace rotalux::test {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {

constexpr auto kStepTimeout = std::chrono::seconds(10);

}  // namespace

TlsTestClient::TlsTestClient(const asio::ip::tcp::endpoint& server, const std::string& trusted_path,
                             const std::string& name)
    : context_(asio::ssl::context::tls_client), stream_(io_, context_) {
  // stream_ already exists, but it shares the certificate store of context_, so a file loaded now
  // still counts. The verify mode and callback are set on the stream itself.
  context_.load_verify_file(trusted_path);
  stream_.set_verify_mode(asio::ssl::verify_peer);
  stream_.set_verify_callback(asio::ssl::host_name_verification(name));
  boost::beast::get_lowest_layer(stream_).connect(server);
}

// `start` must begin one operation whose handler sets `done`. run_for returns as soon as no work
// is left, so a quick answer does not cost the whole limit.
template <class Start>
void TlsTestClient::Step(Start start) {
  bool done = false;
  // An io_context that ran out of work in the step before stays stopped, and without this the next
  // run_for would return at once.
  io_.restart();
  start(done);
  io_.run_for(kStepTimeout);
  if (!done) throw std::runtime_error("the server did not answer in time");
}

// A failed handshake is returned, not thrown, so that a test can expect it; a timeout still
// throws.
error_code TlsTestClient::Handshake() {
  error_code result;
  Step([&](bool& done) {
    stream_.async_handshake(asio::ssl::stream_base::client, [&](error_code error) {
      result = error;
      done = true;
    });
  });
  return result;
}

void TlsTestClient::Send(std::string_view bytes) {
  error_code result;
  Step([&](bool& done) {
    asio::async_write(stream_, asio::buffer(bytes), [&](error_code error, std::size_t) {
      result = error;
      done = true;
    });
  });
  if (result) throw std::runtime_error("send: " + result.message());
}

ClientResponse TlsTestClient::Read() {
  http::response<http::string_body> message;
  error_code result;
  Step([&](bool& done) {
    // buffer_ is a member because a read may bring in more than one response; the rest is where
    // the next Read begins.
    http::async_read(stream_, buffer_, message, [&](error_code error, std::size_t) {
      result = error;
      done = true;
    });
  });
  if (result) throw std::runtime_error("read: " + result.message());
  ClientResponse response;
  response.status = static_cast<int>(message.result_int());
  for (const auto& field : message) {
    std::string name(field.name_string());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Of a field that occurs twice, the last value stays.
    response.headers[name] = std::string(field.value());
  }
  response.body = message.body();
  return response;
}

bool TlsTestClient::SeesClose() {
  error_code result;
  char byte;
  Step([&](bool& done) {
    stream_.async_read_some(asio::buffer(&byte, 1), [&](error_code error, std::size_t) {
      result = error;
      done = true;
    });
  });
  // eof is a close with close_notify, stream_truncated a TCP close without it. A byte that arrives
  // leaves no error and gives false.
  return result == asio::error::eof || result == asio::ssl::error::stream_truncated;
}

std::string TlsTestClient::PeerFingerprint() {
  // get1 hands over a reference of its own, hence the X509_free. i2d_X509 given a null pointer
  // allocates the DER bytes, which must outlive the fingerprint call and be freed with
  // OPENSSL_free.
  X509* certificate = SSL_get1_peer_certificate(stream_.native_handle());
  if (certificate == nullptr) return {};
  unsigned char* der = nullptr;
  const int size = i2d_X509(certificate, &der);
  X509_free(certificate);
  std::string fingerprint =
      FingerprintOfDer({reinterpret_cast<const char*>(der), static_cast<std::size_t>(size)});
  OPENSSL_free(der);
  return fingerprint;
}

}  // namespace rotalux::test
