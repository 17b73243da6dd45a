/*
 * Checks which characters each language mode accepts and how much text fits on a line. Chinese
 * text is measured in column bytes, with 312 to a line, while English text is measured in UTF-16
 * code units, with 26 to a line. The trimming tests build on those costs: a text is cut to its
 * longest prefix within the limit.
 */
#include "render/entry_rules.h"

#include <gtest/gtest.h>

#include "text_units.h"

namespace rotalux {
namespace {

using test::kZhong;
using test::Repeat;

struct UnitCase {
  char16_t unit;
  bool acceptedInChinese;
  bool acceptedInEnglish;
};

TEST(EntryRulesTest, ChineseTakesAsciiSymbolsAndUnitsAbove256EnglishAsciiAndPictogramsByLowByte) {
  const UnitCase cases[] = {
      {0x0000, false, false}, {0x001F, false, false}, {0x0020, true, true},   {0x007E, true, true},
      {0x007F, false, false}, {0x00A0, false, false}, {0x00A1, false, true},  {0x00AA, false, true},
      {0x00AB, false, false}, {0x00AF, false, false}, {0x00B0, true, false},  {0x00BD, true, false},
      {0x00BE, false, false}, {0x00E9, false, false}, {0x0100, false, false}, {0x0101, true, false},
      {0x4E2D, true, true},   {0x01A1, true, true},   {0xFFFF, true, false},
  };
  for (const UnitCase& c : cases) {
    // The unit under test follows two good ones, so a check that looked only at the start would
    // miss it.
    const std::u16string text = u"ok" + std::u16string(1, c.unit);
    EXPECT_EQ(HasBadChineseChar(text), !c.acceptedInChinese)
        << std::hex << static_cast<int>(c.unit);
    EXPECT_EQ(HasBadEnglishChar(text), !c.acceptedInEnglish)
        << std::hex << static_cast<int>(c.unit);
  }
}

TEST(EntryRulesTest, EmptyTextHasNoBadCharacter) {
  EXPECT_FALSE(HasBadChineseChar(u""));
  EXPECT_FALSE(HasBadEnglishChar(u""));
}

struct CostCase {
  std::u16string text;
  int cost;
};

TEST(EntryRulesTest, ChineseCostIs26BytesForASymbolOrAUnitAbove256And12ForAnyOther) {
  // 26 bytes are 13 two-byte columns and 12 bytes are 6. Eleven wide units and "ab" cost 286 + 24
  // = 310. Units that entry would reject still cost 12 each.
  const CostCase cases[] = {
      {u"", 0},
      {Repeat(kZhong, 12), 312},
      {Repeat('a', 26), 312},
      {Repeat(kZhong, 11) + u"ab", 310},
      {Repeat(kZhong, 11) + u"abc", 322},
      {u"\xE9", 12},
      {u"\x01\x7F\xAF\xBE\x100", 60},
      {u"\xB0\xBD\x101", 78},
  };
  for (const CostCase& c : cases) EXPECT_EQ(ChineseTextCost(c.text), c.cost);
}

TEST(EntryRulesTest, ChineseCostStopsAt0xFFFFInsteadOfWrappingRound) {
  // 2521 is the first count to pass the stop: 2521 * 26 = 65546. Wrapped to 16 bits that would be
  // 10, and the text would seem to fit.
  EXPECT_EQ(ChineseTextCost(Repeat(kZhong, 2521)), 0xFFFF);
  EXPECT_EQ(ChineseTextCost(Repeat(kZhong, 5000)), 0xFFFF);
}

TEST(EntryRulesTest, EnglishLengthCountsCodeUnitsSoASurrogatePairIsTwo) {
  EXPECT_EQ(EnglishTextLength(u""), 0);
  EXPECT_EQ(EnglishTextLength(u"A\xD83D\xDE00"), 3);
}

struct TrimCase {
  std::u16string text;
  std::u16string trimmed;
};

TEST(EntryRulesTest, ChineseTrimKeepsTheLongestPrefixOfAtMost312ColumnBytes) {
  // In the mixed case, 24 + 11 * 26 = 310 fits, but a twelfth wide unit would make 336. The
  // 3000-unit text costs 78000, beyond the 0xFFFF stop, and must still be cut to 12.
  const TrimCase cases[] = {
      {u"", u""},
      {Repeat(kZhong, 12), Repeat(kZhong, 12)},
      {Repeat(kZhong, 13), Repeat(kZhong, 12)},
      {Repeat(kZhong, 11) + u"abc", Repeat(kZhong, 11) + u"ab"},
      {Repeat('a', 30), Repeat('a', 26)},
      {u"ab" + Repeat(kZhong, 12), u"ab" + Repeat(kZhong, 11)},
      {Repeat(kZhong, 3000), Repeat(kZhong, 12)},
  };
  for (const TrimCase& c : cases) EXPECT_EQ(TrimChineseText(c.text), c.trimmed);
}

TEST(EntryRulesTest, EnglishEntryKeepsTheFirst26Units) {
  EXPECT_EQ(CutToEntryLimit(LanguageMode::English, Repeat(kZhong, 30)), Repeat(kZhong, 26));
  EXPECT_EQ(CutToEntryLimit(LanguageMode::English, u"AB"), u"AB");
}

TEST(EntryRulesTest, ChineseEntryKeepsTheLongestPrefixThatFitsTheLine) {
  EXPECT_EQ(CutToEntryLimit(LanguageMode::Chinese, Repeat(kZhong, 13)), Repeat(kZhong, 12));
  EXPECT_EQ(CutToEntryLimit(LanguageMode::Chinese, Repeat('a', 26)), Repeat('a', 26));
}

}  // namespace
}  // namespace rotalux
