#pragma once

// The columns a line should show, worked out straight from the glyph tables'
// bytes, independently of the renderer's converters.

#include <cstdint>
#include <vector>

#include "render/glyph_tables.h"
#include "table/table_types.h"

namespace rotalux::test {

using Columns = std::vector<std::uint16_t>;

// Chinese mode: the glyph's rows in bits 14..3 of each big-endian word.
inline Columns AsciiColumns(int code) {
  Columns columns;
  const std::uint8_t* glyph = AsciiGlyphTable + (code - kAsciiFirstCode) * kAsciiGlyphBytes;
  for (int k = 0; k < 6; ++k)
    columns.push_back(((glyph[2 * k] << 8 | glyph[2 * k + 1]) >> 3) & 0xFFF);
  return columns;
}

// Chinese mode: 12 columns of rows 0..7 and 8..11, then a blank column.
inline Columns SymbolColumns(int code) {
  Columns columns;
  const std::uint8_t* glyph = SymbolGlyphTable + (code - kSymbolFirstCode) * kSymbolGlyphBytes;
  for (int k = 0; k < 12; ++k) columns.push_back((glyph[2 * k] * 16 + glyph[2 * k + 1]) & 0xFFF);
  columns.push_back(0);
  return columns;
}

// Chinese mode: a blank column, then 12 columns of rows 0..10 (row r in bit 11 - r).
inline Columns HanziColumns(int lead, int trail) {
  Columns columns(13, 0);
  const int index = (lead - kHanziFirstByte) * kHanziCellsPerZone + (trail - kHanziFirstByte);
  const std::uint8_t* glyph = HanziGlyphTable + index * kHanziGlyphBytes;
  for (int c = 0; c < 12; ++c) {
    for (int r = 0; r < 11; ++r) {
      const std::uint8_t byte = glyph[2 * r + c / 8];
      if (byte & (0x80 >> (c % 8))) columns[1 + c] |= static_cast<std::uint16_t>(1 << (11 - r));
    }
  }
  return columns;
}

inline Columns BlankColumns(int count) {
  return Columns(count, 0);
}

// English mode: a blank column, then the entry's 5 columns left to right
// (stored rightmost first), row r in bit 6 - r.
inline Columns EnglishColumns(int entry) {
  Columns columns(6, 0);
  const std::uint8_t* glyph = EnglishGlyphTable + (entry - kEnglishFirstEntry) * kEnglishGlyphBytes;
  for (int j = 0; j < 5; ++j) {
    const std::uint8_t low = glyph[2 * (4 - j)];
    for (int r = 0; r < 7; ++r) {
      const int storedBit = r < 3 ? r : r + 1;
      if (low & (1 << storedBit)) columns[1 + j] |= static_cast<std::uint16_t>(1 << (6 - r));
    }
  }
  return columns;
}

inline Columns Join(std::initializer_list<Columns> parts) {
  Columns all;
  for (const Columns& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An image that holds `columns` from column `first` on and is blank elsewhere.
inline ColumnImage ImageWith(const Columns& columns, int first) {
  ColumnImage image{};
  for (std::size_t c = 0; c < columns.size(); ++c) image[first + c] = columns[c];
  return image;
}

}  // namespace rotalux::test
