/*
 * Writes previews of a two-line table into a temporary directory and reads them back: GIFs through
 * giflib, PNGs through QImage or as plain bytes. The tick numbers in the tests rest on the
 * fixture's effects, which make one cycle of 313 + 357 = 670 ticks, so a change to SetUp changes
 * the expected frames too. The failure tests also check the directory itself, for files that
 * should have stayed and files that should not have appeared.
 */
#include "preview/preview_export.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/file_system.h"

namespace rotalux {
namespace {

class PreviewExport : public ::testing::Test {
 protected:
  // Line 0 opens and closes left to right without turning (313 ticks); line 1
  // opens from both ends, closes up to down and turns clockwise (357 ticks).
  void SetUp() override {
    table.ColumnImages[0].fill(0xFFF);
    table.ColumnImages[1].fill(0x001);
    table.Row(1).SetItemIndex(EffectList::Open, 2);
    table.Row(1).SetItemIndex(EffectList::Close, 4);
    table.Row(1).SetItemIndex(EffectList::Turn, 1);
  }

  std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

  PlainMessageTable table{LanguageMode::Chinese};
  QTemporaryDir dir;
};

struct GifDeleter {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using Gif = std::unique_ptr<GifFileType, GifDeleter>;

// Gives null both when the file cannot be opened and when decoding fails; on success DGifSlurp has
// loaded the frames, with their extension blocks, into SavedImages.
Gif ReadGif(const std::string& path) {
  int error = 0;
  Gif gif(DGifOpenFileName(path.c_str(), &error));
  if (gif != nullptr && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
  return gif;
}

// Looks for the 11-byte NETSCAPE2.0 application block and reads the data block after it: a 1, then
// the repeat count as two bytes, low byte first, where 0 means endless. The loop stops one block
// early so that block i + 1 exists.
bool LoopsForever(const SavedImage& first) {
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = first.ExtensionBlocks[i];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
      const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
      return data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  return false;
}

bool AllIndexes(const SavedImage& frame, int count, GifByteType index) {
  return std::all_of(frame.RasterBits, frame.RasterBits + count,
                     [&](GifByteType i) { return i == index; });
}

TEST_F(PreviewExport, GifHasOneFramePerTickOf40MsThroughEveryUsedLineAndLoops) {
  ASSERT_EQ(WritePreviewGif(table, Path("disc.gif"), 48, 2), std::nullopt);
  Gif gif = ReadGif(Path("disc.gif"));
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->SWidth, 48);
  EXPECT_EQ(gif->SHeight, 48);
  ASSERT_NE(gif->SColorMap, nullptr);
  ASSERT_EQ(gif->SColorMap->ColorCount, 2);
  const GifColorType gray = gif->SColorMap->Colors[0];
  const GifColorType red = gif->SColorMap->Colors[1];
  EXPECT_EQ(std::vector<int>({gray.Red, gray.Green, gray.Blue, red.Red, red.Green, red.Blue}),
            std::vector<int>({128, 128, 128, 255, 0, 0}));
  ASSERT_EQ(gif->ImageCount, 2 * (313 + 357));
  EXPECT_TRUE(LoopsForever(gif->SavedImages[0]));
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK) << i;
    // GIF delays count hundredths of a second, so 4 is 40 ms.
    ASSERT_EQ(control.DelayTime, 4) << i;
  }
  const int pixels = 48 * 48;
  EXPECT_FALSE(AllIndexes(gif->SavedImages[154], pixels, 0));  // line 0 opened
  EXPECT_TRUE(AllIndexes(gif->SavedImages[312], pixels, 0));   // dark change to line 1
  EXPECT_TRUE(AllIndexes(gif->SavedImages[gif->ImageCount - 1], pixels, 0));
}

TEST_F(PreviewExport, OpeningTicksEndAtTheFirstLinesWholePicture) {
  struct Case {
    int open;
    int ticks;
  };
  for (const Case& c : {Case{0, 155}, Case{1, 155}, Case{3, 78}, Case{5, 121}}) {
    table.Row(0).SetItemIndex(EffectList::Open, c.open);
    EXPECT_EQ(OpeningTicks(table), c.ticks) << c.open;
  }
}

TEST_F(PreviewExport, StillFrameIsWrittenAsPng) {
  const QImage still = PreviewStill(table, 100, 78);
  ASSERT_EQ(WritePng(still, Path("still.png")), std::nullopt);
  const QImage read(QString::fromStdString(Path("still.png")));
  EXPECT_EQ(read.size(), QSize(100, 100));
  EXPECT_EQ(read.pixel(50, 50 - 35), 0xFFFF0000);
}

// A program with a screen makes images of its screen's density, one with
// none of Qt's default: the PNG is the same from either.
TEST_F(PreviewExport, ThePngsBytesDoNotDependOnTheDensityTheImageWasMadeWith) {
  QImage screen = PreviewStill(table, 64, 78);
  QImage none = screen;
  screen.setDotsPerMeterX(3780);
  screen.setDotsPerMeterY(3780);
  none.setDotsPerMeterX(3937);
  none.setDotsPerMeterY(3937);
  const std::optional<std::string> bytes = PngBytes(screen);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes, PngBytes(none));
}

