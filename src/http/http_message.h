#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rotalux {

// One header field as it came or goes; names compare without regard to case.
using HeaderField = std::pair<std::string, std::string>;

// A request as the routes see it: the socket layer has read the whole of it,
// its body de-chunked and within the limit, before a route sees it.
struct HttpRequest {
  std::string method;
  // The request target as sent: the path with its query, still percent-encoded.
  std::string target;
  std::vector<HeaderField> headers;
  std::string body;
  // The address the request came from, as text ("127.0.0.1", "::1").
  std::string peer;
  // "https" when it came over TLS, else "http".
  std::string scheme = "http";
  // The name of the token the request was let in with, once the service's
  // gate has checked it; empty for the routes that need none.
  std::string caller{};

  // The first field of that name, or none.
  std::optional<std::string_view> Header(std::string_view name) const;
};

// A stream of text the socket layer writes as a chunked body for as long as
// the client stays: the server-sent events. Write() delivers one piece to the
// connection; the connection calls Close() once the client has gone.
class ResponseStream {
 public:
  virtual ~ResponseStream() = default;
  // The connection is ready: `write` sends a piece to the client, at once.
  virtual void Open(std::function<void(std::string piece)> write) = 0;
  // The client went away or the server stops: no more writes.
  virtual void Close() = 0;
};

struct HttpResponse {
  int status = 200;
  std::vector<HeaderField> headers;
  std::string body;
  // When set, the body is this stream instead of `body`.
  std::shared_ptr<ResponseStream> stream;

  std::optional<std::string_view> Header(std::string_view name) const;
};

// Routes answer through a responder, at once or later (a download answers
// when it has ended). It is called exactly once.
using Responder = std::function<void(HttpResponse)>;
using RequestHandler = std::function<void(HttpRequest, Responder)>;

// How many bytes of body a request may carry, decided from its head (the
// request with its body not yet read), for routes that take more than the
// socket layer's default; none keeps the default.
using BodyLimit = std::function<std::optional<std::size_t>(const HttpRequest& head)>;

}  // namespace rotalux
