/*
 * Checks the renderer against results reached by other ways: margins against integer arithmetic
 * that imitates 80-bit floating point, and lines against columns read straight from the glyph
 * tables. The two line suites share LineCase: a test renders the case's text into an image and
 * compares the whole of it with the expected columns placed at the expected start. The last test
 * takes its characters from GBK byte pairs through DecodeGbk and looks for duplicates among their
 * pictures.
 */
#include "render/line_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "expected_columns.h"
#include "render/gbk.h"
#include "text_units.h"

namespace rotalux {
namespace {

using test::AsciiColumns;
using test::BlankColumns;
using test::Columns;
using test::EnglishColumns;
using test::HanziColumns;
using test::ImageWith;
using test::Join;
using test::kWen;
using test::kZhong;
using test::Repeat;
using test::SymbolColumns;

Columns Zhong() {
  return HanziColumns(0xD6, 0xD0);
}
Columns Wen() {
  return HanziColumns(0xCE, 0xC4);
}

// An 80-bit extended value, mantissa x 2^exponent, worked out exactly in integers.
struct Extended {
  // 128 bits leave room for an exact product before rounding: a 64-bit significand times at most 2
  // x 156 = 312, a 9-bit factor, takes 73 bits.
  unsigned __int128 mantissa;
  int exponent;
};

// Zero has length 0. The value must stay below 2^127, because the loop would otherwise go on to
// shift by all 128 bits, which C++ leaves undefined.
int BitLength(unsigned __int128 value) {
  int bits = 0;
  while (value >> bits) ++bits;
  return bits;
}

// Rounds to a 64-bit significand, ties to even.
Extended RoundToExtended(unsigned __int128 mantissa, int exponent) {
  const int excess = BitLength(mantissa) - 64;
  if (excess <= 0) return {mantissa, exponent};
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (excess - 1);
  // With an excess of 3, half is 4 and the mask 7, so low bits 101 drop 5 and round up, while 100
  // is a tie that the lowest kept bit settles.
  const unsigned __int128 dropped = mantissa & ((half << 1) - 1);
  unsigned __int128 kept = mantissa >> excess;
  // The increment can carry to 2^64, a 65-bit number, but that is a power of two and so still an
  // exact significand.
  if (dropped > half || (dropped == half && (kept & 1))) ++kept;
  return {kept, exponent + excess};
}

// trunc(78 - 2n x K x 6.5 x 0.5) with K = 1/13 and every step rounded to 80 bits.
int ExtendedMargin(int columns) {
  constexpr int kScale = 127;
  const unsigned __int128 numerator = static_cast<unsigned __int128>(1) << kScale;
  // The low bit stands for the nonzero remainder of 2^127 / 13, which can only break ties.
  const Extended k = RoundToExtended(numerator / 13 | 1, -kScale);
  Extended x = RoundToExtended(k.mantissa * (2 * columns), k.exponent);
  x = RoundToExtended(x.mantissa * 13, x.exponent - 1);  // x 6.5
  x.exponent -= 1;                                       // x 0.5, exact
  if (x.mantissa == 0) return 78;
  // Writes 78 at x's exponent so that the subtraction is exact and rounds just once, below. The
  // shift needs a negative exponent, which holds for up to 156 columns: a 64-bit significand worth
  // about 78 has the exponent -57.
  const unsigned __int128 seventyEight = static_cast<unsigned __int128>(78) << -x.exponent;
  // The mantissas are unsigned, so a product rounded to more than 78 would wrap in the
  // subtraction.
  if (x.mantissa >= seventyEight) return 0;
  const Extended margin = RoundToExtended(seventyEight - x.mantissa, x.exponent);
  return static_cast<int>(margin.exponent >= 0 ? margin.mantissa << margin.exponent
                                               : margin.mantissa >> -margin.exponent);
}

TEST(ChineseRightMarginTest, MatchesTheExtendedPrecisionFormulaForEveryWidth) {
  for (int n = 0; n <= kColumns; ++n) EXPECT_EQ(ChineseRightMargin(n), ExtendedMargin(n)) << n;
}

TEST(ChineseRightMarginTest, IsHalfTheFreeColumnsExceptOneLessAtFourWidths) {
  // At 110 columns the exact margin is 23, but the rounded product comes out slightly above 55,
  // and truncating 22.99... gives 22.
  const int narrower[] = {110, 112, 122, 124};
  for (int n = 0; n <= kColumns; ++n) {
    const bool isNarrower =
        std::find(std::begin(narrower), std::end(narrower), n) != std::end(narrower);
    EXPECT_EQ(ChineseRightMargin(n), (kColumns - n) / 2 - (isNarrower ? 1 : 0)) << n;
  }
}

// Where a line of a given width starts, typed or set in a font: columns and
// start. Of an odd width's margins the right one is wider in English mode
// (7 columns), the left one in Chinese mode (13 and 155).
TEST(LineStartTest, CentresTheLineAsTheRendererOfItsModeDoes) {
  const std::pair<int, int> english[] = {{0, 78}, {12, 72}, {156, 0}, {7, 74}};
  // The start is what the right margin leaves: 156 - 110 - 22 = 24 and 156 - 13 - 71 = 72.
  const std::pair<int, int> chinese[] = {{0, 78}, {6, 75}, {110, 24}, {155, 1}, {156, 0}, {13, 72}};
  for (const auto& [columns, start] : english) {
    EXPECT_EQ(LineStart(LanguageMode::English, columns), start) << columns;
  }
  for (const auto& [columns, start] : chinese) {
    EXPECT_EQ(LineStart(LanguageMode::Chinese, columns), start) << columns;
  }
}

TEST(ReverseTest, MirrorsTheRowsInUseAndIgnoresTheBitsAbove) {
  EXPECT_EQ(Reverse12(0x0001), 0x0800);
  EXPECT_EQ(Reverse12(0x0800), 0x0001);
  EXPECT_EQ(Reverse12(0x0C03), 0x0C03);
  EXPECT_EQ(Reverse12(0xF001), 0x0800);
  EXPECT_EQ(Reverse12(0x0123), 0x0C48);
  EXPECT_EQ(Reverse7(0x01), 0x40);
  EXPECT_EQ(Reverse7(0x40), 0x01);
  // 0x83 loses bit 7, outside the seven rows; bits 0 and 1 move to 6 and 5, which is 0x60.
  EXPECT_EQ(Reverse7(0x83), 0x60);
  EXPECT_EQ(Reverse7(0x0E), 0x38);
}

struct LineCase {
  // Also ends the test's name in its suite, so it must be unique there and hold letters, digits or
  // underscores alone.
  const char* name;
  std::u16string text;
  Columns columns;  // what the line shows, in reading order
  int first;        // the column the run starts at
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class ChineseLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ChineseLineTest, DrawsTheColumnsOfTheText) {
  ColumnImage image;
  // Set bits everywhere at first show that the renderer also clears the columns outside the text.
  image.fill(0xFFFF);
  RenderChineseLine(GetParam().text, image);
  EXPECT_EQ(image, ImageWith(GetParam().columns, GetParam().first));
}

// Texts and their expected columns are built side by side. A Chinese character takes 13 columns
// and an ASCII one 6, so 12 or 26 of them fill the 156; 2 and 14 make 26 + 84 = 110, and 11 and 2
// make 143 + 12 = 155.
std::vector<LineCase> ChineseCases() {
  Columns twelveHanzi;
  Columns twentySixAscii;
  for (int i = 0; i < 12; ++i) twelveHanzi = Join({twelveHanzi, i % 2 ? Wen() : Zhong()});
  for (int i = 0; i < 26; ++i) twentySixAscii = Join({twentySixAscii, AsciiColumns('a' + i)});
  std::u16string twelveText;
  for (int i = 0; i < 12; ++i) twelveText += i % 2 ? kWen : kZhong;
  std::u16string alphabet;
  for (int i = 0; i < 26; ++i) alphabet += static_cast<char16_t>('a' + i);

  Columns fourteenAscii;
  for (int i = 0; i < 14; ++i) fourteenAscii = Join({fourteenAscii, AsciiColumns('0' + i % 10)});
  std::u16string fourteenText;
  for (int i = 0; i < 14; ++i) fourteenText += static_cast<char16_t>('0' + i % 10);

  Columns elevenHanzi;
  for (int i = 0; i < 11; ++i) elevenHanzi = Join({elevenHanzi, Zhong()});

  Columns aaa;
  for (int i = 0; i < 26; ++i) aaa = Join({aaa, AsciiColumns('a')});
  // The alphabet without z: 150 columns, which leave 6 for a Chinese character that is cut off at
  // the line's end.
  Columns twentyFiveAscii(twentySixAscii.begin(), twentySixAscii.end() - 6);
  const Columns zhong = Zhong();
  return {
      {"EmptyTextLeavesTheLineBlank", u"", {}, 0},
      {"UndrawnUnitsAloneLeaveTheLineBlank", u"\x01\x7F\xAF\xBE\xE9\x100", {}, 0},
      {"OneAsciiCharacterIsCentredAtColumn75", u"A", AsciiColumns('A'), 75},
      {"AsciiCellKeepsBits14To3", u"|~", Join({AsciiColumns('|'), AsciiColumns('~')}), 72},
      {"OneChineseCharacterIsCentredAtColumn72", {kZhong}, Zhong(), 72},
      {"FirstSymbolIsCentredAtColumn72", u"\xB0", SymbolColumns(0xB0), 72},
      {"LastSymbolIsCentredAtColumn72", u"\xBD", SymbolColumns(0xBD), 72},
      {"UndrawnUnitTakesNoColumns",
       u"A\x01"
       "B",
       Join({AsciiColumns('A'), AsciiColumns('B')}), 72},
      // 19 columns: 69 blank columns on the left, 68 on the right.
      {"OddWidthLeavesTheWiderMarginOnTheLeft", std::u16string(u"A") + kZhong,
       Join({AsciiColumns('A'), Zhong()}), 69},
      {"EveryKindOfUnitInOneLineIsCentredAtColumn59",
       std::u16string(u"A\xB0") + kZhong +
           u"\x01"
           "B",
       Join({AsciiColumns('A'), SymbolColumns(0xB0), Zhong(), AsciiColumns('B')}), 59},
      {"TwelveChineseCharactersFillTheLine", twelveText, twelveHanzi, 0},
      {"TwentySixAsciiCharactersFillTheLine", alphabet, twentySixAscii, 0},
      // 110 columns: the right margin is 22, not 23.
      {"TwoChineseAndFourteenAsciiLeaveARightMarginOf22",
       std::u16string{kZhong, kWen} + fourteenText, Join({Zhong(), Wen(), fourteenAscii}), 24},
      {"ElevenChineseAndTwoAsciiStartAtColumn1", Repeat(kZhong, 11) + u"AB",
       Join({elevenHanzi, AsciiColumns('A'), AsciiColumns('B')}), 1},
      // Units above 256 that have no two-byte GBK code take a blank 13-column cell.
      {"LoneSurrogateIsBlankCell",
       u"A\xD800"
       "B",
       Join({AsciiColumns('A'), BlankColumns(13), AsciiColumns('B')}), 66},
      {"GbkExtensionCharacterIsBlankCell", u"\x4E02", BlankColumns(13), 72},
      {"CharacterOutsideGbkIsBlankCell", u"\x0E01", BlankColumns(13), 72},
      {"OneByteGbkCodeIsBlankCell", u"\x20AC", BlankColumns(13), 72},
      {"ThirteenthChineseCharacterIsLeftOut", twelveText + kZhong, twelveHanzi, 0},
      {"OverlongTextKeepsItsFirst156Columns", alphabet.substr(0, 25) + kZhong,
       Join({twentyFiveAscii, Columns(zhong.begin(), zhong.begin() + 6)}), 0},
      {"FarTooLongTextKeepsItsFirst156Columns", Repeat('a', 400), aaa, 0},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, ChineseLineTest, testing::ValuesIn(ChineseCases()),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return info.param.name;
                         });

TEST(HanziConversionTest, DropsRow11OfABoxDrawingGlyph) {
  // U+2502 is A9A6 in GBK, a vertical bar down to the glyph's bottom row.
  const std::uint8_t* glyph = HanziGlyphTable + (8 * kHanziCellsPerZone + 5) * kHanziGlyphBytes;
  // A glyph row has two bytes, so 22 and 23 are row 11; were they empty, the test would pass
  // without showing that the row is dropped.
  ASSERT_NE(glyph[22] | glyph[23], 0) << "the glyph no longer reaches row 11";
  ColumnImage image;
  RenderChineseLine(u"\x2502", image);
  EXPECT_EQ(image, ImageWith(HanziColumns(0xA9, 0xA6), 72));
  // Row r sits in bit 11 - r, so row 11 would show up in bit 0.
  EXPECT_TRUE(std::none_of(image.begin(), image.end(), [](std::uint16_t w) { return w & 1; }));
}

class EnglishLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(EnglishLineTest, DrawsTheColumnsOfTheText) {
  ColumnImage image;
  image.fill(0xFFFF);
  RenderEnglishLine(GetParam().text, image);
  EXPECT_EQ(image, ImageWith(GetParam().columns, GetParam().first));
}

// A drawn character takes 6 columns, so 26 fill the line. In the case of A, 0xC8 and B the run has
// 18 columns, 69 to 86: five blanks, A's cell from 74, one blank at 80 and B's cell from 81.
std::vector<LineCase> EnglishCases() {
  Columns alphabet;
  std::u16string alphabetText;
  for (int i = 0; i < 26; ++i) {
    alphabet = Join({alphabet, EnglishColumns('A' + i)});
    alphabetText += static_cast<char16_t>('A' + i);
  }
  return {
      {"EmptyTextLeavesTheLineBlank", u"", {}, 0},
      {"TwoLettersAreCentredAtColumn72", u"AB", Join({EnglishColumns('A'), EnglishColumns('B')}),
       72},
      // 0x00C8 draws only its blank column; the run still ends at L + 6n - 1.
      {"UndrawnUnitLeavesOneBlankColumn",
       u"A\xC8"
       "B",
       Join({BlankColumns(5), EnglishColumns('A'), BlankColumns(1), EnglishColumns('B')}), 69},
      {"FirstPictogramIsGlyph127CentredAtColumn75", u"\xA1", EnglishColumns(127), 75},
      {"LastPictogramIsGlyph136CentredAtColumn75", u"\xAA", EnglishColumns(136), 75},
      {"OnlyTheLowByteOfAUnitCounts", u"\x4E2D\x01A1",
       Join({EnglishColumns('-'), EnglishColumns(127)}), 72},
      {"TwentySixCharactersFillTheLine", alphabetText, alphabet, 0},
      {"OverlongTextKeepsItsFirst26Characters", alphabetText + u"XYZ", alphabet, 0},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, EnglishLineTest, testing::ValuesIn(EnglishCases()),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return info.param.name;
                         });

TEST(RenderLineTest, PicksTheRendererOfTheMode) {
  ColumnImage chinese;
  ColumnImage english;
  RenderLine(LanguageMode::Chinese, {kZhong}, chinese);
  RenderLine(LanguageMode::English, {kZhong}, english);
  EXPECT_EQ(chinese, ImageWith(Zhong(), 72));
  EXPECT_EQ(english, ImageWith(EnglishColumns('-'), 75));
}

TEST(RenderLineTest, EveryGb2312CharacterDrawsItsOwnNonBlankPicture) {
  std::set<ColumnImage> pictures;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      // Lead byte D7 ends at trail F9: 72 lead bytes times 94 trail bytes are 6768 pairs, and
      // without these five 6763 remain.
      if (lead == 0xD7 && trail >= 0xFA) continue;
      const std::u16string text =
          DecodeGbk(std::string{static_cast<char>(lead), static_cast<char>(trail)}).value();
      ColumnImage image;
      RenderChineseLine(text, image);
      EXPECT_NE(image, ColumnImage{}) << std::hex << lead << trail;
      // Equal pictures merge in the set, so two characters drawn alike would make its size fall
      // short.
      pictures.insert(image);
    }
  }
  EXPECT_EQ(pictures.size(), 6763u);
}

}  // namespace
}  // namespace rotalux
