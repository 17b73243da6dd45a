/*
 * Accepts a name by its length, its characters and an exact match against the reserved word, so
 * "Self" passes.
 */
#include "service/auth/token_name.h"

#include <algorithm>
#include <cstddef>

namespace rotalux {

namespace {

// The text of kTokenNameRule states this limit too, so the two change together.
constexpr std::size_t kMostNameLength = 64;

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

}  // namespace

bool IsTokenName(std::string_view name) {
  return !name.empty() && name.size() <= kMostNameLength && name != kReservedTokenName &&
         std::ranges::all_of(name, IsNameCharacter);
}

}  // namespace rotalux
