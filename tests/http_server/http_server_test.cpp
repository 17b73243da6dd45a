/*
 * Runs a real HttpServer on a loopback port and talks to it through TestClient. The fixture's
 * Start listens first and then gives the io_context to a thread of its own; while that thread
 * runs, tests reach the server and its streams through OnServer, which posts work there and waits
 * for the result. The handler echoes most requests at once, but /later parks its responder and
 * /stream hands back a PushedStream, and the test drives both afterwards. StopAndJoin ends the
 * thread, and TearDown calls it where a test has not.
 */
#include "http_server/http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "http_server/test_client.h"

namespace rotalux {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using test::ClientResponse;
using test::Request;
using test::TestClient;

// A stream whose pieces the test pushes; it tells when it is opened and closed.
class PushedStream : public ResponseStream {
 public:
  void Open(std::function<void(std::string)> write) override {
    write_ = std::move(write);
    // A promise can be set only once, so a second Open would throw here.
    opened_.set_value();
  }
  void Close() override {
    ++closes_;
    // Only the first Close sets the promise, since setting it again would throw. Later calls still
    // raise the count, so a test can see a stream closed twice.
    if (closes_ == 1) closed_.set_value();
  }
  void Write(std::string piece) { write_(std::move(piece)); }

 private:
  std::promise<void> opened_;
  std::promise<void> closed_;
  std::function<void(std::string)> write_;

 public:
  // Members are initialised in the order they are declared, so the futures must stand below the
  // promises they are taken from.
  std::future<void> opened = opened_.get_future();
  std::future<void> closed = closed_.get_future();
  // Atomic because the server's thread raises it while the test's thread may read it.
  std::atomic<int> closes_ = 0;
};

// Port 0 lets the system pick a free port, so tests do not collide over a fixed one. The port
// picked is read back from LocalEndpoints.
tcp::endpoint Loopback4(unsigned short port = 0) {
  return {asio::ip::make_address("127.0.0.1"), port};
}

// A real server on loopback, run by a thread of its own; the handler echoes
// the request, keeps the responder of /later for the test to answer, and
// answers /stream with a stream the test pushes pieces into.
class HttpServerTest : public ::testing::Test {
 protected:
  void Start(HttpServerSettings settings = {}) {
    server_.emplace(
        io_, [this](HttpRequest request, Responder respond) { Handle(request, respond); },
        std::move(settings));
    // Listening happens before the thread starts, so the server can still be called directly here.
    // If it fails, Start returns with no thread made, which is why TearDown asks joinable first.
    ASSERT_EQ(server_->Listen({Loopback4()}), std::nullopt);
    endpoint_ = server_->LocalEndpoints().at(0);
    thread_ = std::thread([this] { io_.run(); });
  }

  void TearDown() override {
    if (thread_.joinable()) StopAndJoin();
  }

  // Runs `work` on the server's thread and waits for it, as responders and
  // streams are called there.
  template <class Work>
  auto OnServer(Work work) {
    // The task carries the result of the work, or an exception it throws, back to the caller
    // through the future. The future has to be taken before the task is moved away. Calling this
    // on the server's own thread, or after that thread has ended, would wait forever.
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto done = task.get_future();
    asio::post(io_, std::move(task));
    return done.get();
  }

  void StopAndJoin() {
    // Stop is posted like other work because the server is in use on that thread. The join then
    // returns only once io_.run() has run out of work, so anything the server left pending would
    // hang here.
    OnServer([this] { server_->Stop(); });
    thread_.join();
  }

  void Handle(const HttpRequest& request, const Responder& respond) {
    // Counted before the target is looked at, so a count of zero proves that a refused request did
    // not get this far.
    ++requests_;
    if (request.target == "/later") {
      // The lock is for WaitForLater, which reads the size from the test's thread. streams_ needs
      // none, as it is read through OnServer or after the join.
      const std::lock_guard lock(later_mutex_);
      later_.push_back(respond);
      later_arrived_.notify_all();
      return;
    }
    if (request.target == "/stream") {
      streams_.push_back(std::make_shared<PushedStream>());
      respond({200, {{"Content-Type", "text/event-stream"}}, "", streams_.back()});
      return;
    }
    respond({200,
             {{"Content-Type", "text/plain"}, {"X-Peer", request.peer}},
             request.method + " " + request.target + " " + request.body,
             nullptr});
  }

