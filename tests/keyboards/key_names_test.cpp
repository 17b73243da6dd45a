#include "keyboards/key_names.h"

#include <gtest/gtest.h>

#include <set>

#include "keyboards/keyboard_keys.h"

namespace rotalux {
namespace {

constexpr LanguageMode kLanguages[] = {LanguageMode::Chinese, LanguageMode::English};

TEST(KeyNames, EveryKeyHasANameOfItsOwnWithinItsKeyboardInEachLanguage) {
  for (LanguageMode keyboard : kLanguages) {
    for (LanguageMode language : kLanguages) {
      std::set<std::string> names;
      for (int key = 1; key <= KeyCount(keyboard); ++key) {
        const std::string name = KeyName(keyboard, key, language);
        EXPECT_FALSE(name.empty()) << key;
        EXPECT_TRUE(names.insert(name).second) << "two keys named " << name;
        // A name a screen reader can speak: no code of the display font's
        // pictures, which UTF-8 starts with the byte 0xC2.
        if (language == LanguageMode::English) {
          for (unsigned char byte : name) EXPECT_LT(byte, 0x80) << name;
        }
        EXPECT_EQ(name.find('\xC2'), std::string::npos) << name;
      }
    }
  }
}

// Only a digit and a small letter read the same in both languages.
TEST(KeyNames, EveryNameOfMoreThanOneCharacterHasAChineseForm) {
  for (LanguageMode keyboard : kLanguages) {
    for (int key = 1; key <= KeyCount(keyboard); ++key) {
      const std::string english = KeyName(keyboard, key, LanguageMode::English);
      if (english.size() == 1) continue;
      EXPECT_NE(KeyName(keyboard, key, LanguageMode::Chinese), english);
    }
  }
}

TEST(KeyNames, KeysAreNamedByWhatTheyShow) {
  struct Case {
    LanguageMode keyboard;
    char16_t character;
    const char* name;
    LanguageMode language = LanguageMode::English;
  };
  constexpr LanguageMode kChinese = LanguageMode::Chinese;
  const Case cases[] = {
      {LanguageMode::English, 161, "heart"},
      {LanguageMode::English, 162, "star"},
      {LanguageMode::English, 163, "note"},
      {LanguageMode::English, 164, "two notes"},
      {LanguageMode::English, 167, "arrow right"},
      {LanguageMode::English, 168, "arrow left"},
      {LanguageMode::English, 169, "block"},
      {LanguageMode::English, 170, "three dots"},
      {LanguageMode::Chinese, 176, "heart"},
      {LanguageMode::Chinese, 177, "outlined heart"},
      {LanguageMode::Chinese, 183, "two hearts"},
      {LanguageMode::Chinese, 186, "note"},
      {LanguageMode::Chinese, 189, "two notes"},
      {LanguageMode::English, u' ', "space"},
      {LanguageMode::English, u'&', "ampersand"},
      {LanguageMode::Chinese, u'&', "ampersand"},
      {LanguageMode::English, u'0', "0"},
      {LanguageMode::Chinese, u'9', "9"},
      {LanguageMode::English, u'A', "capital A"},
      {LanguageMode::Chinese, u'Z', "capital Z"},
      {LanguageMode::English, u'a', "a"},
      {LanguageMode::Chinese, u'z', "z"},
      {LanguageMode::English, u'/', "slash"},
      {LanguageMode::English, u':', "colon"},
      {LanguageMode::English, u'@', "at sign"},
      {LanguageMode::English, u'[', "left square bracket"},
      {LanguageMode::English, u'`', "grave accent"},
      {LanguageMode::English, u'{', "left brace"},
      {LanguageMode::Chinese, u'~', "tilde"},
      {LanguageMode::English, 161, "心形", kChinese},
      {LanguageMode::English, 167, "右箭头", kChinese},
      {LanguageMode::Chinese, 176, "心形", kChinese},
      {LanguageMode::Chinese, 187, "雨伞", kChinese},
      {LanguageMode::Chinese, 189, "双音符", kChinese},
      {LanguageMode::Chinese, u' ', "空格", kChinese},
      {LanguageMode::Chinese, u'&', "和号", kChinese},
      {LanguageMode::Chinese, u'9', "9", kChinese},
      {LanguageMode::Chinese, u'A', "大写 A", kChinese},
      {LanguageMode::Chinese, u'z', "z", kChinese},
      {LanguageMode::English, u'@', "at 符号", kChinese},
      {LanguageMode::Chinese, u'~', "波浪号", kChinese},
  };
  for (const Case& c : cases) {
    int found = 0;
    for (int key = 1; key <= KeyCount(c.keyboard); ++key) {
      if (KeyCharacter(c.keyboard, key) == c.character) found = key;
    }
    ASSERT_NE(found, 0) << c.name;
    EXPECT_EQ(KeyName(c.keyboard, found, c.language), c.name) << "character " << int(c.character);
  }
}

}  // namespace
}  // namespace rotalux
