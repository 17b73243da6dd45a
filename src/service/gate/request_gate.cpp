/*
 * Decides whether a request reaches the router, and wraps the responder so that refusals and
 * routed answers leave the same way: logged, given browser headers, then sent. Handle finds client
 * and route, Admit checks the origin and the route's need, and AdmitToken checks the token and its
 * scope. Tokens and pairing codes share one FailureLimit keyed by client address: a bad token is
 * counted at once, a bad code when the route's answer comes back. Admit has to run before the
 * record is made, as it sets the caller the record copies.
 */
#include "service/gate/request_gate.h"

#include <algorithm>
#include <cctype>

#include "service/api/problem.h"
#include "service/gate/browser_headers.h"
#include "service/gate/client_address.h"
#include "service/gate/own_origin.h"

namespace rotalux {

namespace {

constexpr std::string_view kChallenge = "Bearer realm=\"rotaluxd\"";
// Kept in lower case, because BearerToken lowers the field's letters but not these before
// comparing.
constexpr std::string_view kBearer = "bearer ";

HttpResponse Refusal(ProblemKind kind, std::string detail) {
  return ProblemResponse({kind, std::move(detail), {}, {}, {}, {}});
}

HttpResponse Challenged(ProblemKind kind, std::string detail, const std::string& challenge) {
  HttpResponse response = Refusal(kind, std::move(detail));
  response.headers.emplace_back("WWW-Authenticate", challenge);
  return response;
}

HttpResponse TooMany(std::chrono::seconds wait) {
  HttpResponse response = Refusal(
      ProblemKind::TooManyFailures,
      "more than " + std::to_string(FailureLimit::kMostFailures) +
          " tokens or pairing codes from this address failed within a minute; try again in " +
          std::to_string(wait.count()) + " s");
  // The same whole seconds as in the text; Wait rounds up, so this is at least 1.
  response.headers.emplace_back("Retry-After", std::to_string(wait.count()));
  return response;
}

// The token of "Authorization: Bearer TOKEN" (the scheme in any case);
// none for no field, another scheme or no token, which try no token.
std::optional<std::string_view> BearerToken(const HttpRequest& request) {
  const std::optional<std::string_view> field = request.Header("Authorization");
  if (!field || field->size() <= kBearer.size()) return std::nullopt;
  if (!std::ranges::equal(field->substr(0, kBearer.size()), kBearer, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
      })) {
    return std::nullopt;
  }
  std::string_view token = field->substr(kBearer.size());
  // With nothing but spaces after the scheme, find_first_not_of gives npos; cut to the size, it
  // leaves an empty token instead of removing more than there is.
  token.remove_prefix(std::min(token.find_first_not_of(' '), token.size()));
  token = token.substr(0, token.find_last_not_of(' ') + 1);
  if (token.empty()) return std::nullopt;
  return token;
}

// The scope a token must reach, or none where holding a token is enough. A new Access value needs
// its own case here, or it ends as none and a token of whatever scope satisfies it.
std::optional<Scope> Needed(Access access) {
  switch (access) {
    case Access::Read:
      return Scope::Read;
    case Access::Content:
      return Scope::Content;
    case Access::Admin:
      return Scope::Admin;
    case Access::Open:
    case Access::AnyToken:
      break;
  }
  return std::nullopt;
}

// What the pairing route answers when it refuses the code: a failure.
bool RefusesCode(const HttpResponse& response) {
  // Told by status alone, so another answer of the pairing route with one of these statuses counts
  // as a failed code too.
  return response.status == ProblemStatus(ProblemKind::WrongCode) ||
         response.status == ProblemStatus(ProblemKind::VoidCode);
}

}  // namespace

RequestGate::RequestGate(Parts parts) : parts_(std::move(parts)) {}

