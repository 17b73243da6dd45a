// rotalux-cli glyphs --png FILE: a contact sheet of the four glyph tables,
// every glyph scaled up on a pixel grid, so a person can check them by eye.

#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "preview/preview_export.h"
#include "render/glyph_tables.h"

namespace rotalux::cli {
namespace {

constexpr int kDotPixels = 4;  // a grid line and three pixels of dot
constexpr int kGlyphGap = 4;
constexpr int kMargin = 16;
constexpr int kLabelDotPixels = 2;
// Room for three label characters of 12 pixels each, such as "176", and 8 pixels of space before
// the first glyph.
constexpr int kLabelWidth = 44;
constexpr int kTitleHeight = 40;
constexpr int kAsciiColumns = 6;
constexpr int kGlyphRows = 12;
constexpr int kSectionColumns = 16;

const QColor kPaper(255, 255, 255);
const QColor kGrid(215, 215, 215);
const QColor kInk(20, 20, 20);
const QColor kLabelInk(40, 70, 160);

// One table as a grid of glyphs: `dot(glyph, row, column)` says whether a
// dot is lit, `label(line)` names a line of the grid (may be empty).
struct Section {
  std::string title;
  int glyphs;
  int perLine;
  int rows;
  int columns;
  std::function<bool(int, int, int)> dot;
  std::function<std::string(int)> label;

