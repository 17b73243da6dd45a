#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rotalux {

// Conversions between UTF-16 code units and the GBK code page (code page
// 936), which draws the Chinese characters and is the code of message files.

struct GbkPair {
  std::uint8_t lead;
  std::uint8_t trail;
};

// The two-byte code of one code unit, lead byte first; none for a unit
// outside GBK, a surrogate, or a unit that GBK codes in one byte.
std::optional<GbkPair> GbkCode(char16_t unit);

// Every character GBK cannot represent, a lone surrogate too, becomes "?".
std::string EncodeGbk(std::u16string_view text);

// None when the bytes are not valid GBK.
std::optional<std::u16string> DecodeGbk(std::string_view bytes);

}  // namespace rotalux
