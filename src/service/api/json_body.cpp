/*
 * Reads a request body that has to be a small JSON object, and words the refusal when it is not
 * one. ReadJsonObject checks type, size, syntax, shape and then member names, and the first check
 * that fails decides the answer. Values are not looked at, nor is a missing member noticed: that
 * is left to the caller.
 */
#include "service/api/json_body.h"

#include <algorithm>
#include <string>
#include <utility>

#include "service/api/media_type.h"
#include "service/api/table_body.h"

namespace rotalux {

namespace {

Problem Simple(ProblemKind kind, std::string detail) {
  return {kind, std::move(detail), {}, {}, {}, {}};
}

std::string Listed(std::initializer_list<std::string_view> members) {
  std::string list;
  for (const std::string_view member : members) {
    list += (list.empty() ? "" : ", ") + std::string(member);
  }
  return list;
}

}  // namespace

std::optional<Problem> NotJsonType(const HttpRequest& request, std::string_view what) {
  const std::optional<std::string_view> field = request.Header("Content-Type");
  // A missing field becomes an empty type, which picks the "needs a Content-Type" wording below.
  const std::string type = field ? MediaTypeOf(*field) : std::string();
  if (type == kJsonType) return std::nullopt;
  return Simple(ProblemKind::UnsupportedMediaType,
                (type.empty() ? std::string(what) + " needs a Content-Type"
                              : std::string(what) + " is not " + type) +
                    "; it is " + std::string(kJsonType));
}

std::variant<nlohmann::json, Problem> ReadJsonObject(
    const HttpRequest& request, std::string_view what, std::size_t most,
    std::initializer_list<std::string_view> members) {
  if (std::optional<Problem> problem = NotJsonType(request, what)) return *problem;
  // Measured before parsing, so an oversized body costs no parse; a body of exactly the limit
  // still passes.
  if (request.body.size() > most) {
    return Simple(ProblemKind::BodyTooLarge,
                  std::string(what) + " is at most " + std::to_string(most) + " bytes");
  }
  // The false turns exceptions off: a syntax error, or an empty body, comes back as a discarded
  // value.
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) return Simple(ProblemKind::UnreadableJson, "the body is not JSON");
  if (!body.is_object()) {
    return Simple(ProblemKind::BadParameter,
                  std::string(what) + " is a JSON object of " + Listed(members));
  }
  // Stops at the first name that is not listed; an empty object passes.
  for (const auto& [name, value] : body.items()) {
    if (std::ranges::find(members, name) == members.end()) {
      // Appended: GCC 12 warns falsely of "\"" + string with optimisation.
      std::string detail(1, '"');
      detail += name;
      detail += "\" is not a member of " + std::string(what) + "; it takes " + Listed(members);
      Problem problem = Simple(ProblemKind::BadParameter, std::move(detail));
      problem.field = name;
      return problem;
    }
  }
  return body;
}

}  // namespace rotalux