  void AnswerLater(std::size_t index, std::string body) {
    // Capturing by reference works because OnServer does not return until the lambda has run. An
    // index with no responder throws out of range, and the exception reaches the test.
    OnServer([&] { later_.at(index)({200, {}, body, nullptr}); });
  }
  // Waits until the handler holds `count` responders of /later; the bound only ends a hang.
  void WaitForLater(std::size_t count) {
    std::unique_lock lock(later_mutex_);
    // The condition is checked before waiting, so a responder that arrived earlier is not missed.
    ASSERT_TRUE(later_arrived_.wait_for(lock, std::chrono::seconds(30),
                                        [&] { return later_.size() >= count; }));
  }
  // The handler must already have run for this stream, or at() throws. Reading the response head
  // first makes sure of that, since the stream is stored before the response is given.
  std::shared_ptr<PushedStream> Stream(std::size_t index) {
    return OnServer([&] { return streams_.at(index); });
  }

  // Declared before the server, which holds a reference to it, so it is destroyed after the
  // server.
  asio::io_context io_;
  std::optional<HttpServer> server_;
  tcp::endpoint endpoint_;
  std::thread thread_;
  std::atomic<int> requests_ = 0;
  std::mutex later_mutex_;
  std::condition_variable later_arrived_;
  std::vector<Responder> later_;
  std::vector<std::shared_ptr<PushedStream>> streams_;
};

// Expects a problem document that also ends the connection. The status is looked for in the body
// as plain text, so "status":413 must be written without a space after the colon.
void ExpectProblem(const ClientResponse& response, int status, std::string_view type) {
  EXPECT_EQ(response.status, status);
  EXPECT_EQ(response.Field("content-type"), "application/problem+json");
  EXPECT_NE(response.body.find(type), std::string::npos) << response.body;
  EXPECT_NE(response.body.find("\"status\":" + std::to_string(status)), std::string::npos);
  EXPECT_EQ(response.Field("connection"), "close");
}

TEST_F(HttpServerTest, KeepsTheConnectionForASecondRequestAndNamesThePeer) {
  Start();
  TestClient client(endpoint_);
  client.Send(Request("POST", "/a", "one"));
  const ClientResponse first = client.Read();
  client.Send(Request("GET", "/b"));
  const ClientResponse second = client.Read();
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "POST /a one");
  EXPECT_EQ(first.Field("x-peer"), "127.0.0.1");
  // HTTP/1.1 keeps connections open by default, so no Connection field is needed to say so.
  EXPECT_FALSE(first.Has("connection"));
  EXPECT_EQ(second.body, "GET /b ");
}

TEST_F(HttpServerTest, AnswersPipelinedRequestsInTheirOrderWhenTheFirstAnswersLast) {
  Start();
  TestClient client(endpoint_);
  // All three go out in one send. The handler answers /x and /y as soon as it is called, so only
  // the server's own ordering can make "late" come first.
  client.Send(Request("GET", "/later") + Request("GET", "/x") + Request("POST", "/y", "z"));
  // The first is answered only now, after the others have arrived.
  WaitForLater(1);
  AnswerLater(0, "late");
  EXPECT_EQ(client.Read().body, "late");
  EXPECT_EQ(client.Read().body, "GET /x ");
  EXPECT_EQ(client.Read().body, "POST /y z");
}

// One thread serves both connections, so a request still waiting for its answer must not hold up
// the other client.
TEST_F(HttpServerTest, AnswersALateResponderAfterAnotherConnectionsRequest) {
  Start();
  TestClient waiting(endpoint_);
  waiting.Send(Request("GET", "/later"));
  WaitForLater(1);
  TestClient other(endpoint_);
  other.Send(Request("GET", "/now"));
  EXPECT_EQ(other.Read().body, "GET /now ");
  AnswerLater(0, "at last");
  EXPECT_EQ(waiting.Read().body, "at last");
}

