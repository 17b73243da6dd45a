#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/http_message.h"

namespace rotalux {

// The values of a route's `{name}` parts, percent-decoded.
using PathParams = std::map<std::string, std::string, std::less<>>;

// A route: a method and a path pattern such as "/api/v1/fans/{id}/table".
struct Route {
  std::string method;
  std::string pattern;
};

// Routes from a request to its handler: plain functions from a request to a
// response, with no socket. A path that no route has is 404, a method the
// path does not take 405 with Allow; both as problems.
class Router {
 public:
  using Handler = std::function<void(const HttpRequest&, const PathParams&, Responder)>;

  void Add(std::string method, std::string pattern, Handler handler);
  void Handle(const HttpRequest& request, Responder respond) const;
  // The route Handle runs for the request; none when it answers 404 or 405.
  const Route* Match(const HttpRequest& request) const;

  // Every route, in the order added: the API document lists the same.
  std::vector<Route> Routes() const;

 private:
  struct Entry {
    Route route;
    std::vector<std::string> parts;
    Handler handler;
  };
  // The entry a request reaches, with its parameters, or the methods its
  // path takes ("GET, HEAD, PUT"; empty when no route has the path).
  struct Found {
    const Entry* entry = nullptr;
    PathParams params;
    std::string allowed;
  };
  Found Find(const std::vector<std::string>& path, const std::string& method) const;

  std::vector<Entry> entries_;
};

// The path of a request target, without its query; none when it is not a
// path ("*", an absolute URL) or a part of it does not percent-decode.
std::optional<std::vector<std::string>> PathParts(std::string_view target);

// The query's parameters, percent-decoded ('+' as a space); a parameter
// given twice keeps its first value.
std::map<std::string, std::string, std::less<>> QueryParams(std::string_view target);

}  // namespace rotalux
