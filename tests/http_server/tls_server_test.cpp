// The socket layer on a TLS port, with a certificate made as the service makes
// its own, and a client that trusts that certificate alone.

#include <gtest/gtest.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <future>
#include <optional>
#include <thread>

#include "http_server/http_server.h"
#include "http_server/test_client.h"
#include "http_server/tls_context.h"
#include "http_server/tls_test_client.h"
#include "support/file_system.h"
#include "tls_files/self_signed_certificate.h"

namespace rotalux {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using test::Request;
using test::TestClient;
using test::TlsTestClient;

// A server on a TLS port of 127.0.0.1, run by a thread of its own, that
// answers with the request's scheme, method, target and body.
class TlsServerTest : public ::testing::Test {
 protected:
  // Makes the certificate, builds the TLS context from its files, then listens and starts the
  // thread. The thread comes last, so that the setup of server_ and endpoint_ is finished before
  // another thread runs the io_context.
  void Start(HttpServerSettings settings = {}) {
    ASSERT_EQ(MakeSelfSignedCertificate({"fan-host", {"127.0.0.1"}}, certificate_, key_),
              std::nullopt);
    auto made = ServerTlsContext(certificate_, key_);
    ASSERT_TRUE(std::holds_alternative<ServerTls>(made));
    tls_ = std::get<ServerTls>(std::move(made));
    server_.emplace(
        io_,
        [](HttpRequest request, Responder respond) {
          respond(
              {200,
               {},
               request.scheme + " " + request.method + " " + request.target + " " + request.body,
               nullptr});
        },
        std::move(settings));
    ASSERT_EQ(server_->Listen({{asio::ip::make_address("127.0.0.1"), 0}}, tls_.context),
              std::nullopt);
    // Listen was given port 0, so the port the system picked has to be read back before a client
    // can connect.
    endpoint_ = server_->LocalEndpoints().at(0);
    thread_ = std::thread([this] { io_.run(); });
  }

  // A test may have stopped the server itself, and a joined thread is no longer joinable. A thread
  // still joinable when destroyed would terminate the program.
  void TearDown() override {
    if (thread_.joinable()) StopAndJoin();
  }

  void StopAndJoin() {
    // Stop runs on the io_context's thread, where the server's handlers run, and not beside them.
    // The future waits until it has run and passes on what it threw; the join then waits for run
    // to return, which needs the server to leave no work behind.
    std::packaged_task<void()> stop([this] { server_->Stop(); });
    auto stopped = stop.get_future();
    asio::post(io_, std::move(stop));
    stopped.get();
    thread_.join();
  }

  // The server's own certificate is the client's trust anchor, and the name matches the address it
  // was made for. The TCP connection is made here; the handshake is left to the test.
  TlsTestClient Client() { return TlsTestClient(endpoint_, certificate_, "127.0.0.1"); }

