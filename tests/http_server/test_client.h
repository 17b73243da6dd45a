#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rotalux::test {

// A response as the client read it; header names in lower case.
struct ClientResponse {
  int status = 0;
  std::map<std::string, std::string> headers;
  std::string body;

  bool Has(const std::string& name) const { return headers.contains(name); }
  std::string Field(const std::string& name) const;
};

// A blocking HTTP/1.1 client on a plain socket, for tests: every read gives up
// after kReadTimeout with an exception, so a server that does not answer fails
// the test instead of hanging it.
class TestClient {
 public:
  // From `from` when given (127.0.0.2, say), else the address the system picks.
  explicit TestClient(const boost::asio::ip::tcp::endpoint& server,
                      const std::optional<boost::asio::ip::address>& from = std::nullopt);
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  void Send(std::string_view bytes);
  // No more to send; the server sees the end.
  void ShutdownSending();
  void Close();

  // One whole response; the body by its length, its chunks, or the close.
  ClientResponse Read(bool to_head = false);
  // The status line and header fields alone.
  ClientResponse ReadHead();
  // The next chunk of a chunked body; empty for the last.
  std::string ReadChunk();
  // Whether the server closed the connection with nothing more sent.
  bool SeesClose();
  // Whatever the server sends until it closes the connection.
  std::string ReadToClose();

 private:
  std::string Line();
  std::string Take(std::size_t count);
  // Reads more into the buffer; false at the connection's end.
  bool Fill();

  int fd_ = -1;
  std::string buffer_;
};

// A request of `method` for `target` with `body` sent by its Content-Length.
std::string Request(std::string_view method, std::string_view target, std::string_view body = {});

}  // namespace rotalux::test
