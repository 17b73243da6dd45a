// rotalux-cli render --mode en|cn TEXT: the ColumnImage that the renderer of
// the mode makes of TEXT, as the entry rules leave it, written like an image
// line of a message file.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "render/entry_rules.h"
#include "render/line_renderer.h"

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

// Strict UTF-8 to UTF-16 code units; none for malformed input, overlong
// forms, encoded surrogates and code points beyond U+10FFFF.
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
    if (point < lead->smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    if (point >= 0x10000) {
      point -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (point >> 10));
      units += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    } else {
      units += static_cast<char16_t>(point);
    }
    i += 1 + lead->trailing;
  }
  return units;
}

std::optional<LanguageMode> ModeNamed(std::string_view name) {
  if (name == "en") return LanguageMode::English;
  if (name == "cn") return LanguageMode::Chinese;
  return std::nullopt;
}

}  // namespace

int RunRender(const Arguments& args) {
  std::optional<LanguageMode> mode;
  std::optional<std::string> text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--mode" && !mode) {
      if (i + 1 == args.size()) return UsageError("render: --mode needs en or cn");
      mode = ModeNamed(args[++i]);
      if (!mode) return UsageError("render: unknown mode '" + args[i] + "' (en or cn)");
    } else if (!text) {
      text = args[i];
    } else {
      return UnexpectedArgument("render", args[i]);
    }
  }
  if (!mode) return UsageError("render: --mode en|cn is missing");
  if (!text) return UsageError("render: TEXT is missing");
  const std::optional<std::u16string> units = Utf8ToUtf16(*text);
  if (!units) return UsageError("render: TEXT is not valid UTF-8");

  ColumnImage image;
  RenderLine(*mode, CutToEntryLimit(*mode, *units), image);
  std::string line;
  for (std::uint16_t word : image) line += std::to_string(word) + ',';
  std::printf("%s\n", line.c_str());
  return kExitOk;
}

}  // namespace rotalux::cli