TEST_F(PreviewExport, TheStillRepeatsEveryCycleSoAnyTickIsAnsweredAtOnce) {
  const int cycle = CycleTicks(table);
  ASSERT_EQ(cycle, 313 + 357);
  for (const int tick : {0, 1, 78, 312, 669}) {
    EXPECT_EQ(PreviewStill(table, 64, tick + cycle), PreviewStill(table, 64, tick)) << tick;
    EXPECT_EQ(PreviewStill(table, 64, tick + 3 * cycle), PreviewStill(table, 64, tick)) << tick;
  }
  const int last = std::numeric_limits<int>::max();
  EXPECT_EQ(PreviewStill(table, 64, last), PreviewStill(table, 64, last % cycle));
}

TEST_F(PreviewExport, UnwritableTargetIsReportedAndNothingIsLeftBehind) {
  const std::optional<std::string> gif = WritePreviewGif(table, Path("missing/disc.gif"), 32, 1);
  ASSERT_TRUE(gif);
  // rfind from position 0 can match at the start alone, so this checks the prefix and leaves the
  // system's reason open.
  EXPECT_EQ(gif->rfind(Path("missing/disc.gif") + ": cannot be written: ", 0), 0u) << *gif;
  const std::optional<std::string> png =
      WritePng(PreviewStill(table, 32, 0), Path("missing/still.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->rfind(Path("missing/still.png") + ": cannot be written: ", 0), 0u) << *png;
  EXPECT_TRUE(testing::DirectoryEntries(dir.path().toStdString()).empty());
}

// A GIF is written in thousands of small blocks; one failing in the middle
// (here past a file-size limit, as on a full disk) leaves the old file whole.
TEST_F(PreviewExport, FailureHalfwayThroughKeepsTheOldFilesAndLeavesNothingBeside) {
  const std::string gifPath = Path("disc.gif");
  const std::string pngPath = Path("still.png");
  ASSERT_TRUE(testing::PutFile(gifPath, "old gif"));
  ASSERT_TRUE(testing::PutFile(pngPath, "old png"));
  std::optional<std::string> gif;
  std::optional<std::string> png;
  {
    // Both pictures encode to more than 1000 bytes, so each write fails partway. The limit is kept
    // to this block, away from the reads below.
    const testing::FileSizeLimit limit(1000);
    gif = WritePreviewGif(table, gifPath, 256, 2);
    png = WritePng(PreviewStill(table, 2048, 78), pngPath);
  }
  ASSERT_TRUE(gif);
  EXPECT_EQ(*gif, gifPath + ": cannot be written: File too large");
  ASSERT_TRUE(png);
  EXPECT_EQ(*png, pngPath + ": cannot be written: File too large");
  EXPECT_EQ(testing::FileBytes(gifPath), "old gif");
  EXPECT_EQ(testing::FileBytes(pngPath), "old png");
  EXPECT_EQ(testing::DirectoryEntries(dir.path().toStdString()),
            (std::vector<std::string>{"disc.gif", "still.png"}));
}

}  // namespace
}  // namespace rotalux
