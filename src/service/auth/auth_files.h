#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "service/auth/token_store.h"

namespace rotalux {

// The files of the store in its state folder, and their JSON:
//   tokens.json   {"tokens": [{"name", "scope", "sha256", "created"}, ...]}
//   pairing.json  {"sha256", "scope", "expires", "wrong_tries"}, absent when no code is pending
//   auth.lock     empty; its flock is held across every read-modify-write
inline constexpr std::string_view kTokensFile = "tokens.json";
inline constexpr std::string_view kPairingFile = "pairing.json";
inline constexpr std::string_view kLockFile = "auth.lock";

// A token as its file holds it: the record and the SHA-256 of the token.
struct StoredToken {
  TokenRecord record;
  std::string sha256;
};

// The pending pairing code: the SHA-256 of its canonical form (upper case, no dash).
struct PendingCode {
  std::string sha256;
  Scope scope = Scope::Read;
  std::chrono::system_clock::time_point expires;
  int wrongTries = 0;
};

// Each reader gives what the bytes hold or what is wrong with them and where
// ("token 2: \"scope\" is not read, content or admin"), without the file's name.
std::variant<std::vector<StoredToken>, std::string> ParseTokensFile(std::string_view bytes);
std::string TokensFileBytes(const std::vector<StoredToken>& tokens);

std::variant<PendingCode, std::string> ParsePairingFile(std::string_view bytes);
std::string PairingFileBytes(const PendingCode& code);

}  // namespace rotalux
