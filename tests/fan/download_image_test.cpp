/*
 * Pins down the byte layout of the image sent to the fan: a table is filled, the image is built
 * from it, and its bytes are compared. An image is a run of 320-byte blocks, one for each line
 * sent, with an end block after them while at most six lines are used. A line block is 8 header
 * bytes and then 156 inverted column words, so a dark column reads FF FF. ReportCount and
 * PayloadAt view the same bytes as payloads of 8, 40 to a block.
 */
#include "fan/download_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace rotalux {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Slice(const DownloadImage& image, int from, int count) {
  return Bytes(image.begin() + from, image.begin() + from + count);
}

Bytes EndBlock(int lineBlocks) {
  Bytes block{0xA0, 0x10, 0xFF, static_cast<std::uint8_t>(lineBlocks), 0xFF, 0xFF, 0xFF, 0xFF};
  block.resize(kBlockBytes, 0xFF);
  return block;
}

// One non-zero word in the picture makes a line count as used; it needs no text.
void Light(MessageTable& table, int line) {
  table.ColumnImages[line][0] = 1;
}

TEST(DownloadImage, EmptyTableIsTheEndBlockAlone) {
  PlainMessageTable table;
  const DownloadImage image = BuildDownloadImage(table);
  EXPECT_EQ(image, EndBlock(0));
  EXPECT_EQ(ReportCount(image), 40);
}

// Up to six lines give lines + 1 blocks: 6 lines make 7 * 320 = 2240 bytes. Seven lines give 2240
// bytes too, because the end block is dropped, so the length alone cannot tell these cases apart
// and the last block is checked as well.
TEST(DownloadImage, LengthAndEndBlockFollowTheNumberOfUsedLines) {
  struct Case {
    int lines;
    int bytes;
    bool endBlock;
  };
  const Case cases[] = {{0, 320, true},  {1, 640, true},   {2, 960, true},
                        {3, 1280, true}, {4, 1600, true},  {5, 1920, true},
                        {6, 2240, true}, {7, 2240, false}, {8, 2560, false}};
  for (const Case& c : cases) {
    PlainMessageTable table;
    for (int line = 0; line < c.lines; ++line) Light(table, line);
    const DownloadImage image = BuildDownloadImage(table);
    ASSERT_EQ(static_cast<int>(image.size()), c.bytes) << c.lines;
    EXPECT_EQ(ReportCount(image), c.bytes / kPayloadBytes) << c.lines;
    const Bytes last = Slice(image, c.bytes - kBlockBytes, kBlockBytes);
    if (c.endBlock) {
      EXPECT_EQ(last, EndBlock(c.lines)) << c.lines;
    } else {
      EXPECT_EQ(last[3], c.lines - 1) << "the last block is line " << c.lines - 1;
    }
  }
}

