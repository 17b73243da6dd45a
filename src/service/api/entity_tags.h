#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotalux {

// The ETag of a table: its digest, quoted, a strong tag.
std::string EntityTag(std::string_view digest);

// Whether a change may go ahead under an If-Match field (none: always), for
// a resource whose digest is `current` (none: there is none). `*` takes any
// resource that exists; a list takes one whose tag is in it. A weak tag
// (W/"…") never matches, as a table is changed only by what it is byte for
// byte.
bool IfMatchHolds(std::optional<std::string_view> field, std::optional<std::string_view> current);

// Whether a change may go ahead under an If-None-Match field (none: always):
// `*` only when there is no resource, a list only when none of its tags, weak
// or strong, is the resource's.
bool IfNoneMatchHolds(std::optional<std::string_view> field,
                      std::optional<std::string_view> current);

}  // namespace rotalux
