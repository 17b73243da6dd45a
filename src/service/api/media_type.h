#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotalux {

// The media type of a Content-Type field, in lower case, without its
// parameters ("application/json; charset=utf-8" is "application/json").
std::string MediaTypeOf(std::string_view field);

// Which of `offered` (in order of preference) an Accept field takes best (none:
// the first); none when it takes none of them. A type's quality is that of the
// most specific range that names it ("*/*", "application/*", the type), and a
// quality of 0 refuses it.
std::optional<std::string_view> ChooseMediaType(std::optional<std::string_view> accept,
                                                const std::vector<std::string_view>& offered);

}  // namespace rotalux