TEST(DownloadImage, ChineseLineBlockCarriesEffectsLineModeAndInvertedWordsLastColumnFirst) {
  PlainMessageTable table(LanguageMode::Chinese);
  table.Row(0).SetItemIndex(EffectList::Open, 2);
  table.Row(0).SetItemIndex(EffectList::Close, 5);
  table.Row(0).SetItemIndex(EffectList::Turn, 1);
  // Column 155 goes out first, high byte before low: 0x0F01 inverted is F0 FE at bytes 8 and 9.
  // Column 0 closes the block, 0xF123 becoming 0E DC at byte 318.
  table.ColumnImages[0][155] = 0x0F01;
  table.ColumnImages[0][0] = 0xF123;  // bits 12..15 are sent too

  const DownloadImage image = BuildDownloadImage(table);
  ASSERT_EQ(image.size(), 640u);
  EXPECT_EQ(Slice(image, 0, 10), (Bytes{0xA0, 0x10, 0x25, 0xC0, 0xAA, 0, 0, 0, 0xF0, 0xFE}));
  EXPECT_EQ(Slice(image, 10, 2), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(Slice(image, 318, 2), (Bytes{0x0E, 0xDC}));
  EXPECT_EQ(Slice(image, 320, kBlockBytes), EndBlock(1));
}

TEST(DownloadImage, EnglishColumnsShiftBitsUpAndLoseBit7AndAbove) {
  PlainMessageTable table(LanguageMode::English);
  // English words are shifted up one bit before they are inverted: 0x41 becomes 0x82 and goes out
  // as 7D. Bits 0 to 6 still fit the low byte after the shift, so the high byte stays FF.
  table.ColumnImages[0][155] = 0x0041;
  table.ColumnImages[0][154] = 0xFF80;  // nothing of it reaches the fan
  table.ColumnImages[0][0] = 0x007F;

  const DownloadImage image = BuildDownloadImage(table);
  EXPECT_EQ(image[4], 0x55);
  EXPECT_EQ(Slice(image, 8, 4), (Bytes{0xFF, 0x7D, 0xFF, 0xFF}));
  EXPECT_EQ(Slice(image, 318, 2), (Bytes{0xFF, 0x01}));
  for (int pair = 0; pair < kColumns; ++pair) EXPECT_EQ(image[8 + 2 * pair], 0xFF) << pair;
}

TEST(DownloadImage, EffectsAndLineBytesFollowTheIndexArithmeticIncludingNoSelection) {
  struct Case {
    int open, close, turn, line;
    std::uint8_t effects, lineByte;
  };
  // The effects byte equals open * 16 + close cut to eight bits, so a missing close borrows from
  // open: 2 * 16 - 1 = 0x1F. The line byte is the line index plus 00, C0 or 60 for turn 0, 1 or 2,
  // and plus 00 for no selection.
  const Case cases[] = {
      {0, 0, 0, 0, 0x00, 0x00}, {-1, 0, 0, 0, 0xF0, 0x00}, {2, -1, 0, 0, 0x1F, 0x00},
      {5, 5, 1, 3, 0x55, 0xC3}, {1, 4, 2, 7, 0x14, 0x67},  {3, 0, -1, 5, 0x30, 0x05},
  };
  for (const Case& c : cases) {
    PlainMessageTable table;
    for (int line = 0; line <= c.line; ++line) Light(table, line);
    // PlainRow refuses indexes outside the list; a row with nothing selected
    // is what such a refusal leaves.
    TableRow& row = table.Row(c.line);
    row.SetItemIndex(EffectList::Open, c.open);
    row.SetItemIndex(EffectList::Close, c.close);
    row.SetItemIndex(EffectList::Turn, c.turn);

    const DownloadImage image = BuildDownloadImage(table);
    const int block = c.line * kBlockBytes;
    EXPECT_EQ(image[block + 2], c.effects) << c.open << "," << c.close;
    EXPECT_EQ(image[block + 3], c.lineByte) << c.turn << "," << c.line;
  }
}

TEST(DownloadImage, SendsTheFirstLinesByPositionSoABlankLineBetweenFilledOnesGoesAlong) {
  PlainMessageTable table;
  Light(table, 0);
  Light(table, 2);
  const DownloadImage image = BuildDownloadImage(table);
  ASSERT_EQ(image.size(), 960u);
  EXPECT_EQ(image[kBlockBytes + 3], 1);
  const Bytes dark(2 * kColumns, 0xFF);
  EXPECT_EQ(Slice(image, kBlockBytes + 8, 2 * kColumns), dark) << "line 1 is sent blank";
  EXPECT_EQ(Slice(image, 2 * kBlockBytes, kBlockBytes), EndBlock(2)) << "line 2 is not sent";
}

TEST(DownloadImage, RowsNineToTwelveNeverReachTheImage) {
  PlainMessageTable table;
  for (int line = kUsableLines; line < kRowControls; ++line) {
    table.ColumnImages[line].fill(0xFFFF);
    table.Row(line).SetText(u"hidden");
  }
  EXPECT_EQ(BuildDownloadImage(table), EndBlock(0));
}

TEST(DownloadImage, PayloadPIsImageBytes8PTo8PPlus7) {
  PlainMessageTable table;
  Light(table, 0);
  const DownloadImage image = BuildDownloadImage(table);
  EXPECT_EQ(PayloadAt(image, 0), (Payload{0xA0, 0x10, 0x00, 0x00, 0x55, 0, 0, 0}));
  // Payload 40 starts at byte 8 * 40 = 320, where the end block begins.
  EXPECT_EQ(PayloadAt(image, 40), (Payload{0xA0, 0x10, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(PayloadAt(image, 79), (Payload{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace rotalux