TEST_F(HttpServerTest, HandsOnAChunkedBodyDechunked) {
  Start();
  TestClient client(endpoint_);
  // Chunk sizes are hexadecimal: 3 bytes, then a, which is 10. The extension note=1 is dropped,
  // and the handler gets 13 bytes in one piece.
  client.Send(
      "POST /c HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
      "3\r\nabc\r\na;note=1\r\n0123456789\r\n0\r\n\r\n");
  EXPECT_EQ(client.Read().body, "POST /c abc0123456789");
}

TEST_F(HttpServerTest, ABodyShorterThanItsLengthReachesNoHandler) {
  Start();
  TestClient client(endpoint_);
  client.Send("POST /short HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nabcd");
  client.ShutdownSending();
  // Waiting for the close first means the server is done with the request before the count is
  // read.
  EXPECT_TRUE(client.SeesClose());
  EXPECT_EQ(requests_, 0);
}

TEST_F(HttpServerTest, AnswersHeadWithTheLengthAndNoBody) {
  Start();
  TestClient client(endpoint_);
  client.Send(Request("HEAD", "/h"));
  const ClientResponse head = client.Read(/*to_head=*/true);
  // The length is that of the body the handler gave, 8 bytes for "HEAD /h ", though none of them
  // are sent.
  EXPECT_EQ(head.Field("content-length"), std::to_string(std::string("HEAD /h ").size()));
  // A stray body would be read as the next response's status line.
  client.Send(Request("GET", "/next"));
  EXPECT_EQ(client.Read().body, "GET /next ");
}

TEST_F(HttpServerTest, ClosesAfterAnHttp10Request) {
  Start();
  TestClient client(endpoint_);
  // HTTP/1.0 closes after the response unless the client asks otherwise, and it needs no Host
  // field.
  client.Send("GET /old HTTP/1.0\r\n\r\n");
  EXPECT_EQ(client.Read().body, "GET /old ");
  EXPECT_TRUE(client.SeesClose());
}

