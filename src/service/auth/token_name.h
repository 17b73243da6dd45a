#pragma once

#include <string_view>

namespace rotalux {

// "self" names the route of the token presented, so no token is called so.
inline constexpr std::string_view kReservedTokenName = "self";
inline constexpr std::string_view kTokenNameRule =
    "a token's name is 1 to 64 letters A-Z or a-z, digits, '.', '_' or '-', and not \"self\"";
bool IsTokenName(std::string_view name);

}  // namespace rotalux