  // Declared ahead of the two paths, which are built from it.
  testing::TemporaryDirectory dir_;
  std::string certificate_ = dir_.path() + "/server.crt";
  std::string key_ = dir_.path() + "/server.key";
  ServerTls tls_;
  // Declared before server_, so the server built on it is destroyed first.
  asio::io_context io_;
  std::optional<HttpServer> server_;
  tcp::endpoint endpoint_;
  std::thread thread_;
};

TEST_F(TlsServerTest, AnswersOverTlsWithTheMadeCertificateAndSaysHttps) {
  Start();
  TlsTestClient client = Client();
  // An error_code is true when it holds an error, so this demands a handshake that succeeded,
  // certificate check included.
  ASSERT_FALSE(client.Handshake());
  EXPECT_EQ(client.PeerFingerprint(), tls_.fingerprint);
  client.Send(Request("POST", "/a", "one"));
  EXPECT_EQ(client.Read().body, "https POST /a one");
  // Kept alive, and two requests in one write: the second is read with the
  // first from the socket and must not wait for more.
  client.Send(Request("GET", "/b") + Request("GET", "/c"));
  EXPECT_EQ(client.Read().body, "https GET /b ");
  EXPECT_EQ(client.Read().body, "https GET /c ");
}

TEST_F(TlsServerTest, ClosesWithCloseNotifyAfterAnHttp10Request) {
  Start();
  TlsTestClient client = Client();
  ASSERT_FALSE(client.Handshake());
  // HTTP/1.0 without a keep-alive field means one answer and then the close.
  client.Send("GET /old HTTP/1.0\r\n\r\n");
  EXPECT_EQ(client.Read().body, "https GET /old ");
  EXPECT_TRUE(client.SeesClose());
}

TEST_F(TlsServerTest, DropsPlainHttpUnansweredAndServesTheNextClient) {
  HttpServerSettings settings;
  // With room for one connection, the second client below gets in only if the first has given up
  // its place.
  settings.max_connections = 1;
  Start(settings);
  TestClient plain(endpoint_);
  plain.Send(Request("GET", "/plain"));
  // The server may send a TLS alert before it closes, so the test looks for the absence of an HTTP
  // answer and does not demand silence.
  EXPECT_EQ(plain.ReadToClose().find("HTTP/"), std::string::npos);
  // Had the dropped connection kept its place, this one would be refused.
  TlsTestClient client = Client();
  ASSERT_FALSE(client.Handshake());
  client.Send(Request("GET", "/next"));
  EXPECT_EQ(client.Read().status, 200);
}

TEST_F(TlsServerTest, ClosesAHandshakeNotFinishedByTheHeaderTimeout) {
  HttpServerSettings settings;
  settings.header_timeout = std::chrono::milliseconds(20);
  // An hour is far beyond the client's read timeout of ten seconds, so the close can't be credited
  // to the idle timeout.
  settings.idle_timeout = std::chrono::hours(1);
  Start(settings);
  struct Case {
    std::string what;
    std::string sent;
  };
  // The explicit size of 5 keeps the zero byte at the end, which a string made from the bare
  // literal would lose. The record stays incomplete, so the server is left waiting in the middle
  // of the handshake.
  const Case cases[] = {
      {"nothing", ""},
      {"the head of a ClientHello record", std::string("\x16\x03\x01\x02\x00", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestClient client(endpoint_);
    if (!c.sent.empty()) client.Send(c.sent);
    EXPECT_TRUE(client.SeesClose());
  }
}

TEST_F(TlsServerTest, RefusesAConnectionBeyondTheLimitWith503OverTls) {
  HttpServerSettings settings;
  settings.max_connections = 1;
  Start(settings);
  // Kept alive after its answer and open until the test ends, this client holds the only place.
  TlsTestClient first = Client();
  ASSERT_FALSE(first.Handshake());
  first.Send(Request("GET", "/first"));
  EXPECT_EQ(first.Read().status, 200);
  TlsTestClient second = Client();
  // The refusal travels inside TLS, so the handshake has to succeed even for a client that is
  // turned away.
  ASSERT_FALSE(second.Handshake());
  second.Send(Request("GET", "/second"));
  const test::ClientResponse refused = second.Read();
  EXPECT_EQ(refused.status, 503);
  EXPECT_NE(refused.body.find("too-many-clients"), std::string::npos);
}

TEST_F(TlsServerTest, StopEndsTlsConnectionsWhereverTheyAreAndRunReturns) {
  Start();
  TlsTestClient served = Client();
  ASSERT_FALSE(served.Handshake());
  served.Send(Request("GET", "/kept"));
  // Leaves this connection idle after an answer, while the next one stops inside its handshake:
  // two different states that Stop has to end.
  served.Read();
  TestClient shaking(endpoint_);
  shaking.Send(std::string("\x16\x03\x01\x02\x00", 5));
  // Returning from here is part of the check, since the join needs run to have returned. TearDown
  // then finds nothing to join.
  StopAndJoin();
  EXPECT_TRUE(served.SeesClose());
  EXPECT_TRUE(shaking.SeesClose());
}

}  // namespace
}  // namespace rotalux
