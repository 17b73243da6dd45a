#pragma once

#include <array>
#include <cstdint>

namespace rotalux {

// English mode: 105 entries 32..136, 5 columns of 16-bit little-endian words,
// rightmost column first; rows 0..6 in bits 0,1,2,4,5,6,7 (bit 3 is a hole).
inline constexpr int kEnglishFirstEntry = 32;
inline constexpr int kEnglishEntryCount = 105;
inline constexpr int kEnglishGlyphBytes = 10;
// Chinese mode ASCII: codes 32..127, 6 big-endian column words, rows in bits 14..3.
inline constexpr int kAsciiFirstCode = 32;
inline constexpr int kAsciiGlyphCount = 96;
inline constexpr int kAsciiGlyphBytes = 12;
// Chinese mode pictograms: codes 176..189, 12 columns of 2 bytes.
inline constexpr int kSymbolFirstCode = 176;
inline constexpr int kSymbolGlyphCount = 14;
inline constexpr int kSymbolGlyphBytes = 24;
// GB2312: 87 zones (lead 0xA1..0xF7) of 94 cells (trail 0xA1..0xFE), 12 rows of 2 bytes.
inline constexpr int kHanziFirstByte = 0xA1;
inline constexpr int kHanziLastLead = 0xF7;
inline constexpr int kHanziLastTrail = 0xFE;
inline constexpr int kHanziZones = 87;
inline constexpr int kHanziCellsPerZone = 94;
inline constexpr int kHanziGlyphCount = kHanziZones * kHanziCellsPerZone;
inline constexpr int kHanziGlyphBytes = 24;

extern const std::uint8_t EnglishGlyphTable[kEnglishEntryCount * kEnglishGlyphBytes];
extern const std::uint8_t AsciiGlyphTable[kAsciiGlyphCount * kAsciiGlyphBytes];
extern const std::uint8_t SymbolGlyphTable[kSymbolGlyphCount * kSymbolGlyphBytes];
extern const std::uint8_t HanziGlyphTable[kHanziGlyphCount * kHanziGlyphBytes];

// The renderer's scratch record for one character.
struct GlyphCell {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 32> data{};

  void Clear() {
    length = 0;
    data.fill(0);
  }
};

enum class GlyphKind { None, Ascii, Symbol, Hanzi };

// Chinese mode looks at the whole code unit, English mode at its low 8 bits.
GlyphKind ChineseGlyphKind(char16_t unit);
GlyphKind EnglishGlyphKind(char16_t unit);

// Each lookup copies one glyph into the cell from data byte 0 and reports
// success; the callers pass only codes of the matching class.
bool ReadEnglishGlyph(int entry, GlyphCell& cell);  // entry 32..136
bool ReadAsciiGlyph(int code, GlyphCell& cell);     // code 32..126
bool ReadSymbolGlyph(int index, GlyphCell& cell);   // index 0..13
bool ReadHanziGlyph(std::uint8_t lead, std::uint8_t trail, GlyphCell& cell);

// Whether HanziGlyphTable has a cell for the GBK code; GBK's extension areas
// lie outside it.
bool InHanziTable(std::uint8_t lead, std::uint8_t trail);

}  // namespace rotalux
