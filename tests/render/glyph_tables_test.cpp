/*
 * Checks the four glyph tables and the functions that read, from them, one glyph into a cell. The
 * lookup tests compare copied cells with table bytes, the kind tests check how a code unit picks
 * its table, and the data tests scan the tables themselves. Bit layouts differ by table: English,
 * ASCII and symbol glyphs are stored by column, hanzi glyphs by row. Changing a table's bytes or
 * layout therefore affects both the lookups and the scans here.
 */
#include "render/glyph_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace rotalux {
namespace {

constexpr int kCellRows = 12;
constexpr int kHanziBytesPerRow = 2;
constexpr std::uint8_t kFirstHanziZone = 0xB0;
constexpr std::uint8_t kFirstBlankZone = 0xAA;
constexpr std::uint8_t kUnassignedZone = 0xD7;
constexpr std::uint8_t kFirstUnassignedTrail = 0xFA;

// Zones follow one another with 94 cells each: D6 D0 is cell 53 * 94 + 47 = 5029. Nothing is
// range-checked, so the lead must be within 0xA1..0xF7 and the trail within 0xA1..0xFE.
const std::uint8_t* HanziGlyph(int lead, int trail) {
  const int index = (lead - kHanziFirstByte) * kHanziCellsPerZone + (trail - kHanziFirstByte);
  return HanziGlyphTable + index * kHanziGlyphBytes;
}

bool IsBlank(const std::uint8_t* glyph, int length) {
  return std::all_of(glyph, glyph + length, [](std::uint8_t b) { return b == 0; });
}

std::vector<std::uint8_t> Bytes(const GlyphCell& cell, int length) {
  // A byte list cannot be built from pointers or iterators, so the braces select the range
  // constructor and copy `length` bytes.
  return {cell.data.begin(), cell.data.begin() + length};
}

std::vector<std::uint8_t> Bytes(const std::uint8_t* glyph, int length) {
  return {glyph, glyph + length};
}

// Rows of a 6 x 12 ASCII glyph that hold at least one dot.
std::vector<int> AsciiInkRows(int code) {
  const std::uint8_t* glyph = AsciiGlyphTable + (code - kAsciiFirstCode) * kAsciiGlyphBytes;
  std::vector<int> rows;
  for (int row = 0; row < kCellRows; ++row) {
    for (int k = 0; k < kAsciiGlyphBytes; k += 2) {
      // A column is a big-endian word with row r in bit 14 - r. One lit column settles the row,
      // and the break keeps it from being listed twice. Rows come out in ascending order, so
      // front() is the top row and back() the lowest.
      if (((glyph[k] << 8 | glyph[k + 1]) >> (14 - row)) & 1) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

TEST(GlyphLookupTest, EnglishExclamationMarkSqueezesTheHoleAtBit3) {
  const std::uint8_t* stored = EnglishGlyphTable + ('!' - kEnglishFirstEntry) * kEnglishGlyphBytes;
  ASSERT_EQ(stored[4], 0xB7);  // a bar in rows 0..4 and a dot in row 6, in word 2
  GlyphCell cell;
  EXPECT_TRUE(ReadEnglishGlyph('!', cell));
  // Bits 0..2 stay and bits 4..7 move down by one: 0xB7 has 7 below the hole and 0xB above it,
  // giving 7 + (0xB << 3) = 0x5F.
  EXPECT_EQ(Bytes(cell, 6), (std::vector<std::uint8_t>{0x00, 0x00, 0x5F, 0x00, 0x00, 0x00}));
}

TEST(GlyphLookupTest, EnglishPictogramsFollowTheLetters) {
  GlyphCell block;
  ReadEnglishGlyph(169 - 34, block);
  // 0x7F lights all seven rows. In the next glyph 0x40 is bit 6, the bottom row, in every second
  // column.
  EXPECT_EQ(Bytes(block, 5), std::vector<std::uint8_t>(5, 0x7F));
  GlyphCell dots;
  ReadEnglishGlyph(170 - 34, dots);
  EXPECT_EQ(Bytes(dots, 5), (std::vector<std::uint8_t>{0x40, 0x00, 0x40, 0x00, 0x40}));
}

TEST(GlyphLookupTest, AsciiAndSymbolGlyphsAreCopiedUnchanged) {
  GlyphCell ascii;
  EXPECT_TRUE(ReadAsciiGlyph('~', ascii));
  EXPECT_EQ(Bytes(ascii, kAsciiGlyphBytes),
            Bytes(AsciiGlyphTable + ('~' - kAsciiFirstCode) * kAsciiGlyphBytes, kAsciiGlyphBytes));
  GlyphCell last;
  // 189 - 176 = 13 is the last of the fourteen symbols.
  EXPECT_TRUE(ReadSymbolGlyph(189 - 176, last));
  EXPECT_EQ(Bytes(last, kSymbolGlyphBytes),
            Bytes(SymbolGlyphTable + 13 * kSymbolGlyphBytes, kSymbolGlyphBytes));
  GlyphCell first;
  ReadSymbolGlyph(176 - 176, first);
  EXPECT_EQ(Bytes(first, kSymbolGlyphBytes), Bytes(SymbolGlyphTable, kSymbolGlyphBytes));
}

TEST(GlyphLookupTest, HanziLookupCoversTheWholeTable) {
  GlyphCell space;
  ReadHanziGlyph(0xA1, 0xA1, space);
  EXPECT_TRUE(IsBlank(space.data.data(), kHanziGlyphBytes));
  GlyphCell last;
  EXPECT_TRUE(ReadHanziGlyph(0xF7, 0xFE, last));
  // 0xF7 0xFE is cell 86 * 94 + 93 = 8177, the last one in the table.
  EXPECT_EQ(Bytes(last, kHanziGlyphBytes),
            Bytes(HanziGlyphTable + 8177 * kHanziGlyphBytes, kHanziGlyphBytes));
  GlyphCell zhong;  // 中
  ReadHanziGlyph(0xD6, 0xD0, zhong);
  EXPECT_EQ(Bytes(zhong, kHanziGlyphBytes), Bytes(HanziGlyph(0xD6, 0xD0), kHanziGlyphBytes));
}

TEST(GlyphLookupTest, HanziBytesOutsideTheTableGiveABlankGlyph) {
  const struct {
    std::uint8_t lead, trail;
  } cases[] = {{0x81, 0x40}, {0xA0, 0xA1}, {0xF8, 0xA1}, {0xFE, 0xFE}, {0xFF, 0xFF},
               {0xB0, 0x40}, {0xB0, 0xA0}, {0xB0, 0xFF}, {0x00, 0x00}, {0xA1, 0x7F}};
  for (const auto& c : cases) {
    GlyphCell cell;
    // The cell starts out filled with a pattern, so a blank result proves that the lookup wrote
    // zeros and did not just leave the cell alone.
    cell.data.fill(0xAA);
    // Bytes outside the table still return true. Each byte needs its own range check: B0 FF would
    // otherwise land on cell 15 * 94 + 94 = 1504, which is B1 A1.
    EXPECT_TRUE(ReadHanziGlyph(c.lead, c.trail, cell));
    EXPECT_TRUE(IsBlank(cell.data.data(), kHanziGlyphBytes))
        << std::hex << int(c.lead) << ' ' << int(c.trail);
  }
}

TEST(GlyphKindTest, ChineseModeClassesTheWholeCodeUnit) {
  const struct {
    char16_t unit;
    // 0x0120 has the low byte of a space but is still Hanzi, because the whole unit counts. 256
    // itself belongs to no kind.
    GlyphKind kind;
  } cases[] = {{31, GlyphKind::None},     {32, GlyphKind::Ascii},     {126, GlyphKind::Ascii},
               {127, GlyphKind::None},    {175, GlyphKind::None},     {176, GlyphKind::Symbol},
               {189, GlyphKind::Symbol},  {190, GlyphKind::None},     {256, GlyphKind::None},
               {257, GlyphKind::Hanzi},   {0x4E2D, GlyphKind::Hanzi}, {0xFFFF, GlyphKind::Hanzi},
               {0x0120, GlyphKind::Hanzi}};
  for (const auto& c : cases) EXPECT_EQ(ChineseGlyphKind(c.unit), c.kind) << int(c.unit);
}

TEST(GlyphKindTest, EnglishModeLooksOnlyAtTheLowByte) {
  const struct {
    char16_t unit;
    // 0x4E2D counts as '-' (0x2D), 0x01A1 as pictogram 161 and 0xFF7E as '~'.
    GlyphKind kind;
  } cases[] = {{31, GlyphKind::None},     {32, GlyphKind::Ascii},     {126, GlyphKind::Ascii},
               {127, GlyphKind::None},    {160, GlyphKind::None},     {161, GlyphKind::Symbol},
               {170, GlyphKind::Symbol},  {171, GlyphKind::None},     {176, GlyphKind::None},
               {256, GlyphKind::None},    {0x4E2D, GlyphKind::Ascii}, {0x01A1, GlyphKind::Symbol},
               {0x00C8, GlyphKind::None}, {0xFF7E, GlyphKind::Ascii}};
  for (const auto& c : cases) EXPECT_EQ(EnglishGlyphKind(c.unit), c.kind) << int(c.unit);
}

TEST(GlyphDataTest, TablesHaveTheirFixedSizes) {
  // The sizes are 105 English glyphs of 10 bytes, 96 ASCII glyphs of 12, 14 symbols of 24 and 8178
  // hanzi cells of 24.
  EXPECT_EQ(sizeof(EnglishGlyphTable), 1050u);
  EXPECT_EQ(sizeof(AsciiGlyphTable), 1152u);
  EXPECT_EQ(sizeof(SymbolGlyphTable), 336u);
  EXPECT_EQ(sizeof(HanziGlyphTable), 196272u);
}

TEST(GlyphDataTest, EnglishWordsKeepTheHoleAndTheHighByte0x2F) {
  for (int entry = 0; entry < kEnglishEntryCount; ++entry) {
    const std::uint8_t* glyph = EnglishGlyphTable + entry * kEnglishGlyphBytes;
    for (int k = 0; k < kEnglishGlyphBytes; k += 2) {
      EXPECT_EQ(glyph[k] & 0x08, 0) << "entry " << entry + kEnglishFirstEntry;
      EXPECT_EQ(glyph[k + 1], 0x2F) << "entry " << entry + kEnglishFirstEntry;
    }
    // The high bytes are always 0x2F, so that value counts as empty too. A low byte cannot be
    // mistaken for it, since 0x2F has bit 3 set and the check above rules that out.
    const bool blank = std::all_of(glyph, glyph + kEnglishGlyphBytes,
                                   [](std::uint8_t b) { return b == 0 || b == 0x2F; });
    EXPECT_EQ(blank, entry + kEnglishFirstEntry == ' ') << "entry " << entry + kEnglishFirstEntry;
  }
}

TEST(GlyphDataTest, EnglishCapitalsAndDigitsFillAllSevenRows) {
  for (const char ch : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    GlyphCell cell;
    ReadEnglishGlyph(ch, cell);
    std::uint8_t rows = 0;
    // Joining the five columns leaves a bit for each row that has a dot anywhere; 0x7F means none
    // of the seven is empty.
    for (int k = 0; k < 5; ++k) rows |= cell.data[k];
    EXPECT_EQ(rows, 0x7F) << ch;
  }
}

TEST(GlyphDataTest, AsciiGlyphsStayInsideTheCell) {
  for (int code = kAsciiFirstCode; code < kAsciiFirstCode + kAsciiGlyphCount; ++code) {
    const std::uint8_t* glyph = AsciiGlyphTable + (code - kAsciiFirstCode) * kAsciiGlyphBytes;
    for (int k = 0; k < kAsciiGlyphBytes; k += 2) {
      EXPECT_EQ(glyph[k] & 0x80, 0) << "code " << code;      // bit 15 would be lost
      EXPECT_EQ(glyph[k + 1] & 0x0F, 0) << "code " << code;  // row 11 and bits 2..0
    }
    const bool blank = IsBlank(glyph, kAsciiGlyphBytes);
    EXPECT_EQ(blank, code == ' ' || code == 127) << "code " << code;
  }
}

TEST(GlyphDataTest, AsciiCapitalsAndDigitsStandOnRow8) {
  for (const char ch : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    const std::vector<int> rows = AsciiInkRows(ch);
    ASSERT_FALSE(rows.empty()) << ch;
    EXPECT_EQ(rows.front(), 1) << ch;
    // Row 8 needs a dot but need not be the last row, so a capital may reach below it. The 'g'
    // further down goes to row 10.
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), 8) != rows.end()) << ch;
  }
  EXPECT_EQ(AsciiInkRows('g').back(), 10);
}

TEST(GlyphDataTest, SymbolsAreDrawnAndLeaveRow11Empty) {
  for (int index = 0; index < kSymbolGlyphCount; ++index) {
    const std::uint8_t* glyph = SymbolGlyphTable + index * kSymbolGlyphBytes;
    EXPECT_FALSE(IsBlank(glyph, kSymbolGlyphBytes)) << "code " << index + 176;
    for (int k = 1; k < kSymbolGlyphBytes; k += 2) {
      // The second byte holds rows 8..11 in bits 3..0. The mask 0xF1 rejects the unused high half
      // and bit 0, which is row 11.
      EXPECT_EQ(glyph[k] & 0xF1, 0) << "code " << index + 176;
    }
  }
}

TEST(GlyphDataTest, HanziRowsUseOnlyTwelveColumns) {
  for (int k = 1; k < kHanziGlyphCount * kHanziGlyphBytes; k += 2) {
    // A hanzi row is two bytes with the leftmost column in the top bit, so columns 12..15 would be
    // the low half of the second byte.
    ASSERT_EQ(HanziGlyphTable[k] & 0x0F, 0) << "glyph " << k / kHanziGlyphBytes;
  }
}

TEST(GlyphDataTest, UnassignedZonesAndCellsAreBlank) {
  for (int lead = kFirstBlankZone; lead < kFirstHanziZone; ++lead) {
    for (int trail = kHanziFirstByte; trail <= kHanziLastTrail; ++trail) {
      EXPECT_TRUE(IsBlank(HanziGlyph(lead, trail), kHanziGlyphBytes)) << std::hex << lead << trail;
    }
  }
  // Zone 0xD7 has its last character at 0xF9; the five cells after it exist in the table but must
  // stay empty.
  for (int trail = kFirstUnassignedTrail; trail <= kHanziLastTrail; ++trail) {
    EXPECT_TRUE(IsBlank(HanziGlyph(kUnassignedZone, trail), kHanziGlyphBytes)) << std::hex << trail;
  }
}

TEST(GlyphDataTest, SymbolZonesHoldTheGb2312Signs) {
  int drawn = 0;
  for (int lead = kHanziFirstByte; lead < kFirstBlankZone; ++lead) {
    for (int trail = kHanziFirstByte; trail <= kHanziLastTrail; ++trail) {
      // A drawn cell adds 1 and a blank one 0.
      drawn += !IsBlank(HanziGlyph(lead, trail), kHanziGlyphBytes);
    }
  }
  EXPECT_EQ(drawn, 681);  // GB2312's 682 signs, less the blank ideographic space
}

TEST(GlyphDataTest, EveryHanziIsDrawnDifferentlyAndLeavesRow11Empty) {
  std::set<std::vector<std::uint8_t>> seen;
  int hanzi = 0;
  for (int lead = kFirstHanziZone; lead <= kHanziLastLead; ++lead) {
    // In zone 0xD7 the walk ends before the blank cells, which would fail both the ink check and
    // the uniqueness check.
    const int last = lead == kUnassignedZone ? kFirstUnassignedTrail - 1 : kHanziLastTrail;
    for (int trail = kHanziFirstByte; trail <= last; ++trail) {
      const std::uint8_t* glyph = HanziGlyph(lead, trail);
      ++hanzi;
      EXPECT_FALSE(IsBlank(glyph, kHanziGlyphBytes)) << std::hex << lead << trail;
      // Row 11 is the two bytes at offset 22, the last of the 24-byte glyph.
      EXPECT_TRUE(IsBlank(glyph + 11 * kHanziBytesPerRow, kHanziBytesPerRow))
          << std::hex << lead << trail;
      // insert() reports false for bytes already in the set, so two characters with the same
      // picture fail at the second one.
      EXPECT_TRUE(seen.insert(Bytes(glyph, kHanziGlyphBytes)).second) << std::hex << lead << trail;
    }
  }
  EXPECT_EQ(hanzi, 6763);
  EXPECT_EQ(seen.size(), 6763u);
}

}  // namespace
}  // namespace rotalux
