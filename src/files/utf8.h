#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rotalux {

// The length of the valid UTF-8 sequence at the start of `bytes` (not empty)
// and its code point; 0 when the sequence is not valid (overlong, a
// surrogate, beyond U+10FFFF, cut short).
std::size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint);

// Strict UTF-8 to UTF-16 code units; none when any sequence is not valid. A
// byte-order mark is kept as U+FEFF, like any other character.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

// Appends the UTF-8 of the code point; a surrogate, or a value beyond
// U+10FFFF, becomes U+FFFD.
void AppendUtf8(char32_t codePoint, std::string& bytes);

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace rotalux