TEST_F(HttpServerTest, AnswersExpectContinueBeforeTheBodyIsSent) {
  Start();
  TestClient client(endpoint_);
  client.Send("PUT /e HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
  EXPECT_EQ(client.ReadHead().status, 100);
  client.Send("body");
  EXPECT_EQ(client.Read().body, "PUT /e body");
}

TEST_F(HttpServerTest, RefusesABodyTooLargeWithoutAskingForIt) {
  HttpServerSettings settings;
  settings.max_body_bytes = 8;
  Start(settings);
  TestClient client(endpoint_);
  // The announced 9 bytes are one over the limit of 8. The first response read must be the 413 and
  // not a 100, and no body is ever sent.
  client.Send("PUT /e HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 9\r\n\r\n");
  ExpectProblem(client.Read(), 413, "body-too-large");
  EXPECT_EQ(requests_, 0);
}

// Builds a request whose body is a single chunk, with its size in hexadecimal: 1025 is written as
// 401. There is no Content-Length, so the head does not reveal how large the body is.
std::string Chunked(std::string_view target, std::size_t size) {
  return "POST " + std::string(target) +
         " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
         (std::ostringstream() << std::hex << size).str() + "\r\n" + std::string(size, 'b') +
         "\r\n0\r\n\r\n";
}

TEST_F(HttpServerTest, KeepsTheBodyLimitOfEachRequestsHead) {
  HttpServerSettings settings;
  settings.max_body_bytes = 1024;
  settings.body_limit = [](const HttpRequest& head) -> std::optional<std::size_t> {
    // The limit is asked for with the head alone. Were the body already there, /pictures would
    // fall back to 1024 bytes and its row of 4096 would fail. No value means max_body_bytes holds.
    if (head.target == "/pictures" && head.body.empty()) return 4096;
    return std::nullopt;
  };
  Start(settings);
  struct Case {
    std::string request;
    int status;
  };
  const Case cases[] = {
      {Request("POST", "/small", std::string(1024, 'a')), 200},
      {Request("POST", "/small", std::string(1025, 'a')), 413},
      {Chunked("/small", 1024), 200},
      {Chunked("/small", 1025), 413},
      {Request("POST", "/pictures", std::string(4096, 'a')), 200},
      {Request("POST", "/pictures", std::string(4097, 'a')), 413},
      {Chunked("/pictures", 4097), 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.substr(0, c.request.find('\r')) + " of " +
                 std::to_string(c.request.size()) + " bytes");
    // The count runs on over all cases, so each one looks at the difference: one more when served,
    // none when refused.
    const int before = requests_;
    TestClient client(endpoint_);
    client.Send(c.request);
    const ClientResponse response = client.Read();
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(requests_ - before, c.status == 200 ? 1 : 0);
    if (c.status == 413) ExpectProblem(response, 413, "body-too-large");
  }
}

TEST_F(HttpServerTest, AnswersWhatItCannotReadWithItsOwnProblems) {
  HttpServerSettings settings;
  settings.max_header_bytes = 1024;
  Start(settings);
  struct Case {
    std::string request;
    int status;
    std::string_view type;
  };
  // The first two rows pass the 1024 bytes in different places, one in a field and one in the
  // request line, and both must give 431.
  const Case cases[] = {
      {"GET /h HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(1024, 'h') + "\r\n\r\n", 431,
       "header-too-large"},
      {"GET /" + std::string(1100, 't') + " HTTP/1.1\r\n\r\n", 431, "header-too-large"},
      {"NOT HTTP AT ALL\r\n\r\n", 400, "unreadable-request"},
      {"POST /l HTTP/1.1\r\nContent-Length: 4x\r\n\r\nbody", 400, "unreadable-request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.substr(0, 40));
    TestClient client(endpoint_);
    client.Send(c.request);
    ExpectProblem(client.Read(), c.status, c.type);
    EXPECT_TRUE(client.SeesClose());
  }
  EXPECT_EQ(requests_, 0);
}

TEST_F(HttpServerTest, RefusesAConnectionBeyondTheLimitWith503) {
  HttpServerSettings settings;
  settings.max_connections = 1;
  Start(settings);
  TestClient first(endpoint_);
  first.Send(Request("GET", "/first"));
  // Once answered, the first connection stays open and idle, and so still takes up the only place.
  EXPECT_EQ(first.Read().status, 200);
  TestClient second(endpoint_);
  second.Send(Request("GET", "/second"));
  ExpectProblem(second.Read(), 503, "too-many-clients");
  EXPECT_EQ(requests_, 1);
  // Once the first has gone, a connection is served again.
  first.Close();
  std::optional<ClientResponse> served;
  // The server notices the close in its own time, and until then a new connection may get 503.
  // Each refused client goes away at the end of its round, before the next try.
  for (int attempt = 0; attempt < 100 && !served; ++attempt) {
    TestClient third(endpoint_);
    third.Send(Request("GET", "/third"));
    if (ClientResponse response = third.Read(); response.status == 200) served = response;
  }
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, "GET /third ");
}

// Connections made one after another, each kept open once served, from the
// addresses given; a stream is one of them.
struct LimitCase {
  // Also becomes the name of the test, so it must be unique and hold only letters, digits and
  // underscores.
  std::string what;
  std::size_t total;
  std::size_t per_address;
  // Addresses free of the limit per address; their connections still count towards the total.
  std::vector<std::string> exempt;
  struct Connection {
    std::string from;
    std::string target;
    int status;
  };
  std::vector<Connection> connections;
};

class ConnectionLimits : public HttpServerTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ConnectionLimits, RefuseTheConnectionBeyondEitherLimitWith503AndTellWhom) {
  const LimitCase& c = GetParam();
  HttpServerSettings settings;
  settings.max_connections = c.total;
  settings.max_connections_per_address = c.per_address;
  for (const std::string& address : c.exempt) {
    settings.exempt_from_per_address_limit.push_back(asio::ip::make_address(address));
  }
  std::mutex refused_mutex;
  std::vector<std::string> refused;
  settings.on_refused = [&](const std::string& peer, int status) {
    const std::lock_guard lock(refused_mutex);
    refused.push_back(peer + " " + std::to_string(status));
  };
  Start(settings);
  // Keeps the clients alive until the end of the test, as destroying one would free its place and
  // let a later connection in.
  std::vector<std::unique_ptr<TestClient>> open;
  std::vector<std::string> expected_refused;
  for (const auto& connection : c.connections) {
    SCOPED_TRACE(connection.from + " " + connection.target);
    open.push_back(
        std::make_unique<TestClient>(endpoint_, asio::ip::make_address(connection.from)));
    open.back()->Send(Request("GET", connection.target));
    // Only the head is read, because the body of a stream has no end to wait for. Waiting for it
    // also settles one connection before the next is made, which fixes the order of the refusals.
    EXPECT_EQ(open.back()->ReadHead().status, connection.status);
    if (connection.status == 503) expected_refused.push_back(connection.from + " 503");
  }
  const std::lock_guard lock(refused_mutex);
  EXPECT_EQ(refused, expected_refused);
}

