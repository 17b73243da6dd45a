#include "fan/download_image.h"

#include <algorithm>

namespace rotalux {

namespace {

constexpr std::uint8_t kBlockMark[] = {0xA0, 0x10};
constexpr std::uint8_t kChineseModeByte = 0xAA;
constexpr std::uint8_t kEnglishModeByte = 0x55;
constexpr std::uint8_t kClockwiseBits = 0xC0;
constexpr std::uint8_t kCounterclockwiseBits = 0x60;
constexpr std::uint8_t kEndEffects = 0xFF;
constexpr std::uint8_t kDark = 0xFF;
constexpr int kClockwise = 1;
constexpr int kCounterclockwise = 2;

// An unselected list (-1) still yields a byte by the same arithmetic, taken mod 256.
std::uint8_t EffectsByte(int open, int close) {
  return static_cast<std::uint8_t>(16 * open + close);
}

std::uint8_t LineByte(int line, int turn) {
  int bits = 0;
  if (turn == kClockwise) bits = kClockwiseBits;
  if (turn == kCounterclockwise) bits = kCounterclockwiseBits;
  return static_cast<std::uint8_t>(line + bits);
}

// A lit LED is a 0 bit on the wire. English lines carry LEDs 0..6 in bits 1..7
// of the second byte; Chinese lines send the whole word.
void AppendColumn(DownloadImage& image, LanguageMode mode, std::uint16_t w) {
  if (mode == LanguageMode::Chinese) {
    image.push_back(static_cast<std::uint8_t>(~(w >> 8)));
    image.push_back(static_cast<std::uint8_t>(~(w & 0xFF)));
  } else {
    image.push_back(kDark);
    image.push_back(static_cast<std::uint8_t>(~((w << 1) & 0xFF)));
  }
}

void AppendLineBlock(DownloadImage& image, const MessageTable& table, int line) {
  const TableRow& row = table.Row(line);
  image.insert(image.end(), std::begin(kBlockMark), std::end(kBlockMark));
  image.push_back(EffectsByte(row.ItemIndex(EffectList::Open), row.ItemIndex(EffectList::Close)));
  image.push_back(LineByte(line, row.ItemIndex(EffectList::Turn)));
  image.push_back(table.Mode == LanguageMode::Chinese ? kChineseModeByte : kEnglishModeByte);
  image.insert(image.end(), 3, 0x00);
  // The fan takes the columns last to first.
  const ColumnImage& columns = table.ColumnImages[line];
  for (int c = kColumns - 1; c >= 0; --c) AppendColumn(image, table.Mode, columns[c]);
}

void AppendEndBlock(DownloadImage& image, int lineBlocks) {
  image.insert(image.end(), std::begin(kBlockMark), std::end(kBlockMark));
  image.push_back(kEndEffects);
  image.push_back(static_cast<std::uint8_t>(lineBlocks));
  image.insert(image.end(), kBlockBytes - 4, kDark);
}

}  // namespace

DownloadImage BuildDownloadImage(const MessageTable& table) {
  DownloadImage image;
  // The lines sent are the first N by position, blank ones among them included.
  const int lines = std::min(table.CountUsedLines(), kUsableLines);
  for (int line = 0; line < lines; ++line) AppendLineBlock(image, table, line);
  if (lines < kEndBlockBelowLines) AppendEndBlock(image, lines);
  return image;
}

}  // namespace rotalux
