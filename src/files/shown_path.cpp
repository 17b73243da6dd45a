#include "files/shown_path.h"

#include <cstdint>
#include <cstdio>

#include "files/utf8.h"

namespace rotalux {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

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