INSTANTIATE_TEST_SUITE_P(
    ByAddressAndInAll, ConnectionLimits,
    ::testing::Values(
        LimitCase{"PerAddress",
                  10,
                  2,
                  {},
                  {{"127.0.0.1", "/a", 200},
                   {"127.0.0.1", "/b", 200},
                   {"127.0.0.1", "/c", 503},
                   {"127.0.0.2", "/d", 200}}},
        LimitCase{
            "StreamsCount", 10, 1, {}, {{"127.0.0.1", "/stream", 200}, {"127.0.0.1", "/a", 503}}},
        LimitCase{"ExemptAddressKeepsOnlyTheTotal",
                  4,
                  1,
                  {"127.0.0.1"},
                  {{"127.0.0.1", "/a", 200},
                   {"127.0.0.1", "/b", 200},
                   {"127.0.0.1", "/stream", 200},
                   {"127.0.0.2", "/c", 200},
                   {"127.0.0.2", "/d", 503},
                   {"127.0.0.1", "/e", 503}}},
        LimitCase{"TotalOverAddresses",
                  2,
                  2,
                  {},
                  {{"127.0.0.1", "/a", 200}, {"127.0.0.2", "/b", 200}, {"127.0.0.3", "/c", 503}}}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.what; });

TEST_F(HttpServerTest, StreamsPiecesAsChunksUntilTheClientGoes) {
  Start();
  TestClient client(endpoint_);
  client.Send(Request("GET", "/stream"));
  const ClientResponse head = client.ReadHead();
  EXPECT_EQ(head.Field("transfer-encoding"), "chunked");
  EXPECT_EQ(head.Field("content-type"), "text/event-stream");
  const auto stream = Stream(0);
  // Until Open has run there is no function to write with, and Write would throw.
  stream->opened.wait();
  for (const std::string piece : {"data: 1\n\n", "data: 2\n\n", "data: 3\n\n"}) {
    OnServer([&] { stream->Write(piece); });
    // Each piece is read before the next is written, so two pieces cannot arrive together.
    EXPECT_EQ(client.ReadChunk(), piece);
  }
  EXPECT_EQ(stream->closes_, 0);
  client.Close();
  stream->closed.wait();
  // Writing after the client went does nothing, and Close comes once.
  OnServer([&] { stream->Write("data: 4\n\n"); });
  EXPECT_EQ(stream->closes_, 1);
}

