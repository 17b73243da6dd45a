/*
 * Sends raw bytes over a blocking TCP socket and parses HTTP/1.x answers out of one receive
 * buffer. Fill appends what a recv brings to buffer_; Line and Take call it until enough has
 * arrived and then cut their piece off the front. Heads, chunks and bodies of a known length are
 * read through those two. Bytes beyond the piece asked for stay in buffer_, so the next call goes
 * on exactly where the last one stopped.
 */
#include "http_server/test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace rotalux::test {

namespace {

constexpr int kReadTimeoutSeconds = 10;

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::string ClientResponse::Field(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

TestClient::TestClient(const boost::asio::ip::tcp::endpoint& server,
                       const std::optional<boost::asio::ip::address>& from) {
  fd_ = ::socket(server.address().is_v6() ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) throw std::runtime_error("socket: " + std::string(std::strerror(errno)));
  if (from) {
    // Port 0 fixes the source address and leaves the source port to the system.
    const boost::asio::ip::tcp::endpoint source(*from, 0);
    if (::bind(fd_, static_cast<const sockaddr*>(source.data()), source.size()) != 0) {
      throw std::runtime_error("bind: " + std::string(std::strerror(errno)));
    }
  }
  // Set before connect because on Linux the send timeout bounds the connect as well as later
  // sends.
  timeval timeout{kReadTimeoutSeconds, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd_, static_cast<const sockaddr*>(server.data()), server.size()) != 0) {
    throw std::runtime_error("connect: " + std::string(std::strerror(errno)));
  }
}

TestClient::~TestClient() {
  Close();
}

void TestClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close, such as the destructor's after an explicit one, do nothing instead of
  // closing a number the system may have given out again.
  fd_ = -1;
}

void TestClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take a part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // peer into an error instead of a SIGPIPE that would end the test program.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) throw std::runtime_error("send: " + std::string(std::strerror(errno)));
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void TestClient::ShutdownSending() {
  ::shutdown(fd_, SHUT_WR);
}

bool TestClient::Fill() {
  char data[4096];
  const ssize_t got = ::recv(fd_, data, sizeof data, 0);
  if (got > 0) {
    buffer_.append(data, static_cast<std::size_t>(got));
    return true;
  }
  // A reset counts as the end, as an orderly close does. A timed-out recv fails with EAGAIN and so
  // goes on to the throw.
  if (got == 0 || errno == ECONNRESET) return false;
  throw std::runtime_error("recv: " + std::string(std::strerror(errno)));
}

std::string TestClient::Line() {
  std::size_t end;
  // Searches the whole buffer after each Fill, so a CRLF split over two reads is still found.
  while ((end = buffer_.find("\r\n")) == std::string::npos) {
    if (!Fill()) throw std::runtime_error("closed within a line");
  }
  std::string line = buffer_.substr(0, end);
  buffer_.erase(0, end + 2);
  return line;
}

std::string TestClient::Take(std::size_t count) {
  while (buffer_.size() < count) {
    if (!Fill()) throw std::runtime_error("closed within a body");
  }
  std::string taken = buffer_.substr(0, count);
  buffer_.erase(0, count);
  return taken;
}

ClientResponse TestClient::ReadHead() {
  ClientResponse response;
  const std::string status = Line();
  if (!status.starts_with("HTTP/1.")) throw std::runtime_error("no status line: " + status);
  // In "HTTP/1.1 404 Not Found" the version takes indexes 0 to 7 and the space 8, so the code is
  // the three characters from 9.
  response.status = std::stoi(status.substr(9, 3));
  for (std::string line = Line(); !line.empty(); line = Line()) {
    const std::size_t colon = line.find(':');
    std::string value = line.substr(colon + 1);
    // A value of spaces alone becomes empty: the search gives npos, and erase then removes
    // everything.
    value.erase(0, value.find_first_not_of(' '));
    response.headers[Lower(line.substr(0, colon))] = value;
  }
  return response;
}

std::string TestClient::ReadChunk() {
  // stoul stops at the first character that is no hex digit, so "1a;x=y" gives 26 and the chunk
  // extension is ignored.
  const std::size_t size = std::stoul(Line(), nullptr, 16);
  std::string data = Take(size);
  if (!Line().empty()) throw std::runtime_error("a chunk longer than its size");
  return data;
}

ClientResponse TestClient::Read(bool to_head) {
  ClientResponse response = ReadHead();
  // These end with their head. A HEAD answer may name a Content-Length whose bytes never come, and
  // waiting for them would run into the timeout.
  if (to_head || response.status == 204 || response.status / 100 == 1) return response;
  if (Lower(response.Field("transfer-encoding")) == "chunked") {
    for (std::string chunk = ReadChunk(); !chunk.empty(); chunk = ReadChunk()) {
      response.body += chunk;
    }
    Line();
  } else if (response.Has("content-length")) {
    response.body = Take(std::stoul(response.Field("content-length")));
  } else {
    while (Fill()) {
    }
    response.body = std::exchange(buffer_, {});
  }
  return response;
}

bool TestClient::SeesClose() {
  // Bytes already buffered answer false without touching the socket. A server that stays silent
  // and open makes Fill throw, so false means that something was sent.
  return buffer_.empty() && !Fill();
}

std::string TestClient::ReadToClose() {
  while (Fill()) {
  }
  return std::exchange(buffer_, {});
}

std::string Request(std::string_view method, std::string_view target, std::string_view body) {
  std::string request = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  request += "Host: localhost\r\n";
  // A POST or PUT without a body still says "Content-Length: 0"; a GET without one has no such
  // field.
  if (!body.empty() || method == "POST" || method == "PUT") {
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return request + "\r\n" + std::string(body);
}

}  // namespace rotalux::test
