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

TEST(Utf16ToUtf8, EncodesEveryLengthAndReplacesALoneSurrogate) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", u"", ""},
      {"ASCII, two and three bytes", u"A\u00E9\u4E2D", "A\xC3\xA9\xE4\xB8\xAD"},
      {"last of two and of three bytes", u"\u07FF\uFFFF", "\xDF\xBF\xEF\xBF\xBF"},
      {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"lone high surrogate", std::u16string{0xD83D, u'A'},
       "\xEF\xBF\xBD"
       "A"},
      {"lone low surrogate", std::u16string{0xDE00}, "\xEF\xBF\xBD"},
      {"pair in the wrong order", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes) << c.name;
    if (c.bytes.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << c.name << " back";
    }
  }
}

}  // namespace
}  // namespace rotalux
