/*
 * Turns a kind of error and its details into the HTTP answer for it. Info is the one table of
 * status, type and title; ProblemStatus, ProblemType and ProblemTitle read it, and ProblemResponse
 * builds the answer from them. The strings returned as views live as long as the program, being
 * literals or kept in a static list. A new kind needs a case in Info and, if it is added last, a
 * new bound in ProblemType.
 */
#include "service/api/problem.h"

#include <nlohmann/json.hpp>

namespace rotalux {

namespace {

struct KindInfo {
  int status;
  std::string_view type;
  std::string_view title;
};

// There is no default label, so a compiler that warns of enum values missing from a switch can
// point at a kind without a case.
KindInfo Info(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::UnreadableJson:
      return {400, "unreadable-json", "The body is not readable JSON"};
    case ProblemKind::BadParameter:
      return {400, "bad-parameter", "A parameter is out of its range"};
    case ProblemKind::NoSuchRoute:
      return {404, "no-such-route", "There is nothing at this path"};
    case ProblemKind::NoSuchFan:
      return {404, "no-such-fan", "There is no fan of this id"};
    case ProblemKind::NoSuchTable:
      return {404, "no-such-table", "There is no table here"};
    case ProblemKind::MethodNotAllowed:
      return {405, "method-not-allowed", "This path does not take this method"};
    case ProblemKind::NotAcceptable:
      return {406, "not-acceptable", "The answer cannot be given in an accepted type"};
    case ProblemKind::FanBusy:
      return {409, "fan-busy", "A download to this fan is running"};
    case ProblemKind::HeldUnknown:
      return {409, "held-unknown", "What the fan holds is not known"};
    case ProblemKind::PreconditionFailed:
      return {412, "precondition-failed", "The table has changed since it was read"};
    case ProblemKind::BodyTooLarge:
      return {413, "body-too-large", "The body is larger than this route takes"};
    case ProblemKind::UnsupportedMediaType:
      return {415, "unsupported-media-type", "This route does not take a body of this type"};
    case ProblemKind::NotATable:
      return {422, "not-a-table", "The document is not a table the fan can take"};
    case ProblemKind::BadPicture:
      return {422, "bad-picture", "The picture cannot be read"};
    case ProblemKind::FanFailed:
      return {502, "fan-failed", "The fan did not take the table"};
    case ProblemKind::TooManyTables:
      return {507, "too-many-tables", "No more tables can be stored"};
    case ProblemKind::StoreFailed:
      return {500, "store-failed", "The stored tables cannot be read or changed"};
    case ProblemKind::Unauthorized:
      return {401, "unauthorized", "A valid token is needed"};
    case ProblemKind::Forbidden:
      return {403, "forbidden", "The token's scope does not allow this"};
    case ProblemKind::ForeignOrigin:
      return {403, "foreign-origin", "Changes are not taken from another site"};
    case ProblemKind::TooManyFailures:
      return {429, "too-many-failures", "Too many failed credentials from this address"};
    case ProblemKind::WrongCode:
      return {403, "wrong-code", "The pairing code is wrong"};
    case ProblemKind::VoidCode:
      return {410, "void-code", "No pairing code is pending"};
    case ProblemKind::NoSuchToken:
      return {404, "no-such-token", "There is no token of this name"};
    case ProblemKind::TokenNameTaken:
      return {409, "token-name-taken", "A token of this name exists"};
    case ProblemKind::TokensFailed:
      return {500, "tokens-failed", "The tokens cannot be read or changed"};
  }
  // Reached only by a value that has no case above.
  return {500, "internal", "Internal error"};
}

// A tag URI: it names the kind without pretending to be a page to fetch.
constexpr std::string_view kTypePrefix = "tag:rotalux.github.io,2027:problem:";

}  // namespace

int ProblemStatus(ProblemKind kind) {
  return Info(kind).status;
}

std::string_view ProblemType(ProblemKind kind) {
  // One string per kind, made once and kept for the program's life.
  static const auto types = [] {
    std::vector<std::string> all;
    // Runs over the enum by number, which works as its values count up from 0 without gaps.
    // TokensFailed must stay the last, or the lookup below reads past the end for the kinds after
    // it.
    for (int k = 0; k <= static_cast<int>(ProblemKind::TokensFailed); ++k) {
      all.push_back(std::string(kTypePrefix) + std::string(Info(static_cast<ProblemKind>(k)).type));
    }
    return all;
  }();
  // Indexed in the order of the enum, not of the cases in Info: NoSuchTable is 4, so types[4] ends
  // in no-such-table.
  return types[static_cast<std::size_t>(kind)];
}

std::string_view ProblemTitle(ProblemKind kind) {
  return Info(kind).title;
}

HttpResponse ProblemResponse(const Problem& problem, const nlohmann::ordered_json& members) {
  // Ordered, so the members go out in the order set here, type first.
  nlohmann::ordered_json body;
  body["type"] = ProblemType(problem.kind);
  body["title"] = ProblemTitle(problem.kind);
  body["status"] = ProblemStatus(problem.kind);
  body["detail"] = problem.detail;
  // A member that does not apply is left out rather than sent as null.
  if (problem.line) body["line"] = *problem.line;
  if (problem.field) body["field"] = *problem.field;
  if (problem.character) body["character"] = *problem.character;
  if (problem.position) body["position"] = *problem.position;
  // Last, so a member with the name of an earlier one replaces its value in place; the status of
  // the response still comes from the kind.
  for (const auto& [key, value] : members.items()) body[key] = value;
  HttpResponse response;
  response.status = ProblemStatus(problem.kind);
  response.headers.emplace_back("Content-Type", "application/problem+json");
  // The detail can hold bytes of the request, such as the Content-Type that NotJsonType quotes.
  // Without the replace handler dump would throw on those that are not UTF-8.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

}  // namespace rotalux
