/*
 * Matches a request's target against the routes added and runs the handler of the first that fits,
 * or answers with a problem. Targets and patterns both go through PathParts, which cuts at '/' and
 * then percent-decodes, so the two are compared part by part as plain strings. Find does the
 * search for both Match and Handle, which keeps their answers in step. The list of entries is the
 * only state, and only Add changes it.
 */
#include "service/api/router.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "service/api/problem.h"

namespace rotalux {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Two digits must follow: in "%4" the index plus 2 passes the last character, and the whole
      // text is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%2F" gives 2 * 16 + 15 = 47, a '/'.
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept: "a//b" gives
// three, and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsParameter(std::string_view part) {
  return part.size() > 2 && part.front() == '{' && part.back() == '}';
}

// Whether the pattern's parts match the path's, filling in the parameters.
bool Matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
             PathParams& params) {
  if (pattern.size() != path.size()) return false;
  PathParams found;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (IsParameter(pattern[i])) {
      // An empty part fills no parameter, so "/api/v1/tables/" does not reach
      // "/api/v1/tables/{name}".
      if (path[i].empty()) return false;
      found.emplace(pattern[i].substr(1, pattern[i].size() - 2), path[i]);
    } else if (pattern[i] != path[i]) {
      return false;
    }
  }
  // Handed over only after every part has matched, so a partial match leaves `params` as it was.
  params = std::move(found);
  return true;
}

// The path of an absolute-form target ("http://host:port/path?query"), which
// a server takes as it takes the path alone; any other target as it is.
std::string_view WithoutOrigin(std::string_view target) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (target.size() >= scheme.size() &&
        std::ranges::equal(target.substr(0, scheme.size()), scheme, [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      const std::size_t path = target.find_first_of("/?", scheme.size());
      // No path at all is the root.
      return path == std::string_view::npos || target[path] == '?' ? std::string_view("/")
                                                                   : target.substr(path);
    }
  }
  return target;
}

}  // namespace

std::optional<std::vector<std::string>> PathParts(std::string_view target) {
  const std::string_view withoutOrigin = WithoutOrigin(target);
  const std::string_view path = withoutOrigin.substr(0, withoutOrigin.find('?'));
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string> parts;
  // Cutting before decoding keeps an encoded slash inside its part: "/a%2Fb/c" gives "a/b" and
  // "c". The root gives one empty part.
  for (std::string_view part : Split(path.substr(1), '/')) {
    std::optional<std::string> decoded = PercentDecoded(part, false);
    if (!decoded) return std::nullopt;
    parts.push_back(std::move(*decoded));
  }
  return parts;
}

std::map<std::string, std::string, std::less<>> QueryParams(std::string_view target) {
  std::map<std::string, std::string, std::less<>> params;
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return params;
  for (std::string_view pair : Split(target.substr(question + 1), '&')) {
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    // Without '=' `equals` is npos, so the whole pair is the name and the value is empty.
    std::optional<std::string> name = PercentDecoded(pair.substr(0, equals), true);
    std::optional<std::string> value = PercentDecoded(
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
    // A pair that does not decode is left out and the others stand; emplace does not replace a
    // name already there.
    if (name && value) params.emplace(std::move(*name), std::move(*value));
  }
  return params;
}

void Router::Add(std::string method, std::string pattern, Handler handler) {
  // The pattern must start with '/' and percent-decode, as the result is dereferenced unchecked.
  // It is cut up here, before the next statement moves it away.
  std::vector<std::string> parts = *PathParts(pattern);
  entries_.push_back(
      {{std::move(method), std::move(pattern)}, std::move(parts), std::move(handler)});
}

Router::Found Router::Find(const std::vector<std::string>& path, const std::string& method) const {
  Found found;
  for (const Entry& entry : entries_) {
    PathParams params;
    if (!Matches(entry.parts, path, params)) continue;
    if (entry.route.method == method || (method == "HEAD" && entry.route.method == "GET")) {
      // The first entry added wins, so a literal path must be added before a pattern with a
      // parameter that would also match it. The pointer is into `entries_`, and a later Add may
      // invalidate it.
      found.entry = &entry;
      found.params = std::move(params);
      return found;
    }
    // Reached when the path fits but the method does not: a POST to a path with GET and PUT
    // collects "GET, HEAD, PUT".
    found.allowed += (found.allowed.empty() ? "" : ", ") + entry.route.method;
    if (entry.route.method == "GET") found.allowed += ", HEAD";
  }
  return found;
}

const Route* Router::Match(const HttpRequest& request) const {
  const std::optional<std::vector<std::string>> path = PathParts(request.target);
  if (!path) return nullptr;
  const Found found = Find(*path, request.method);
  return found.entry ? &found.entry->route : nullptr;
}

void Router::Handle(const HttpRequest& request, Responder respond) const {
  const std::optional<std::vector<std::string>> path = PathParts(request.target);
  if (!path) {
    respond(
        ProblemResponse({ProblemKind::NoSuchRoute, "the target is not a path", {}, {}, {}, {}}));
    return;
  }
  Found found = Find(*path, request.method);
  if (found.entry) {
    found.entry->handler(request, found.params, std::move(respond));
    return;
  }
  // No methods collected means that no route has the path: 404 rather than 405.
  if (found.allowed.empty()) {
    respond(ProblemResponse(
        {ProblemKind::NoSuchRoute,
         "nothing answers at " + std::string(request.target.substr(0, request.target.find('?'))),
         {},
         {},
         {},
         {}}));
    return;
  }
  HttpResponse response =
      ProblemResponse({ProblemKind::MethodNotAllowed,
                       request.method + " is not taken here; " + found.allowed + " is",
                       {},
                       {},
                       {},
                       {}});
  response.headers.emplace_back("Allow", found.allowed);
  respond(std::move(response));
}

std::vector<Route> Router::Routes() const {
  std::vector<Route> routes;
  for (const Entry& entry : entries_) routes.push_back(entry.route);
  return routes;
}

}  // namespace rotalux
