#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotalux {

// A pairing code is read off a screen and typed on a phone: 8 characters
// from an alphabet without the ones that pass for others (0/O, 1/I/L, 2/Z,
// 5/S, 8/B), shown as "XXXX-XXXX".
inline constexpr std::string_view kPairingAlphabet = "23456789ACDEFGHJKMNPQRTUVWXY";
inline constexpr std::size_t kPairingCodeLength = 8;

// A code drawn evenly from `random`, as shown; none when `random` runs out
// before 8 characters are drawn (each byte beyond the alphabet's last whole
// multiple is passed over, so that no character is likelier than another).
std::optional<std::string> PairingCodeFrom(const std::vector<std::uint8_t>& random);

// A code as typed, in its one form: upper case, without the dash or spaces.
// None when that is not 8 characters of the alphabet.
std::optional<std::string> CanonicalPairingCode(std::string_view typed);

}  // namespace rotalux
