#include "render/line_renderer.h"

#include <algorithm>
#include <array>

#include "render/gbk.h"

namespace rotalux {

namespace {

constexpr int kAsciiColumns = 6;
constexpr int kWideGlyphColumns = 12;
// Symbols and Chinese characters add a blank column to their 12.
constexpr int kWideCellBytes = 2 * (kWideGlyphColumns + 1);
constexpr int kEnglishCellColumns = 6;
constexpr int kEnglishLineChars = kColumns / kEnglishCellColumns;
// The English pictograms 161..170 are the table's entries 127..136.
constexpr int kEnglishSymbolEntryOffset = 34;

// The margin of n columns is 78 - 2n x (1/13) x 6.5 x 0.5 with every step rounded
// to a 64-bit significand, then truncated. The rounding falls just short of the
// whole number only at these widths, so they get one column less; whole numbers
// give the same layout on every platform, whatever its long double.
constexpr std::array<int, 4> kOneColumnNarrowerWidths = {110, 112, 122, 124};

std::uint16_t HighByteFirst(const GlyphCell& cell, int column) {
  return static_cast<std::uint16_t>(cell.data[2 * column] << 8 | cell.data[2 * column + 1]);
}

void StoreHighByteFirst(GlyphCell& cell, int column, std::uint16_t word) {
  cell.data[2 * column] = static_cast<std::uint8_t>(word >> 8);
  cell.data[2 * column + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

// One character of a Chinese line as its column bytes. A unit above 256
// without a two-byte GBK code gets a blank cell as wide as a Chinese
// character, so that it takes the columns its cost counts.
void FillChineseCell(char16_t unit, GlyphCell& cell) {
  switch (ChineseGlyphKind(unit)) {
    case GlyphKind::Ascii:
      ReadAsciiGlyph(unit, cell);
      ConvertAsciiGlyph(cell);
      cell.length = 2 * kAsciiColumns;
      break;
    case GlyphKind::Symbol:
      ReadSymbolGlyph(static_cast<std::uint8_t>(unit - kSymbolFirstCode), cell);
      ConvertSymbolGlyph(cell);
      cell.length = kWideCellBytes;
      break;
    case GlyphKind::Hanzi:
      if (const std::optional<GbkPair> code = GbkCode(unit)) {
        ReadHanziGlyph(code->lead, code->trail, cell);
        ConvertHanziGlyph(cell);
      }
      cell.length = kWideCellBytes;
      break;
    case GlyphKind::None:
      break;
  }
}

}  // namespace

int ChineseRightMargin(int columns) {
  // Division truncates toward zero, as the margin does: 157 columns still give 0.
  int margin = (kColumns - columns) / 2;
  if (std::ranges::find(kOneColumnNarrowerWidths, columns) != kOneColumnNarrowerWidths.end()) {
    --margin;
  }
  return std::max(0, margin);
}

int LineStart(LanguageMode mode, int columns) {
  if (mode == LanguageMode::English) return (kColumns - columns) / 2;
  return kColumns - columns - ChineseRightMargin(columns);
}

std::uint16_t Reverse12(std::uint16_t w) {
  std::uint16_t reversed = 0;
  for (int i = 0; i < kChineseRows; ++i) {
    if (w & (1u << i)) reversed |= static_cast<std::uint16_t>(1u << (kChineseRows - 1 - i));
  }
  return reversed;
}

std::uint8_t Reverse7(std::uint8_t b) {
  std::uint8_t reversed = 0;
  for (int i = 0; i < kEnglishRows; ++i) {
    if (b & (1u << i)) reversed |= static_cast<std::uint8_t>(1u << (kEnglishRows - 1 - i));
  }
  return reversed;
}

void ConvertAsciiGlyph(GlyphCell& cell) {
  // The glyph's rows sit in bits 14..3 of each column word.
  for (int column = 0; column < kAsciiColumns; ++column) {
    StoreHighByteFirst(cell, column, Reverse12(HighByteFirst(cell, column) >> 3));
  }
}

void ConvertSymbolGlyph(GlyphCell& cell) {
  for (int column = 0; column < kWideGlyphColumns; ++column) {
    const int word = cell.data[2 * column] * 16 + cell.data[2 * column + 1];
    StoreHighByteFirst(cell, column, Reverse12(static_cast<std::uint16_t>(word)));
  }
  StoreHighByteFirst(cell, kWideGlyphColumns, 0);
}

void ConvertHanziGlyph(GlyphCell& cell) {
  // The stored glyph is row by row; the line wants it column by column,
  // after one blank column, and drops row 11.
  std::array<std::uint16_t, kWideGlyphColumns> columns{};
  for (int row = 0; row < kChineseRows; ++row) {
    const int rowBits = HighByteFirst(cell, row);
    for (int column = 0; column < kWideGlyphColumns; ++column) {
      if (rowBits & (0x8000 >> column)) columns[column] |= static_cast<std::uint16_t>(1u << row);
    }
  }
  StoreHighByteFirst(cell, 0, 0);
  for (int column = 0; column < kWideGlyphColumns; ++column) {
    StoreHighByteFirst(cell, column + 1, columns[column] & 0x07FF);
  }
}

void RenderChineseLine(const std::u16string& text, ColumnImage& image) {
  // A text longer than the line (possible from a file) keeps its first 156 columns.
  std::array<std::uint8_t, 2 * kColumns> stream{};
  int total = 0;
  for (char16_t unit : text) {
    GlyphCell cell;
    FillChineseCell(unit, cell);
    const int kept = std::min<int>(cell.length, static_cast<int>(stream.size()) - total);
    std::copy_n(cell.data.begin(), kept, stream.begin() + total);
    total += kept;
  }
  const int columns = total / 2;
  const int left = LineStart(LanguageMode::Chinese, columns);
  image.fill(0);
  for (int c = 0; c < columns; ++c) {
    image[left + c] = Reverse12(static_cast<std::uint16_t>(stream[2 * c] << 8 | stream[2 * c + 1]));
  }
}

void RenderEnglishLine(const std::u16string& text, ColumnImage& image) {
  // A text longer than the line (possible from a file) keeps its first 26 characters.
  const int count = std::min<int>(static_cast<int>(text.size()), kEnglishLineChars);
  // The characters from last to first, each its columns rightmost first and then a blank.
  std::array<std::uint8_t, kColumns> sequence{};
  int written = 0;
  for (int i = count - 1; i >= 0; --i) {
    GlyphCell cell;
    const std::uint8_t code = static_cast<std::uint8_t>(text[i]);
    switch (EnglishGlyphKind(text[i])) {
      case GlyphKind::Symbol:
        ReadEnglishGlyph(code - kEnglishSymbolEntryOffset, cell);
        cell.length = kEnglishCellColumns - 1;
        break;
      case GlyphKind::Ascii:
        ReadEnglishGlyph(code, cell);
        cell.length = kEnglishCellColumns - 1;
        break;
      case GlyphKind::Hanzi:
      case GlyphKind::None:
        break;
    }
    std::copy_n(cell.data.begin(), cell.length, sequence.begin() + written);
    written += cell.length + 1;
  }
  const int width = kEnglishCellColumns * count;
  const int left = LineStart(LanguageMode::English, width);
  image.fill(0);
  for (int m = 0; m < width; ++m) image[left + m] = Reverse7(sequence[width - 1 - m]);
}

void RenderLine(LanguageMode mode, const std::u16string& text, ColumnImage& image) {
  if (mode == LanguageMode::English) {
    RenderEnglishLine(text, image);
  } else {
    RenderChineseLine(text, image);
  }
}

}  // namespace rotalux
