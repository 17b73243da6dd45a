#include "render/glyph_tables.h"

#include <algorithm>

namespace rotalux {

namespace {

constexpr int kEnglishColumns = 5;
constexpr char16_t kFirstPrintable = 32;
constexpr char16_t kLastPrintable = 126;
constexpr char16_t kFirstEnglishSymbol = 161;
constexpr char16_t kLastEnglishSymbol = 170;
constexpr char16_t kLastChineseNone = 256;

bool IsPrintable(char16_t unit) {
  return unit >= kFirstPrintable && unit <= kLastPrintable;
}

template <std::size_t N>
bool CopyGlyph(const std::uint8_t (&table)[N], std::size_t offset, std::size_t length,
               GlyphCell& cell) {
  std::copy_n(table + offset, length, cell.data.begin());
  return true;
}

}  // namespace

GlyphKind ChineseGlyphKind(char16_t unit) {
  if (IsPrintable(unit)) return GlyphKind::Ascii;
  if (unit >= kSymbolFirstCode && unit < kSymbolFirstCode + kSymbolGlyphCount) {
    return GlyphKind::Symbol;
  }
  if (unit > kLastChineseNone) return GlyphKind::Hanzi;
  return GlyphKind::None;
}

GlyphKind EnglishGlyphKind(char16_t unit) {
  const char16_t low = unit & 0xFF;
  if (IsPrintable(low)) return GlyphKind::Ascii;
  if (low >= kFirstEnglishSymbol && low <= kLastEnglishSymbol) return GlyphKind::Symbol;
  return GlyphKind::None;
}

bool ReadEnglishGlyph(int entry, GlyphCell& cell) {
  const int start = (entry - kEnglishFirstEntry) * kEnglishGlyphBytes;
  for (int k = 0; k < kEnglishColumns; ++k) {
    const int word = EnglishGlyphTable[start + 2 * k] | EnglishGlyphTable[start + 2 * k + 1] << 8;
    // Rows 3..6 sit one bit above their number: squeeze out the hole at bit 3.
    cell.data[k] = static_cast<std::uint8_t>((((word >> 1) & 0xF8) | (word & 7)) & 0x7F);
  }
  return true;
}

bool ReadAsciiGlyph(int code, GlyphCell& cell) {
  return CopyGlyph(AsciiGlyphTable, (code - kAsciiFirstCode) * kAsciiGlyphBytes, kAsciiGlyphBytes,
                   cell);
}

bool ReadSymbolGlyph(int index, GlyphCell& cell) {
  return CopyGlyph(SymbolGlyphTable, index * kSymbolGlyphBytes, kSymbolGlyphBytes, cell);
}

bool InHanziTable(std::uint8_t lead, std::uint8_t trail) {
  const std::uint8_t zone = lead - kHanziFirstByte;
  const std::uint8_t position = trail - kHanziFirstByte;
  return zone < kHanziZones && position < kHanziCellsPerZone;
}

bool ReadHanziGlyph(std::uint8_t lead, std::uint8_t trail, GlyphCell& cell) {
  // A code outside the table gets a blank glyph.
  if (!InHanziTable(lead, trail)) {
    std::fill_n(cell.data.begin(), kHanziGlyphBytes, 0);
    return true;
  }
  const std::uint8_t zone = lead - kHanziFirstByte;
  const std::uint8_t position = trail - kHanziFirstByte;
  const int index = zone * kHanziCellsPerZone + position;
  return CopyGlyph(HanziGlyphTable, index * kHanziGlyphBytes, kHanziGlyphBytes, cell);
}

}  // namespace rotalux
