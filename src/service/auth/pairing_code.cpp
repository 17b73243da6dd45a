/*
 * Turns random bytes into a pairing code with a dash in the middle, and brings a typed code back
 * to the bare upper-case form, refusing one of the wrong length.
 */
#include "service/auth/pairing_code.h"

namespace rotalux {

namespace {

constexpr std::size_t kGroupLength = kPairingCodeLength / 2;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<std::string> PairingCodeFrom(const std::vector<std::uint8_t>& random) {
  // The alphabet has 28 characters, so `usable` is 252 and bytes 252 to 255 are skipped; byte 30
  // gives 30 % 28 = 2, the character '4'.
  const std::size_t usable = 256 - 256 % kPairingAlphabet.size();
  std::string code;
  for (const std::uint8_t byte : random) {
    if (code.size() == kPairingCodeLength + 1) break;
    if (byte >= usable) continue;
    if (code.size() == kGroupLength) code += '-';
    code += kPairingAlphabet[byte % kPairingAlphabet.size()];
  }
  if (code.size() != kPairingCodeLength + 1) return std::nullopt;
  return code;
}

std::optional<std::string> CanonicalPairingCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == '-' || c == ' ') continue;
    if (kPairingAlphabet.find(Upper(c)) == std::string_view::npos) return std::nullopt;
    if (code.size() == kPairingCodeLength) return std::nullopt;
    code += Upper(c);
  }
  if (code.size() != kPairingCodeLength) return std::nullopt;
  return code;
}

}  // namespace rotalux
