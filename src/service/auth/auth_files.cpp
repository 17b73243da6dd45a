/*
 * Converts the token list and the pending pairing code between their JSON bytes and the program's
 * own types. Each reader parses the bytes, checks the members through Members and returns either
 * the complete value or one text saying what is wrong, so nothing half-read comes out. The writers
 * use the same member names as the readers. No file is opened here; bytes come in and go out.
 */
#include "service/auth/auth_files.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "service/auth/token_name.h"
#include "utc_time/utc_time.h"

namespace rotalux {

namespace {

using Json = nlohmann::ordered_json;

// SHA-256 gives 32 bytes, written as two hex digits each.
constexpr std::size_t kDigestLength = 64;

namespace member {
// Shared by readers and writers: changing a name changes both, and files written before the change
// no longer parse.
constexpr const char* kTokens = "tokens";
constexpr const char* kName = "name";
constexpr const char* kScope = "scope";
constexpr const char* kSha256 = "sha256";
constexpr const char* kCreated = "created";
constexpr const char* kExpires = "expires";
constexpr const char* kWrongTries = "wrong_tries";
}  // namespace member

// The document, or what is wrong: the place only, never the bytes, which a
// hand-edited file could have filled with anything.
std::variant<Json, std::string> Parse(std::string_view bytes) {
  try {
    return Json::parse(bytes);
  } catch (const Json::parse_error& error) {
    return "not JSON (at byte " + std::to_string(error.byte) + ")";
  }
}

bool IsDigest(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.size() == kDigestLength &&
         text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Each reads one member of `object` or says, in `fault`, what is wrong with it.
class Members {
 public:
  // Holds a reference to the object, which must outlive it; `where` goes before the fault, as in
  // "token 2: ".
  Members(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

  std::optional<std::string> String(const char* name) {
    const auto found = object_.find(name);
    if (found == object_.end() || !found->is_string()) {
      Fail(std::string("\"") + name + "\" is missing or not a string");
      return std::nullopt;
    }
    return found->get<std::string>();
  }

  std::optional<Scope> ScopeOf() {
    const std::optional<std::string> name = String(member::kScope);
    if (!name) return std::nullopt;
    const std::optional<Scope> scope = ParseScope(*name);
    // A missing scope has already set its fault in String; this one is for a string that names no
    // scope.
    if (!scope) Fail("\"scope\" is not read, content or admin");
    return scope;
  }

  std::optional<std::string> Digest() {
    const auto found = object_.find(member::kSha256);
    if (found == object_.end() || !IsDigest(*found)) {
      Fail("\"sha256\" is not 64 lowercase hex digits");
      return std::nullopt;
    }
    return found->get<std::string>();
  }

  std::optional<std::chrono::system_clock::time_point> Time(const char* name) {
    const std::optional<std::string> text = String(name);
    if (!text) return std::nullopt;
    const auto time = ParseRfc3339Utc(*text);
    if (!time) Fail(std::string("\"") + name + "\" is not a UTC time like 2027-01-04T22:40:00Z");
    return time;
  }

  void Fail(const std::string& what) {
    // The first fault is kept, so the checks can all run in turn and the answer names the earliest
    // one.
    if (fault_.empty()) fault_ = where_ + what;
  }
  const std::string& Fault() const { return fault_; }

 private:
  const Json& object_;
  std::string where_;
  std::string fault_;
};

std::string Bytes(const Json& document) {
  return document.dump(2) + "\n";
}

}  // namespace

std::variant<std::vector<StoredToken>, std::string> ParseTokensFile(std::string_view bytes) {
  std::variant<Json, std::string> parsed = Parse(bytes);
  if (auto* fault = std::get_if<std::string>(&parsed)) return *fault;
  const Json& document = std::get<Json>(parsed);
  // The order matters: `contains` guards the lookup after it, since operator[] on a const document
  // needs the key to be there.
  if (!document.is_object() || !document.contains(member::kTokens) ||
      !document[member::kTokens].is_array()) {
    return std::string("not an object with a \"tokens\" array");
  }
  std::vector<StoredToken> tokens;
  std::set<std::string> names;
  for (const Json& entry : document[member::kTokens]) {
    // Counts from 1. A bad entry ends the read, so the number of tokens kept so far gives the
    // place: with two kept, the next is "token 3: ".
    const std::string where = "token " + std::to_string(tokens.size() + 1) + ": ";
    if (!entry.is_object()) return where + "not an object";
    Members members(entry, where);
    std::optional<std::string> name = members.String(member::kName);
    if (name && !IsTokenName(*name)) members.Fail(std::string(kTokenNameRule));
    if (name && names.contains(*name)) members.Fail("its name is another token's too");
    const std::optional<Scope> scope = members.ScopeOf();
    std::optional<std::string> digest = members.Digest();
    const auto created = members.Time(member::kCreated);
    // Must come before the values are dereferenced: a member that could not be read has left a
    // fault, so past this line each optional has a value.
    if (!members.Fault().empty()) return members.Fault();
    names.insert(*name);
    // The time is written anew from its parsed value, not copied from the file.
    tokens.push_back({{std::move(*name), *scope, Rfc3339Utc(*created)}, std::move(*digest)});
  }
  return tokens;
}

std::string TokensFileBytes(const std::vector<StoredToken>& tokens) {
  Json list = Json::array();
  for (const StoredToken& token : tokens) {
    // The members come out in this order, as ordered_json keeps the order of insertion.
    list.push_back({{member::kName, token.record.name},
                    {member::kScope, ScopeName(token.record.scope)},
                    {member::kSha256, token.sha256},
                    {member::kCreated, token.record.created}});
  }
  return Bytes(Json{{member::kTokens, std::move(list)}});
}

std::variant<PendingCode, std::string> ParsePairingFile(std::string_view bytes) {
  std::variant<Json, std::string> parsed = Parse(bytes);
  if (auto* fault = std::get_if<std::string>(&parsed)) return *fault;
  const Json& document = std::get<Json>(parsed);
  if (!document.is_object()) return std::string("not an object");
  Members members(document, "");
  std::optional<std::string> digest = members.Digest();
  const std::optional<Scope> scope = members.ScopeOf();
  const auto expires = members.Time(member::kExpires);
  const auto tries = document.find(member::kWrongTries);
  // The end iterator is ruled out first, then the type, and only then is the value compared.
  // kWrongTriesVoid itself is refused; the largest count taken is one below it.
  const bool triesFit = tries != document.end() && tries->is_number_integer() && *tries >= 0 &&
                        *tries < TokenStore::kWrongTriesVoid;
  if (!triesFit) {
    members.Fail("\"wrong_tries\" is not a whole number from 0 to " +
                 std::to_string(TokenStore::kWrongTriesVoid - 1));
  }
  // Past this line the digest, scope and expiry are present, and `tries` points at a number in
  // range.
  if (!members.Fault().empty()) return members.Fault();
  return PendingCode{std::move(*digest), *scope, *expires, tries->get<int>()};
}

std::string PairingFileBytes(const PendingCode& code) {
  return Bytes(Json{{member::kSha256, code.sha256},
                    {member::kScope, ScopeName(code.scope)},
                    {member::kExpires, Rfc3339Utc(code.expires)},
                    {member::kWrongTries, code.wrongTries}});
}

}  // namespace rotalux
