#pragma once

#include <optional>
#include <string_view>

namespace rotalux {

// What a token may do, each scope all of the one before and more: `read`
// looks (GET, and the POSTs that change nothing: previews, pictures),
// `content` also changes what fans show and what is stored, `admin` also
// manages tokens and pairing.
enum class Scope { Read, Content, Admin };

// "read", "content", "admin".
std::string_view ScopeName(Scope scope);
std::optional<Scope> ParseScope(std::string_view name);
// Whether a token of scope `held` may do what needs `needed`.
bool Grants(Scope held, Scope needed);

}  // namespace rotalux
