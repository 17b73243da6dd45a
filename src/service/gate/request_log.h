#pragma once

#include <chrono>
#include <string>

namespace rotalux {

// One request as the log tells it: never a token or a code, nor the query,
// which may hold either.
struct RequestRecord {
  std::string method;
  std::string path;
  int status = 0;
  std::chrono::milliseconds took{};
  std::string caller;  // the token's name; empty when none let it in
  std::string client;
};

// "GET /api/v1/fans 200 3 ms token=phone client=192.0.2.7", "-" for no
// token; bytes that would break the line are written as '?'.
std::string RequestLogLine(const RequestRecord& record);

// The path of a request target, without its query or fragment.
std::string PathOfTarget(const std::string& target);

}  // namespace rotalux
