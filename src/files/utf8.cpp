#include "files/utf8.h"

#include <cstdint>

namespace rotalux {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(char32_t codePoint, std::u16string& units) {
  if (codePoint < kFirstSupplementary) {
    units += static_cast<char16_t>(codePoint);
    return;
  }
  codePoint -= kFirstSupplementary;
  units += static_cast<char16_t>(kFirstSurrogate + (codePoint >> 10));
  units += static_cast<char16_t>(kFirstLowSurrogate + (codePoint & 0x3FF));
}

bool IsSurrogate(char32_t codePoint) {
  return codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, least = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, least = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, least = kFirstSupplementary, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate;
  if (codePoint < least || surrogate || codePoint > kLastCodePoint) return 0;
  return length;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
  std::u16string units;
  while (!bytes.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(bytes, codePoint);
    if (length == 0) return std::nullopt;
    AppendUtf16(codePoint, units);
    bytes.remove_prefix(length);
  }
  return units;
}

void AppendUtf8(char32_t codePoint, std::string& bytes) {
  if (IsSurrogate(codePoint) || codePoint > kLastCodePoint) codePoint = kReplacement;
  if (codePoint < 0x80) {
    bytes += static_cast<char>(codePoint);
    return;
  }
  int continuations = codePoint < 0x800 ? 1 : codePoint < kFirstSupplementary ? 2 : 3;
  constexpr unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
  bytes += static_cast<char>(kLeadMarks[continuations] | (codePoint >> (6 * continuations)));
  while (continuations-- > 0) {
    bytes += static_cast<char>(0x80 | ((codePoint >> (6 * continuations)) & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string bytes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const bool pair = unit < kFirstLowSurrogate && IsSurrogate(unit) && i + 1 < units.size() &&
                      units[i + 1] >= kFirstLowSurrogate && units[i + 1] <= kLastSurrogate;
    if (pair) {
      AppendUtf8(kFirstSupplementary + ((unit - kFirstSurrogate) << 10) +
                     (units[++i] - kFirstLowSurrogate),
                 bytes);
    } else {
      AppendUtf8(unit, bytes);
    }
  }
  return bytes;
}

}  // namespace rotalux
