#include "keyboards/keyboard_keys.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

constexpr char16_t kHan = u'中';
constexpr char16_t kChineseHeart = 176;
constexpr char16_t kEnglishHeart = 161;

TEST(KeyboardKeys, KeysCarryPictogramsThenPrintableAscii) {
  struct Case {
    LanguageMode keyboard;
    int key;
    char16_t character;
    std::u16string caption;
  };
  const Case cases[] = {
      {LanguageMode::Chinese, 1, 176, u"\u00B0"}, {LanguageMode::Chinese, 14, 189, u"\u00BD"},
      {LanguageMode::Chinese, 15, u' ', u" "},    {LanguageMode::Chinese, 21, u'&', u"&&"},
      {LanguageMode::Chinese, 31, u'0', u"0"},    {LanguageMode::Chinese, 48, u'A', u"A"},
      {LanguageMode::Chinese, 80, u'a', u"a"},    {LanguageMode::Chinese, 109, u'~', u"~"},
      {LanguageMode::English, 1, 161, u"\u00A1"}, {LanguageMode::English, 10, 170, u"\u00AA"},
      {LanguageMode::English, 11, u' ', u" "},    {LanguageMode::English, 17, u'&', u"&&"},
      {LanguageMode::English, 27, u'0', u"0"},    {LanguageMode::English, 44, u'A', u"A"},
      {LanguageMode::English, 76, u'a', u"a"},    {LanguageMode::English, 105, u'~', u"~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCharacter(c.keyboard, c.key), c.character) << c.key;
    EXPECT_EQ(KeyCaption(c.keyboard, c.key), c.caption) << c.key;
  }
  EXPECT_EQ(KeyCount(LanguageMode::Chinese), 109);
  EXPECT_EQ(KeyCount(LanguageMode::English), 105);
}

TEST(KeyboardKeys, KeysLieEightToARowFortyPixelsApartWithTagsFrom101) {
  EXPECT_EQ(KeyPlace(1).x, 8);
  EXPECT_EQ(KeyPlace(1).y, 8);
  EXPECT_EQ(KeyPlace(8).x, 288);
  EXPECT_EQ(KeyPlace(9).x, 8);
  EXPECT_EQ(KeyPlace(9).y, 48);
  EXPECT_EQ(KeyPlace(109).x, 168);
  EXPECT_EQ(KeyPlace(109).y, 528);
  EXPECT_EQ(KeyPlace(105).y, 528);
  EXPECT_EQ(KeyTag(1), 101);
  EXPECT_EQ(KeyOfTag(209), 109);
}

TEST(KeyboardKeys, InsertionStopsAtTheLimitOfTheMode) {
  struct Case {
    const char* what;
    LanguageMode keyboard;
    std::u16string text;
    char16_t character;
    bool accepted;
  };
  const std::u16string elevenHan(11, kHan);
  const Case cases[] = {
      {"11 han + pictogram reaches 312", LanguageMode::Chinese, elevenHan, kChineseHeart, true},
      {"12 han, ascii", LanguageMode::Chinese, elevenHan + kChineseHeart, u'a', false},
      {"26 ascii, ascii", LanguageMode::Chinese, std::u16string(26, u'a'), u'b', false},
      {"25 ascii, ascii", LanguageMode::Chinese, std::u16string(25, u'a'), u'b', true},
      {"25 ascii, pictogram", LanguageMode::Chinese, std::u16string(25, u'a'), kChineseHeart,
       false},
      {"25 characters", LanguageMode::English, std::u16string(25, kHan), u'b', true},
      {"26 characters", LanguageMode::English, std::u16string(26, u'a'), kEnglishHeart, false},
  };
  for (const Case& c : cases) {
    const Insertion insertion = InsertKey(c.keyboard, c.text, 3, c.character);
    EXPECT_EQ(insertion.accepted, c.accepted) << c.what;
    EXPECT_EQ(insertion.caret, c.accepted ? 4 : 3) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(insertion.text, c.text) << c.what;
    }
  }
}

TEST(KeyboardKeys, CharacterGoesInFrontOfTheCaretAndTheCaretAfterIt) {
  EXPECT_EQ(InsertKey(LanguageMode::English, u"abcd", 2, u'&').text, u"ab&cd");
  EXPECT_EQ(InsertKey(LanguageMode::English, u"abcd", 0, u'x').text, u"xabcd");
  const Insertion atEnd = InsertKey(LanguageMode::Chinese, u"ab", 2, kChineseHeart);
  EXPECT_EQ(atEnd.text, std::u16string(u"ab") + kChineseHeart);
  EXPECT_EQ(atEnd.caret, 3);
}

TEST(KeyboardKeys, CaretBeyondTheTextInsertsAtTheEnd) {
  const Insertion insertion = InsertKey(LanguageMode::English, u"ab", 9, u'c');
  EXPECT_EQ(insertion.text, u"abc");
  EXPECT_EQ(insertion.caret, 3);
}

}  // namespace
}  // namespace rotalux
