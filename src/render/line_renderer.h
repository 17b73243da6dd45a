#pragma once

#include <cstdint>
#include <string>

#include "render/glyph_tables.h"
#include "table/table_types.h"

namespace rotalux {

// The LEDs a line of each mode uses: a glyph's top row is the highest bit in
// use (bit 11 or bit 6), its bottom row bit 0.
inline constexpr int kChineseRows = 12;
inline constexpr int kEnglishRows = 7;

inline constexpr int LedRows(LanguageMode mode) {
  return mode == LanguageMode::English ? kEnglishRows : kChineseRows;
}

std::uint16_t Reverse12(std::uint16_t w);
std::uint8_t Reverse7(std::uint8_t b);

void ConvertAsciiGlyph(GlyphCell& cell);
void ConvertSymbolGlyph(GlyphCell& cell);
void ConvertHanziGlyph(GlyphCell& cell);

// The blank columns after the last text column of a Chinese line of
// `columns` (0..156) columns: 78 - columns / 2 rounded down, one less for
// 110, 112, 122 and 124 columns.
int ChineseRightMargin(int columns);

// The column where the renderer of `mode` starts a line of `columns`
// (0..156) columns: an English line has equal margins, a Chinese line
// ChineseRightMargin after it. An odd width leaves the wider margin on the
// right in English mode and on the left in Chinese mode.
int LineStart(LanguageMode mode, int columns);

// Each renderer recomputes the whole line from the text and overwrites all
// 156 words of `image`, the text centred and reading from lower to higher index.
void RenderChineseLine(const std::u16string& text, ColumnImage& image);
void RenderEnglishLine(const std::u16string& text, ColumnImage& image);
void RenderLine(LanguageMode mode, const std::u16string& text, ColumnImage& image);

}  // namespace rotalux
