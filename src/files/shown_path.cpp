#include "files/shown_path.h"

#include <cstdint>
#include <cstdio>

namespace rotalux {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

// The length of the valid UTF-8 sequence at the start of `bytes` and its code
// point; 0 when the sequence is not valid (overlong, a surrogate, beyond
// U+10FFFF, cut short).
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
    length = 4, least = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < least || surrogate || codePoint > 0x10FFFF) return 0;
  return length;
}

std::string Escaped(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ShownControl(char32_t control) {
  switch (control) {
    case U'\n':
      return "\\n";
    case U'\r':
      return "\\r";
    case U'\t':
      return "\\t";
    default:
      return Escaped(control < kFirstC1 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(control));
  }
}

}  // namespace

std::string ShownPath(std::string_view path) {
  std::string shown;
  while (!path.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(path, codePoint);
    if (length == 0) {
      shown += Escaped("\\x%02x", static_cast<std::uint8_t>(path[0]));
      path.remove_prefix(1);
      continue;
    }
    const bool control =
        codePoint < U' ' || codePoint == kDelete || (codePoint >= kFirstC1 && codePoint <= kLastC1);
    shown += control ? ShownControl(codePoint) : std::string(path.substr(0, length));
    path.remove_prefix(length);
  }
  return shown;
}

}  // namespace rotalux
