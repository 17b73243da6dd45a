#include "arguments.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "files/shown_path.h"

namespace rotalux::cli {

namespace {

// The first byte of a UTF-8 sequence: how many bytes follow, its own bits of
// the code point, and the smallest code point the sequence may carry.
struct Utf8Lead {
  int trailing;
  char32_t bits;
  char32_t smallest;
};

std::optional<Utf8Lead> ReadUtf8Lead(std::uint8_t lead) {
  if (lead < 0x80) return Utf8Lead{0, lead, 0};
  if ((lead & 0xE0) == 0xC0) return Utf8Lead{1, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return Utf8Lead{2, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return Utf8Lead{3, lead & 0x07u, 0x10000};
  return std::nullopt;
}

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

void AppendUtf16(char32_t point, std::u16string& units) {
  if (point < kFirstSupplementary) {
    units += static_cast<char16_t>(point);
    return;
  }
  point -= kFirstSupplementary;
  units += static_cast<char16_t>(0xD800 + (point >> 10));
  units += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
}

}  // namespace

std::optional<int> ParseNumber(std::string_view text, int least, int most) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < least || value > most) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(const std::string& text) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size()) return value;
  } catch (const std::logic_error&) {
    // std::invalid_argument or std::out_of_range: not a usable number.
  }
  return std::nullopt;
}

std::optional<int> NumberOption(const Arguments& args, std::size_t& i, int least, int most) {
  return i + 1 < args.size() ? ParseNumber(args[++i], least, most) : std::nullopt;
}

std::optional<LanguageMode> ModeNamed(std::string_view name) {
  if (name == "en") return LanguageMode::English;
  if (name == "cn") return LanguageMode::Chinese;
  return std::nullopt;
}

int UnknownMode(const std::string& command, const std::string& name) {
  return UsageError(command + ": unknown mode '" + ShownPath(name) + "' (en or cn)");
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
  std::u16string units;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::optional<Utf8Lead> lead = ReadUtf8Lead(static_cast<std::uint8_t>(bytes[i]));
    if (!lead || bytes.size() - i - 1 < static_cast<std::size_t>(lead->trailing)) {
      return std::nullopt;
    }
    char32_t point = lead->bits;
    for (int k = 1; k <= lead->trailing; ++k) {
      const std::uint8_t next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = point << 6 | (next & 0x3F);
    }
    if (point < lead->smallest || point > kLastCodePoint ||
        (point >= kFirstSurrogate && point <= kLastSurrogate)) {
      return std::nullopt;
    }
    AppendUtf16(point, units);
    i += 1 + lead->trailing;
  }
  return units;
}

}  // namespace rotalux::cli
