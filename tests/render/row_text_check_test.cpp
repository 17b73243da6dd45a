/*
 * Pins down what CheckRowText reports about a text typed into a row: a finding for a character
 * that the mode draws differently, refuses or leaves blank, or that a file cannot keep, and a
 * LengthFinding when the text exceeds the mode's limit. Two tables compare complete results, so an
 * extra or missing finding fails. A sweep over the 16-bit units holds the check against the
 * Chinese glyph and GBK functions, and the length cases are held against CutToEntryLimit, so that
 * a drift between the check and those rules shows.
 */
#include "render/row_text_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "render/entry_rules.h"
#include "render/gbk.h"
#include "render/glyph_tables.h"
#include "text_units.h"

namespace rotalux {

// Found by ADL when a comparison of findings fails.
void PrintTo(const CharacterFinding& f, std::ostream* out) {
  *out << "{position " << f.position << ", U+" << std::hex << static_cast<unsigned>(f.character)
       << std::dec << ", shown " << static_cast<int>(f.shown) << ", outside file " << f.outsideFile
       << ", other mode shows it " << f.otherModeShowsIt << "}";
}

namespace {

using test::kZhong;
using test::Repeat;

constexpr LanguageMode kEnglish = LanguageMode::English;
constexpr LanguageMode kChinese = LanguageMode::Chinese;

// A finding with the fields a case sets; the rest as CheckRowText leaves them.
CharacterFinding Found(int position, char32_t character, CharacterShown shown,
                       bool outsideFile = false, bool otherModeShowsIt = false,
                       std::u16string drawnAs = u"") {
  // The struct takes drawnAs before the two flags, while this helper takes it last, so that a case
  // without a replacement glyph can leave it out.
  return {position, character, shown, drawnAs, outsideFile, otherModeShowsIt};
}

TEST(CheckRowText, NamesEachCharacterThatIsNotDrawnAsItselfOrThatAFileCannotKeep) {
  struct Case {
    const char* name;
    LanguageMode mode;
    std::u16string text;
    std::vector<CharacterFinding> found;
  };
  // English results follow from the low byte: 0x4EA1 ends in 0xA1, which is 161, 0x141 ends in
  // 0x41, the letter A, and the lone surrogate 0xD83D ends in 0x3D, the equals sign. Whether the
  // file keeps a character is a separate matter from how it is drawn: U+00AA has a finding with
  // outsideFile set, and U+00B0 has one although the file keeps it, because a pictogram alone is
  // worth reporting.
  const Case cases[] = {
      {"ASCII comes out as given in both modes", kEnglish, u"Hi @ 9~", {}},
      {"so does ASCII in Chinese mode", kChinese, u"Hi @ 9~", {}},
      {"and a GB2312 character in Chinese mode", kChinese, u"\u4E2D\u6587", {}},
      // The renderer looks at the low 8 bits only: 0x2D is "-".
      {"English draws 中 as '-'",
       kEnglish,
       u"A\u4E2D",
       {Found(2, 0x4E2D, CharacterShown::AsAnother, false, true, u"-")}},
      {"English draws a code whose low bits are 161..170 as a pictogram",
       kEnglish,
       u"\u4EA1",
       {Found(1, 0x4EA1, CharacterShown::AsAnother, false, true, u"\u00A1")}},
      // Ł is not in code page 936 either, and Chinese mode has no glyph for it.
      {"a drawn character that the file lacks",
       kEnglish,
       u"\u0141",
       {Found(1, 0x141, CharacterShown::AsAnother, true, false, u"A")}},
      {"English does not take é and neither does Chinese",
       kEnglish,
       u"x\u00E9",
       {Found(2, 0xE9, CharacterShown::NotAccepted)}},
      {"English does not take €, whose low bits are 0xAC",
       kEnglish,
       u"\u20AC",
       {Found(1, 0x20AC, CharacterShown::NotAccepted)}},
      // Code page 936 has € as one byte, so it has no GB2312 glyph.
      {"Chinese takes € and draws it blank",
       kChinese,
       u"\u20AC",
       {Found(1, 0x20AC, CharacterShown::Blank)}},
      {"a GBK character outside GB2312 is blank",
       kChinese,
       u"\u4E02",
       {Found(1, 0x4E02, CharacterShown::Blank)}},
      {"Chinese does not take the English pictogram codes",
       kChinese,
       u"\u00A9",
       {Found(1, 0xA9, CharacterShown::NotAccepted, true, false)}},
      {"a pictogram code of the mode draws its pictogram; the file lacks this one",
       kEnglish,
       u"\u00AA",
       {Found(1, 0xAA, CharacterShown::AsPictogram, true)}},
      {"° is Chinese pictogram 176, kept by the file",
       kChinese,
       u"\u00B0",
       {Found(1, 0xB0, CharacterShown::AsPictogram)}},
      // Positions count characters: the emoji is one, as typed.
      {"positions count a surrogate pair once",
       kChinese,
       u"\U0001F600\u20AC",
       {Found(1, 0x1F600, CharacterShown::Blank, true), Found(2, 0x20AC, CharacterShown::Blank)}},
      {"an emoji in English mode, whose low surrogate's low bits are 0",
       kEnglish,
       u"\U0001F600",
       {Found(1, 0x1F600, CharacterShown::NotAccepted, true)}},
      {"a lone surrogate is a character of its own",
       kEnglish,
       std::u16string{u'A', 0xD83D},
       {Found(2, 0xD83D, CharacterShown::AsAnother, true, false, u"=")}},
  };
  for (const Case& c : cases) {
    const RowTextCheck check = CheckRowText(c.mode, c.text);
    EXPECT_EQ(check.characters, c.found) << c.name;
    // The texts in this table fit their rows, so a length finding here would be a false one.
    EXPECT_FALSE(check.tooLong) << c.name;
  }
}

// Every character is checked as the line draws it: a code that the check
// passes as itself draws a glyph of its own in that mode.
TEST(CheckRowText, ACharacterPassedAsItselfInChineseModeHasAGlyph) {
  // The counter has to be wider than 16 bits: a char16_t would wrap from 0xFFFF to 0 and the loop
  // would not end.
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    const std::u16string text(1, static_cast<char16_t>(unit));
    // A unit with a finding promises nothing about its glyph, so the checks below run just for
    // units that were passed.
    if (!CheckRowText(kChinese, text).characters.empty()) continue;
    const GlyphKind kind = ChineseGlyphKind(text[0]);
    // ASSERT ends the test at the first bad unit, which keeps one mistake from printing thousands
    // of failures.
    ASSERT_NE(kind, GlyphKind::None) << unit;
    if (kind == GlyphKind::Hanzi) {
      const std::optional<GbkPair> code = GbkCode(text[0]);
      ASSERT_TRUE(code && InHanziTable(code->lead, code->trail)) << unit;
    }
    // No finding also means that the file keeps the unit, so a trip to GBK and back must return it
    // unchanged.
    ASSERT_EQ(DecodeGbk(EncodeGbk(text)), text) << unit << " is kept by a file";
  }
}

TEST(CheckRowText, ATextOverTheLimitIsCutAsTheEntryRulesCutItNeverInsideACharacter) {
  struct Case {
    const char* name;
    LanguageMode mode;
    std::u16string text;
    std::optional<LengthFinding> tooLong;
  };
  const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The expected numbers begin with the measured size, the limit and the count of characters, then
  // say what is kept. English counts 16-bit units, up to 26. Chinese counts columns, up to 156,
  // with 13 for a Chinese character and 6 for a letter: 13 x 13 = 169, 27 x 6 = 162, and 11 x 13 +
  // 3 x 6 = 161. The pair across the limit makes 27 units but 26 characters, of which 25 stay.
  const Case cases[] = {
      {"26 letters fill an English row", kEnglish, letters, std::nullopt},
      {"a 27th is one too many", kEnglish, letters + u"!", LengthFinding{27, 26, 27, 26, 26}},
      {"40 letters", kEnglish, letters + letters.substr(0, 14), LengthFinding{40, 26, 40, 26, 26}},
      // The 26th unit is the first half of a pair: the character goes whole.
      {"a pair across the limit", kEnglish, letters.substr(0, 25) + u"\U0001F600",
       LengthFinding{27, 26, 26, 25, 25}},
      {"12 Chinese characters fill a Chinese row", kChinese, Repeat(kZhong, 12), std::nullopt},
      {"26 letters do too", kChinese, letters, std::nullopt},
      {"a 13th Chinese character", kChinese, Repeat(kZhong, 13),
       LengthFinding{169, 156, 13, 12, 12}},
      // 11 Chinese characters and 2 letters take 155 columns; a third letter 161.
      {"11 and 3 letters", kChinese, Repeat(kZhong, 11) + u"ABC",
       LengthFinding{161, 156, 14, 13, 13}},
      {"a 27th letter", kChinese, letters + u"!", LengthFinding{162, 156, 27, 26, 26}},
  };
  for (const Case& c : cases) {
    const RowTextCheck check = CheckRowText(c.mode, c.text);
    EXPECT_EQ(check.tooLong, c.tooLong) << c.name;
    // Only a case over the limit has keptUnits to read. The cut text must begin with that many
    // units of the input; what may follow them is not compared.
    if (c.tooLong) {
      EXPECT_TRUE(
          CutToEntryLimit(c.mode, c.text).starts_with(c.text.substr(0, c.tooLong->keptUnits)))
          << c.name;
    }
  }
}

// Position 27 lies past the 26 units that would be kept, so this finding shows that the length
// limit does not end the character check early.
TEST(CheckRowText, ALongTextStillHasEachOfItsCharactersChecked) {
  const RowTextCheck check =
      CheckRowText(kEnglish, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ" + std::u16string(1, kZhong));
  ASSERT_TRUE(check.tooLong);
  EXPECT_EQ(check.characters,
            std::vector{Found(27, kZhong, CharacterShown::AsAnother, false, true, u"-")});
}

}  // namespace
}  // namespace rotalux
