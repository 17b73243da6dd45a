#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "service/auth/scope.h"

namespace rotalux {

// A token as the store keeps it: never the token itself, only its hash.
struct TokenRecord {
  std::string name;  // 1 to 64 of A-Z, a-z, 0-9, '.', '_' and '-'; "self" is not one
  Scope scope = Scope::Read;
  std::string created;  // RFC 3339, UTC
};

// A token just made: the secret, shown once to whoever made it, and its record.
struct NewToken {
  std::string token;
  TokenRecord record;
};

// A one-time pairing code just made, shown once to whoever made it.
struct NewPairingCode {
  std::string code;  // "ABCD-EFGH": typed on a phone, case and the dash do not matter
  Scope scope = Scope::Read;
  std::chrono::system_clock::time_point expires;
};

enum class AuthFaultKind {
  BadName,      // not a token name
  NameTaken,    // a token of that name is there
  NoSuchToken,  // no token of that name
  WrongCode,    // a pairing code that is not the one pending
  VoidCode,     // none pending: used, expired, or voided by wrong tries
  StoreFailed,  // the files cannot be read or written
};

// What went wrong, with a line for people naming what and where.
struct AuthFault {
  AuthFaultKind kind;
  std::string detail;
};

// A presented token that is none of the store's.
struct NotAToken {};

// The tokens and the pending pairing code of one state folder, kept in files
// there (0600, written atomically, under a lock), so that `rotaluxd token`
// and `rotaluxd pair` change them while a service runs on the folder and the
// service sees each change at its next request: a revoked token is refused
// at once. Created files belong to the folder's owner, so that root can
// manage a system service's tokens.
class TokenStore {
 public:
  // The pairing code's life, and the wrong tries that void it.
  static constexpr std::chrono::minutes kCodeLife{10};
  static constexpr int kWrongTriesVoid = 5;

  explicit TokenStore(std::string stateDir);

  // A new 256-bit random token of that name and scope.
  std::variant<NewToken, AuthFault> Create(std::string_view name, Scope scope,
                                           std::chrono::system_clock::time_point now);
  // Every token's record, in the order made.
  std::variant<std::vector<TokenRecord>, AuthFault> List();
  std::optional<AuthFault> Revoke(std::string_view name);
  // The record of the token presented, compared with every stored hash in
  // constant time.
  std::variant<TokenRecord, NotAToken, AuthFault> Check(std::string_view token);

  // A new code for a token of `scope`, replacing any code pending.
  std::variant<NewPairingCode, AuthFault> MakePairingCode(
      Scope scope, std::chrono::system_clock::time_point now);
  // The pending code exchanged for a new token, named `name` or, when none is
  // given, a name made from the time; the code is then void. A wrong code
  // counts a try against the pending one.
  std::variant<NewToken, AuthFault> Pair(std::string_view code,
                                         std::optional<std::string_view> name,
                                         std::chrono::system_clock::time_point now);

 private:
  struct LoadedTokens;

  // The tokens as tokens.json holds them now, read again only when it changed.
  std::variant<std::shared_ptr<const LoadedTokens>, AuthFault> CurrentTokens();
  std::string PathOf(std::string_view file) const;

  std::string stateDir_;
  std::shared_ptr<const LoadedTokens> loaded_;
};

}  // namespace rotalux
