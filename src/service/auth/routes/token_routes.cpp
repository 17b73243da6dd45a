/*
 * Maps the HTTP routes of tokens and pairing onto the TokenStore and turns its results into JSON
 * answers. A handler with a body reads it with ReadJsonObject, takes the members out through the
 * small helpers, calls the store with the time from the wall clock, and responds. The first
 * Problem or AuthFault on that path ends it with an answer of its own, so a handler responds
 * exactly once. The routes hold the store by reference, so it must outlive them.
 */
#include "service/auth/routes/token_routes.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "service/api/json_body.h"
#include "service/api/json_response.h"
#include "service/api/problem.h"
#include "utc_time/utc_time.h"

namespace rotalux {

namespace {

// A name, a scope and a code fit many times in this.
constexpr std::size_t kMostBodyBytes = 1024;
// Ends the details of both code faults, since after either of them a new code is a way on.
constexpr std::string_view kAnotherCode = "make a new code with rotaluxd pair";

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// Fills in the kind and the detail and leaves the rest of the Problem empty but for `field`, which
// names the body member at fault when there is one.
Problem Simple(ProblemKind kind, std::string detail, std::optional<std::string> field = {}) {
  Problem problem{kind, std::move(detail), {}, {}, {}, {}};
  problem.field = std::move(field);
  return problem;
}

// The switch has no default, so that a compiler can warn when a new kind of fault is not handled
// here. StoreFailed leaves it for the last return, which also catches a value outside the enum.
HttpResponse FaultResponse(const AuthFault& fault) {
  switch (fault.kind) {
    case AuthFaultKind::BadName:
      return ProblemResponse(Simple(ProblemKind::BadParameter, fault.detail, "name"));
    case AuthFaultKind::NameTaken:
      return ProblemResponse(Simple(ProblemKind::TokenNameTaken,
                                    fault.detail + "; revoke it first or choose another name"));
    case AuthFaultKind::NoSuchToken:
      return ProblemResponse(Simple(ProblemKind::NoSuchToken, fault.detail));
    // This text and the one for VoidCode replace the store's own detail, so the number of tries
    // left and the time of expiry do not reach the client.
    case AuthFaultKind::WrongCode:
      return ProblemResponse(Simple(
          ProblemKind::WrongCode,
          "the code is not the one pending; type it again, or " + std::string(kAnotherCode)));
    case AuthFaultKind::VoidCode:
      return ProblemResponse(
          Simple(ProblemKind::VoidCode,
                 "no pairing code is pending: it was used, has expired or was voided by wrong "
                 "tries; " +
                     std::string(kAnotherCode)));
    case AuthFaultKind::StoreFailed:
      break;
  }
  return ProblemResponse(Simple(ProblemKind::TokensFailed, fault.detail));
}

// The members go out in the order written here, which ordered_json keeps.
nlohmann::ordered_json RecordJson(const TokenRecord& record) {
  return {{"name", record.name}, {"scope", ScopeName(record.scope)}, {"created", record.created}};
}

// An answer holding a secret, shown once.
HttpResponse SecretResponse(const nlohmann::ordered_json& body) {
  HttpResponse response = JsonResponse(201, body);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

// Shared by creating and pairing. The token stands first and update appends the record's members
// after it, giving token, name, scope, created.
HttpResponse NewTokenResponse(const NewToken& made) {
  nlohmann::ordered_json body = {{"token", made.token}};
  body.update(RecordJson(made.record));
  return SecretResponse(body);
}

// Built without JsonResponse, since a 204 answer carries no body.
HttpResponse NoContent() {
  HttpResponse response;
  response.status = 204;
  return response;
}

// The string member `name` of the body; none when it is absent, a problem
// when it is something else.
std::variant<std::optional<std::string>, Problem> StringMember(const nlohmann::json& body,
                                                               const std::string& name) {
  const auto member = body.find(name);
  if (member == body.end()) return std::optional<std::string>();
  // A member that is null lands here too: it is present but no string, so it is a problem and does
  // not count as absent.
  if (!member->is_string()) return Simple(ProblemKind::BadParameter, name + " is a string", name);
  return std::optional<std::string>(member->get<std::string>());
}

// There is no default scope: an absent one and an unknown one get the same answer, and the caller
// has to choose. One that is not a string is refused earlier, with the text of StringMember.
std::variant<Scope, Problem> ScopeMember(const nlohmann::json& body) {
  auto text = StringMember(body, "scope");
  if (const Problem* problem = std::get_if<Problem>(&text)) return *problem;
  const std::optional<std::string>& name = std::get<0>(text);
  const std::optional<Scope> scope = name ? ParseScope(*name) : std::nullopt;
  if (!scope) return Simple(ProblemKind::BadParameter, "scope is read, content or admin", "scope");
  return *scope;
}

// An empty string counts as given and is left to the store, where an empty name breaks the name
// rule and an empty code costs a wrong try if a code is pending.
std::variant<std::string, Problem> NeededString(const nlohmann::json& body,
                                                const std::string& name) {
  auto text = StringMember(body, name);
  if (const Problem* problem = std::get_if<Problem>(&text)) return *problem;
  if (!std::get<0>(text)) return Simple(ProblemKind::BadParameter, "no member " + name, name);
  return *std::get<0>(text);
}

void ListTokens(TokenStore& tokens, const Responder& respond) {
  auto list = tokens.List();
  if (const AuthFault* fault = std::get_if<AuthFault>(&list)) return respond(FaultResponse(*fault));
  // Made an array from the start, since a default JSON value is null and a store without tokens
  // has to answer with an empty list.
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (const TokenRecord& record : std::get<std::vector<TokenRecord>>(list)) {
    records.push_back(RecordJson(record));
  }
  respond(JsonResponse(200, {{"tokens", records}}));
}

// Only the shape of the body is judged here, first the name and then the scope. Whether the name
// is allowed or already taken is for the store to say.
void CreateToken(TokenStore& tokens, const WallClock& now, const HttpRequest& request,
                 const Responder& respond) {
  auto body = ReadJsonObject(request, "a new token", kMostBodyBytes, {"name", "scope"});
  if (const Problem* problem = std::get_if<Problem>(&body)) {
    return respond(ProblemResponse(*problem));
  }
  const auto name = NeededString(std::get<nlohmann::json>(body), "name");
  if (const Problem* problem = std::get_if<Problem>(&name)) {
    return respond(ProblemResponse(*problem));
  }
  const auto scope = ScopeMember(std::get<nlohmann::json>(body));
  if (const Problem* problem = std::get_if<Problem>(&scope)) {
    return respond(ProblemResponse(*problem));
  }
  // The clock is read only after the body has passed, so the creation time is that of the call to
  // the store.
  auto made = tokens.Create(std::get<std::string>(name), std::get<Scope>(scope), now());
  if (const AuthFault* fault = std::get_if<AuthFault>(&made)) return respond(FaultResponse(*fault));
  respond(NewTokenResponse(std::get<NewToken>(made)));
}

// Serves both DELETE routes. A name that no token has is a fault, so revoking the same token twice
// gives 204 first and NoSuchToken after.
void Revoke(TokenStore& tokens, const std::string& name, const Responder& respond) {
  if (const std::optional<AuthFault> fault = tokens.Revoke(name)) {
    return respond(FaultResponse(*fault));
  }
  respond(NoContent());
}

// Asks for no name, since that is settled when the code is exchanged. The scope given here is
// stored with the code and becomes the scope of the token.
void MakeCode(TokenStore& tokens, const WallClock& now, const HttpRequest& request,
              const Responder& respond) {
  auto body = ReadJsonObject(request, "a pairing", kMostBodyBytes, {"scope"});
  if (const Problem* problem = std::get_if<Problem>(&body)) {
    return respond(ProblemResponse(*problem));
  }
  const auto scope = ScopeMember(std::get<nlohmann::json>(body));
  if (const Problem* problem = std::get_if<Problem>(&scope)) {
    return respond(ProblemResponse(*problem));
  }
  auto made = tokens.MakePairingCode(std::get<Scope>(scope), now());
  if (const AuthFault* fault = std::get_if<AuthFault>(&made)) return respond(FaultResponse(*fault));
  // The scope and expiry are taken from the store's result, so that the client sees what was
  // stored and need not work out the expiry itself.
  const NewPairingCode& code = std::get<NewPairingCode>(made);
  respond(SecretResponse({{"code", code.code},
                          {"scope", ScopeName(code.scope)},
                          {"expires", Rfc3339Utc(code.expires)}}));
}

// No scope is read from the body: the token gets the one stored with the code, so whoever types
// the code cannot choose more.
void Pair(TokenStore& tokens, const WallClock& now, const HttpRequest& request,
          const Responder& respond) {
  auto body = ReadJsonObject(request, "a pair", kMostBodyBytes, {"code", "name"});
  if (const Problem* problem = std::get_if<Problem>(&body)) {
    return respond(ProblemResponse(*problem));
  }
  const auto code = NeededString(std::get<nlohmann::json>(body), "code");
  if (const Problem* problem = std::get_if<Problem>(&code)) {
    return respond(ProblemResponse(*problem));
  }
  // The name may be left out, hence StringMember and not NeededString; the store then makes one
  // up. A name of another type is still a problem.
  const auto name = StringMember(std::get<nlohmann::json>(body), "name");
  if (const Problem* problem = std::get_if<Problem>(&name)) {
    return respond(ProblemResponse(*problem));
  }
  // The view passed to the store points into `name`, which lives to the end of this function and
  // so outlasts the call.
  const std::optional<std::string>& given = std::get<0>(name);
  auto made = tokens.Pair(std::get<std::string>(code),
                          given ? std::optional<std::string_view>(*given) : std::nullopt, now());
  if (const AuthFault* fault = std::get_if<AuthFault>(&made)) return respond(FaultResponse(*fault));
  respond(NewTokenResponse(std::get<NewToken>(made)));
}

}  // namespace

void AddTokenRoutes(Router& router, TokenStore& tokens, WallClock wallClock) {
  router.Add("GET", "/api/v1/tokens",
             [&tokens](const HttpRequest&, const PathParams&, Responder respond) {
               ListTokens(tokens, respond);
             });
  // This handler and the two for pairing each keep their own copy of the clock function, as the
  // parameter is gone once the routes are added.
  router.Add(
      "POST", "/api/v1/tokens",
      [&tokens, wallClock](const HttpRequest& request, const PathParams&, Responder respond) {
        CreateToken(tokens, wallClock, request, respond);
      });
  // Before /tokens/{name}, which would take "self" too; no token is named so.
  router.Add("DELETE", "/api/v1/tokens/self",
             [&tokens](const HttpRequest& request, const PathParams&, Responder respond) {
               // Without this check Revoke would look for a token with an empty name and answer
               // that there is none, hiding that the request carried no token.
               if (request.caller.empty()) {
                 return respond(ProblemResponse(
                     Simple(ProblemKind::Unauthorized, "no token came with the request")));
               }
               Revoke(tokens, request.caller, respond);
             });
  router.Add("DELETE", "/api/v1/tokens/{name}",
             [&tokens](const HttpRequest&, const PathParams& params, Responder respond) {
               Revoke(tokens, params.at("name"), respond);
             });
  // The two paths are easily mixed up: /pairing makes a code, /pair spends it.
  router.Add(
      "POST", "/api/v1/pairing",
      [&tokens, wallClock](const HttpRequest& request, const PathParams&, Responder respond) {
        MakeCode(tokens, wallClock, request, respond);
      });
  router.Add(
      "POST", "/api/v1/pair",
      [&tokens, wallClock](const HttpRequest& request, const PathParams&, Responder respond) {
        Pair(tokens, wallClock, request, respond);
      });
}

}  // namespace rotalux
