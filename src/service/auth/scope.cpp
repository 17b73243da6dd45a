/*
 * Turns scopes into their names and back through one table, and compares two scopes by their place
 * in the enum.
 */
#include "service/auth/scope.h"

#include <array>
#include <utility>

namespace rotalux {

namespace {

constexpr std::array<std::pair<Scope, std::string_view>, 3> kScopeNames = {{
    {Scope::Read, "read"},
    {Scope::Content, "content"},
    {Scope::Admin, "admin"},
}};

}  // namespace

std::string_view ScopeName(Scope scope) {
  for (const auto& [each, name] : kScopeNames) {
    if (each == scope) return name;
  }
  return {};
}

std::optional<Scope> ParseScope(std::string_view name) {
  for (const auto& [scope, each] : kScopeNames) {
    if (each == name) return scope;
  }
  return std::nullopt;
}

// Read is 0, Content 1 and Admin 2, so Content grants Read (1 >= 0) but not Admin (1 < 2).
// Reordering the enum would change what tokens may do.
bool Grants(Scope held, Scope needed) {
  return static_cast<int>(held) >= static_cast<int>(needed);
}

}  // namespace rotalux