void RequestGate::Handle(HttpRequest request, Responder respond) {
  const auto start = parts_.clock();
  const std::string client = ClientAddress(request, parts_.settings.trustedProxies);
  const Route* route = parts_.router.Match(request);
  std::optional<HttpResponse> refusal = Admit(request, route, client);
  // False for a refused request: its code was not tried, so its answer must not count as a
  // failure.
  const bool pairing = !refusal && route && TakesPairingCode(*route);
  Responder finish =
      [this, start, client, pairing, respond = std::move(respond),
       record =
           RequestRecord{
               request.method, PathOfTarget(request.target), 0, {}, request.caller, client}](
          HttpResponse response) mutable {
        const auto now = parts_.clock();
        // Counted when the answer arrives, since the route is what finds out whether the code is
        // right; the failure gets the time of the answer, not of the request's start.
        if (pairing && RefusesCode(response)) failures_.Fail(client, now);
        record.status = response.status;
        // Cut to whole milliseconds: 3.9 ms is logged as 3.
        record.took = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
        parts_.log(record);
        AddBrowserHeaders(response);
        respond(std::move(response));
      };
  if (refusal) {
    finish(std::move(*refusal));
    return;
  }
  parts_.router.Handle(request, std::move(finish));
}

std::optional<HttpResponse> RequestGate::Admit(HttpRequest& request, const Route* route,
                                               const std::string& client) {
  // Cleared first, so that a name is there only once AdmitToken has accepted a token; open routes
  // and refusals are logged without one.
  request.caller.clear();
  // Comes before the token, so a foreign page's request neither asks the token store nor adds a
  // failure to the client's count.
  if (!FromOwnOrigin(request, parts_.settings.publicOrigin)) {
    return Refusal(
        ProblemKind::ForeignOrigin,
        "a change is taken only from this service's own pages, and this one comes from " +
            std::string(request.Header("Origin").value_or("")));
  }
  const Access access = route ? RouteAccess(*route) : UnroutedAccess(request);
  if (access != Access::Open) return AdmitToken(request, access, client);
  if (route && TakesPairingCode(*route)) {
    // The code is not tried at all, or the limit would not slow guessing.
    if (const auto wait = failures_.Wait(client, parts_.clock())) return TooMany(*wait);
  }
  return std::nullopt;
}

std::optional<HttpResponse> RequestGate::AdmitToken(HttpRequest& request, Access access,
                                                    const std::string& client) {
  const std::optional<std::string_view> token = BearerToken(request);
  if (!token) {
    return Challenged(ProblemKind::Unauthorized,
                      "this needs Authorization: Bearer TOKEN; make a token with rotaluxd token "
                      "create, or pair a device with rotaluxd pair",
                      std::string(kChallenge));
  }
  const auto checked = parts_.check(*token);
  // A store that cannot answer says nothing about the token, so no failure is counted. The detail
  // goes to the notice callback and the client gets a general text.
  if (const AuthFault* fault = std::get_if<AuthFault>(&checked)) {
    parts_.notice(fault->detail);
    return Refusal(ProblemKind::TokensFailed,
                   "the service cannot read its tokens; its log says why");
  }
  if (std::holds_alternative<NotAToken>(checked)) {
    // Reached only by an unknown token: a known one passes even from an address at its limit. One
    // clock reading serves both Wait and Fail.
    const auto now = parts_.clock();
    // A refused try is not counted, so that Retry-After holds: an address
    // makes at most kMostFailures tries in any kWindow.
    if (const auto wait = failures_.Wait(client, now)) return TooMany(*wait);
    failures_.Fail(client, now);
    return Challenged(ProblemKind::Unauthorized,
                      "the token is not one of this service's, or has been revoked; make a new "
                      "one with rotaluxd token create",
                      std::string(kChallenge) + ", error=\"invalid_token\"");
  }
  const TokenRecord& record = std::get<TokenRecord>(checked);
  const std::optional<Scope> needed = Needed(access);
  // AnyToken needs no scope and skips this test. A token whose scope is too small is still one of
  // the service's, so this refusal counts no failure.
  if (needed && !Grants(record.scope, *needed)) {
    const std::string neededName(ScopeName(*needed));
    return Challenged(
        ProblemKind::Forbidden,
        "this needs a token of scope " + neededName + ", and token " + record.name + " is " +
            std::string(ScopeName(record.scope)),
        std::string(kChallenge) + ", error=\"insufficient_scope\", scope=\"" + neededName + "\"");
  }
  request.caller = record.name;
  return std::nullopt;
}

}  // namespace rotalux
