#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "http/http_message.h"

namespace rotalux {

// The kinds of error the API answers, each an RFC 9457 problem with its own
// `type`, one fixed `title` and one status.
enum class ProblemKind {
  UnreadableJson,        // 400: the body is not JSON
  BadParameter,          // 400: a query parameter or a path part out of its range
  NoSuchRoute,           // 404
  NoSuchFan,             // 404
  NoSuchTable,           // 404: no stored table of that name, or nothing sent yet
  MethodNotAllowed,      // 405, with Allow
  NotAcceptable,         // 406: an Accept the route cannot answer
  FanBusy,               // 409: a download to this fan is running
  HeldUnknown,           // 409: another program has written to the fan since this service did
  PreconditionFailed,    // 412: If-Match names another table
  BodyTooLarge,          // 413
  UnsupportedMediaType,  // 415
  NotATable,             // 422: a document the table cannot take
  BadPicture,            // 422: a picture that cannot be read
  FanFailed,             // 502: the download ended without the fan taking the table
  TooManyTables,         // 507: the store holds as many tables as it keeps
  StoreFailed,           // 500: a stored table cannot be read, written or removed
  Unauthorized,          // 401, with WWW-Authenticate: no token, or one that is none
  Forbidden,             // 403: the token's scope does not reach the route
  ForeignOrigin,         // 403: a change sent from another site's page
  TooManyFailures,       // 429, with Retry-After: too many failed credentials from this address
  WrongCode,             // 403: a pairing code that is not the one pending
  VoidCode,              // 410: no pairing code pending
  NoSuchToken,           // 404
  TokenNameTaken,        // 409
  TokensFailed,          // 500: the tokens cannot be read or changed
};

// The members of a problem beyond the fixed ones; those that apply are set.
struct Problem {
  ProblemKind kind;
  // This case, for people: what is wrong and where.
  std::string detail;
  std::optional<int> line;
  std::optional<std::string> field;
  std::optional<std::string> character;
  std::optional<int> position;
};

int ProblemStatus(ProblemKind kind);
// The problem's `type`, a URI that names its kind.
std::string_view ProblemType(ProblemKind kind);
std::string_view ProblemTitle(ProblemKind kind);

// The response: application/problem+json with type, title, status, detail
// and the members set, then `members` of a kind's own (a failed download's
// outcome).
HttpResponse ProblemResponse(const Problem& problem, const nlohmann::ordered_json& members =
                                                         nlohmann::ordered_json::object());

}  // namespace rotalux
