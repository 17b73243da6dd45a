/*
 * Maps each failure that the socket layer answers by itself to an HTTP status and a ready-made
 * JSON body. The two switches are separate, yet each body repeats its status as a number, so a
 * change to one has to be made in the other too.
 */
#include "http_server/server_problems.h"

namespace rotalux {

int ServerProblemStatus(ServerProblem problem) {
  switch (problem) {
    case ServerProblem::Unreadable:
      return 400;
    case ServerProblem::BodyTooLarge:
      return 413;
    case ServerProblem::HeaderTooLarge:
      return 431;
    case ServerProblem::TooManyClients:
      return 503;
  }
  // Reached only by a value that is none of the enumerators; ServerProblemBody gives an empty view
  // for it.
  return 500;
}

// The view points into a string literal, so it stays valid for the whole run and nobody frees it.
std::string_view ServerProblemBody(ServerProblem problem) {
  // Fixed documents, with the same tag URIs as the API's own problems.
  switch (problem) {
    case ServerProblem::Unreadable:
      return R"({"type":"tag:rotalux.github.io,2027:problem:unreadable-request",)"
             R"("title":"The request is not readable HTTP","status":400})";
    case ServerProblem::BodyTooLarge:
      return R"({"type":"tag:rotalux.github.io,2027:problem:body-too-large",)"
             R"("title":"The body is larger than this route takes","status":413})";
    case ServerProblem::HeaderTooLarge:
      return R"({"type":"tag:rotalux.github.io,2027:problem:header-too-large",)"
             R"("title":"The request line and header fields are too large","status":431})";
    case ServerProblem::TooManyClients:
      return R"({"type":"tag:rotalux.github.io,2027:problem:too-many-clients",)"
             R"("title":"The service has as many clients as it takes","status":503})";
  }
  return {};
}

}  // namespace rotalux