  // Rounds up so that a partly filled last line still counts: 33 glyphs at 16 per line give (33 +
  // 15) / 16 = 3 lines.
  int lines() const { return (glyphs + perLine - 1) / perLine; }
  // The extra pixel is the grid line that closes the right edge: 5 columns take 5 * 4 + 1 pixels,
  // and with the gap the next glyph starts 25 pixels on.
  int glyphWidth() const { return columns * kDotPixels + 1 + kGlyphGap; }
  int glyphHeight() const { return rows * kDotPixels + 1 + kGlyphGap; }
  int width() const { return kLabelWidth + perLine * glyphWidth(); }
  int height() const { return kTitleHeight + lines() * glyphHeight(); }
};

// The glyph is stored by columns, two bytes each with the high byte first. The top row sits in bit
// 14, not 15, so rows 0 to 11 are bits 14 down to 3.
bool AsciiDot(int code, int row, int column) {
  GlyphCell cell;
  ReadAsciiGlyph(code, cell);
  const int word = cell.data[2 * column] << 8 | cell.data[2 * column + 1];
  return (word >> (14 - row)) & 1;
}

// Text in the sheet is written with the table's own ASCII glyphs.
void DrawText(QPainter& painter, int x, int y, const std::string& text) {
  for (const char ch : text) {
    for (int column = 0; column < kAsciiColumns; ++column) {
      for (int row = 0; row < kGlyphRows; ++row) {
        // Where char is signed, a byte above 127 would become a negative code without the cast.
        if (AsciiDot(static_cast<unsigned char>(ch), row, column)) {
          painter.fillRect(x + column * kLabelDotPixels, y + row * kLabelDotPixels, kLabelDotPixels,
                           kLabelDotPixels, kLabelInk);
        }
      }
    }
    x += kAsciiColumns * kLabelDotPixels;
  }
}

// Takes (x, y) as the top left corner of the grid, not of the first dot. The lines are drawn first
// and the lit dots between them, so unlit dots stay paper-coloured.
void DrawGlyph(QPainter& painter, int x, int y, const Section& section, int glyph) {
  const int width = section.columns * kDotPixels;
  const int height = section.rows * kDotPixels;
  // Runs one past the last row to draw the closing line at the bottom; the column loop does the
  // same at the right edge.
  for (int row = 0; row <= section.rows; ++row) {
    painter.fillRect(x, y + row * kDotPixels, width + 1, 1, kGrid);
  }
  for (int column = 0; column <= section.columns; ++column) {
    painter.fillRect(x + column * kDotPixels, y, 1, height + 1, kGrid);
  }
  for (int row = 0; row < section.rows; ++row) {
    for (int column = 0; column < section.columns; ++column) {
      if (section.dot(glyph, row, column)) {
        // Starting one pixel in and filling 3 by 3 pixels keeps the grid lines visible between
        // neighbouring lit dots.
        painter.fillRect(x + column * kDotPixels + 1, y + row * kDotPixels + 1, kDotPixels - 1,
                         kDotPixels - 1, kInk);
      }
    }
  }
}

void DrawSection(QPainter& painter, int top, const Section& section) {
  // Title letters are 12 * 2 = 24 pixels high, so they end at top + 32, 8 pixels above the first
  // glyph line.
  DrawText(painter, kMargin, top + 8, section.title);
  for (int glyph = 0; glyph < section.glyphs; ++glyph) {
    const int line = glyph / section.perLine;
    const int y = top + kTitleHeight + line * section.glyphHeight();
    // Only the first glyph of a line draws the label, so each line is labelled once.
    if (glyph % section.perLine == 0) DrawText(painter, kMargin, y, section.label(line));
    const int x = kMargin + kLabelWidth + (glyph % section.perLine) * section.glyphWidth();
    DrawGlyph(painter, x, y, section, glyph);
  }
}

std::string Hex(int value) {
  return QString::number(value, 16).toUpper().toStdString();
}

std::vector<Section> Sections() {
  const auto english = [](int glyph, int row, int column) {
    GlyphCell cell;
    ReadEnglishGlyph(kEnglishFirstEntry + glyph, cell);
    // One byte holds a column with its top row in the lowest bit, the reverse of the other three
    // tables, which count down from a high bit.
    return (cell.data[4 - column] >> row) & 1;  // stored rightmost column first
  };
  const auto symbol = [](int glyph, int row, int column) {
    GlyphCell cell;
    ReadSymbolGlyph(glyph, cell);
    // The first byte holds the upper eight rows and the low half of the second the last four.
    // Bytes 80 and 01 in hex make 801, which lights rows 0 and 11.
    const int word = cell.data[2 * column] << 4 | (cell.data[2 * column + 1] & 0x0F);
    return (word >> (11 - row)) & 1;
  };
  const auto hanzi = [](int glyph, int row, int column) {
    GlyphCell cell;
    // The running glyph number splits into zone and cell: with 94 cells per zone, glyph 95 is the
    // second cell of the second zone.
    ReadHanziGlyph(kHanziFirstByte + glyph / kHanziCellsPerZone,
                   kHanziFirstByte + glyph % kHanziCellsPerZone, cell);
    // Unlike the other tables this one is stored by rows, two bytes each, with the leftmost column
    // in bit 15; the 12 columns end at bit 4.
    const int word = cell.data[2 * row] << 8 | cell.data[2 * row + 1];
    return (word >> (15 - column)) & 1;
  };
  const auto code_label = [](int first) {
    // Captures `first` by value because the label function is called after this one has returned.
    // The step suits sections of kSectionColumns per line; the symbols fill a single line, so only
    // their first code is shown.
    return [first](int line) { return std::to_string(first + line * kSectionColumns); };
  };
  return {
      {"English mode: entries 32..136 (161..170 from 127)", kEnglishEntryCount, kSectionColumns, 7,
       5, english, code_label(kEnglishFirstEntry)},
      {"Chinese mode ASCII: codes 32..127", kAsciiGlyphCount, kSectionColumns, kGlyphRows,
       kAsciiColumns,
       [](int glyph, int row, int column) {
         return AsciiDot(kAsciiFirstCode + glyph, row, column);
       },
       code_label(kAsciiFirstCode)},
      {"Chinese mode symbols: codes 176..189", kSymbolGlyphCount, kSymbolGlyphCount, kGlyphRows, 12,
       symbol, code_label(kSymbolFirstCode)},
      {"GB2312: one zone per line, trail bytes A1..FE", kHanziGlyphCount, kHanziCellsPerZone,
       kGlyphRows, 12, hanzi, [](int line) { return Hex(kHanziFirstByte + line); }},
  };
}

}  // namespace

int RunGlyphs(const Arguments& args) {
  if (args.size() != 2 || args[0] != "--png") return UsageError("usage: glyphs --png FILE");
  const std::vector<Section> sections = Sections();
  // A first pass measures the sheet, as wide as its widest section and as high as all of them with
  // a margin around each. The drawing loop below must advance `top` by the same amounts, or
  // sections would run off the sheet.
  int width = 0;
  int height = kMargin;
  for (const Section& section : sections) {
    width = std::max(width, section.width() + 2 * kMargin);
    height += section.height() + kMargin;
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the drawing covers only grid lines, dots and text.
  sheet.fill(kPaper);
  QPainter painter(&sheet);
  int top = kMargin;
  for (const Section& section : sections) {
    DrawSection(painter, top, section);
    top += section.height() + kMargin;
  }
  // Ends painting before the image is handed on to be written.
  painter.end();
  const std::optional<std::string> fault = WritePng(sheet, args[1]);
  return fault ? Failure(*fault) : kExitOk;
}

}  // namespace rotalux::cli