TEST_F(HttpServerTest, StopClosesStreamsAndIdleConnectionsAndRunReturns) {
  Start();
  TestClient streaming(endpoint_);
  streaming.Send(Request("GET", "/stream"));
  streaming.ReadHead();
  TestClient second_stream(endpoint_);
  second_stream.Send(Request("GET", "/stream"));
  second_stream.ReadHead();
  TestClient idle(endpoint_);
  idle.Send(Request("GET", "/idle"));
  idle.Read();
  TestClient waiting(endpoint_);
  waiting.Send(Request("GET", "/later"));
  WaitForLater(1);

  // By now the server holds two open streams, an idle connection and a request without an answer.
  // Waiting for the heads and for the responder made sure that the stop meets each of them in that
  // state.
  StopAndJoin();
  // The server's thread has ended: its objects are the test's now.
  ASSERT_EQ(streams_.size(), 2u);
  EXPECT_EQ(streams_[0]->closes_, 1);
  EXPECT_EQ(streams_[1]->closes_, 1);
  EXPECT_TRUE(idle.SeesClose());
  EXPECT_TRUE(waiting.SeesClose());
  // A responder called after the stop does nothing.
  later_.at(0)({200, {}, "too late", nullptr});
  EXPECT_THROW(TestClient{endpoint_}, std::runtime_error);
}

TEST_F(HttpServerTest, ClosesAnIdleKeepAliveConnectionAfterItsTime) {
  // Deterministic with a small value: only the order is checked, never the time taken.
  HttpServerSettings settings;
  // With the header timeout at an hour, only the idle timeout can close the connection while the
  // test waits.
  settings.idle_timeout = std::chrono::milliseconds(20);
  settings.header_timeout = std::chrono::hours(1);
  Start(settings);
  TestClient client(endpoint_);
  client.Send(Request("GET", "/once"));
  EXPECT_EQ(client.Read().status, 200);
  EXPECT_TRUE(client.SeesClose());
}

TEST_F(HttpServerTest, ClosesAConnectionWhoseHeaderDoesNotComeInTime) {
  HttpServerSettings settings;
  settings.header_timeout = std::chrono::milliseconds(20);
  settings.idle_timeout = std::chrono::hours(1);
  Start(settings);
  TestClient client(endpoint_);
  // The blank line that ends the header is left out, so the request stays unfinished. Here the
  // idle timeout is the long one.
  client.Send("GET /slow HTTP/1.1\r\nHost: x\r\n");
  EXPECT_TRUE(client.SeesClose());
  EXPECT_EQ(requests_, 0);
}

TEST(HttpServerListen, NamesAnAddressAlreadyInUse) {
  asio::io_context io;
  // This acceptor binds and listens at once and keeps the port for the whole test, so the Listen
  // below is bound to fail.
  tcp::acceptor taken(io, Loopback4());
  const unsigned short port = taken.local_endpoint().port();
  HttpServer server(io, [](HttpRequest, Responder) {});
  const auto fault = server.Listen({Loopback4(port)});
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->address, "127.0.0.1:" + std::to_string(port));
  EXPECT_FALSE(fault->reason.empty());
  EXPECT_TRUE(server.LocalEndpoints().empty());
}

TEST_F(HttpServerTest, ListensOn127001AndIpv6LoopbackOnOnePort) {
  Start();
  const tcp::endpoint v6(asio::ip::make_address("::1"), endpoint_.port());
  // The server is already running, so this second Listen has to go through its thread. The same
  // port number can be used on both addresses because IPv4 and IPv6 are bound separately.
  ASSERT_EQ(OnServer([&] { return server_->Listen({v6}); }), std::nullopt);
  TestClient over_v4(endpoint_);
  TestClient over_v6(v6);
  over_v4.Send(Request("GET", "/4"));
  over_v6.Send(Request("GET", "/6"));
  EXPECT_EQ(over_v4.Read().Field("x-peer"), "127.0.0.1");
  EXPECT_EQ(over_v6.Read().Field("x-peer"), "::1");
  // An IPv6 address is put in brackets, or its colons would run into the one before the port.
  EXPECT_EQ(EndpointText(v6), "[::1]:" + std::to_string(endpoint_.port()));
}

}  // namespace
}  // namespace rotalux
