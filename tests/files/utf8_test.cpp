#include "files/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rotalux {
namespace {

TEST(Utf8ToUtf16, DecodesEveryLengthAndRefusesWhatIsNotStrictUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::u16string> units;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"ASCII and two bytes", "A\xC3\xA9", u"A\u00E9"},
      {"three bytes, a kept BOM", "\xEF\xBB\xBF\xE4\xB8\xAD", u"\uFEFF\u4E2D"},
      {"four bytes, a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"overlong slash", "\xC0\xAF", std::nullopt},
      {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
      {"encoded surrogate", "\xED\xA0\x80", std::nullopt},
      {"cut short", "A\xE4\xB8", std::nullopt},
      {"lone trail byte", "\x80", std::nullopt},
      {"bad trail byte", "\xC3\x28", std::nullopt},
      {"invalid lead", "\xFF", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << c.name;
  }
}

}  // namespace
}  // namespace rotalux
