#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/font_text.h"
#include "editor/picture_file.h"
#include "render/line_renderer.h"
#include "support/cell_points.h"
#include "support/file_system.h"

namespace rotalux {
namespace {

using testing::PutFile;
using testing::TemporaryDirectory;

// Pictures are compared after thresholding, not pixel by pixel, so the slight changes of shade
// that JPEG makes do not matter.
ColumnImage Converted(const Raster& picture, LanguageMode mode) {
  const Raster fitted = FitToLine(picture, mode);
  return PictureColumns(fitted, mode, {OtsuLevel(fitted), false});
}

// A picture twice as wide as high, its left half white: in English mode it
// fits as 14 x 7 LEDs, columns 71..84, of which 71..77 are lit.
ColumnImage LeftHalfLit() {
  ColumnImage image{};
  for (int c = 71; c <= 77; ++c) image[c] = 0x7F;
  return image;
}

// The format has an alpha channel, so a transparent right half stays transparent. The painter is a
// temporary that ends with its statement, so the drawing is finished before the image is returned.
QImage LeftHalfWhite(QColor rightHalf) {
  QImage image(28, 14, QImage::Format_ARGB32);
  image.fill(rightHalf);
  QPainter(&image).fillRect(0, 0, 14, 14, Qt::white);
  return image;
}

// A 2 x 1 GIF, a white and a black pixel: the palette, then the LZW codes
// clear, 0, 1, end in three bits each.
constexpr char kGifBytes[] =
    "GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
    ",\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00;";
// The bytes hold zeros, so the length comes from the array, without its final zero.
const std::string kGif(kGifBytes, sizeof kGifBytes - 1);

// Nothing is drawn behind the white rectangle, so the right half is transparent rather than black.
// Both come out dark.
const char kSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="14" viewBox="0 0 28 14">)"
    R"(<rect width="14" height="14" fill="#fff"/></svg>)";

TEST(PictureFileTest, EveryFormatReadsAsTheSamePicture) {
  TemporaryDirectory folder;
  const std::string base = folder.path() + "/half";
  ASSERT_TRUE(LeftHalfWhite(Qt::black).save(QString::fromStdString(base + ".png")));
  // The format has to be named here because the quality is the argument after it.
  ASSERT_TRUE(LeftHalfWhite(Qt::black).save(QString::fromStdString(base + ".jpg"), "JPEG", 100));
  ASSERT_TRUE(LeftHalfWhite(Qt::black).save(QString::fromStdString(base + ".bmp")));
  ASSERT_TRUE(LeftHalfWhite(Qt::transparent).save(QString::fromStdString(base + "-clear.png")));
  ASSERT_TRUE(PutFile(base + ".gif", kGif));
  ASSERT_TRUE(PutFile(base + ".svg", kSvg));
  // The kind is read from the bytes: a PNG by any name is a PNG.
  ASSERT_TRUE(LeftHalfWhite(Qt::black).save(QString::fromStdString(base + ".picture"), "PNG"));

  for (const char* name : {".png", ".jpg", ".bmp", "-clear.png", ".gif", ".svg", ".picture"}) {
    // A fresh string for each file keeps the message of one from being shown for another.
    std::string fault;
    const std::optional<Raster> picture =
        ReadPictureFile(base + name, LanguageMode::English, fault);
    // The test has to stop here on a failure, as the next line reads the value of the optional.
    ASSERT_TRUE(picture) << name << ": " << fault;
    EXPECT_EQ(Converted(*picture, LanguageMode::English), LeftHalfLit()) << name;
  }
}

TEST(PictureFileTest, TransparencyIsKept) {
  TemporaryDirectory folder;
  const std::string path = folder.path() + "/clear.png";
  ASSERT_TRUE(LeftHalfWhite(Qt::transparent).save(QString::fromStdString(path)));
  std::string fault;
  const std::optional<Raster> picture = ReadPictureFile(path, LanguageMode::English, fault);
  ASSERT_TRUE(picture) << fault;
  EXPECT_EQ(picture->At(0, 0), (Pixel{255, 255}));
  // This is the far corner of the 28 x 14 image. Only its opacity is compared, since a transparent
  // pixel's luminance has no effect on the LEDs.
  EXPECT_EQ(picture->At(27, 13).alpha, 0);
}

TEST(PictureFileTest, AnSvgIsDrawnLargerThanTheLine) {
  TemporaryDirectory folder;
  const std::string path = folder.path() + "/small.svg";
  ASSERT_TRUE(PutFile(path, kSvg));
  std::string fault;
  const std::optional<Raster> picture = ReadPictureFile(path, LanguageMode::Chinese, fault);
  ASSERT_TRUE(picture) << fault;
  // The 28 x 14 drawing is rendered at 8 pixels to an LED: 12 rows give 96 pixels, and twice as
  // many columns give 192. Each LED then averages an 8 x 8 block of a sharp rendering.
  EXPECT_EQ(picture->height, 12 * 8);
  EXPECT_EQ(picture->width, 24 * 8);
}

TEST(PictureFileTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  TemporaryDirectory folder;
  const std::string dir = folder.path();
  ASSERT_TRUE(PutFile(dir + "/text.png", "this is not a picture\n"));
  ASSERT_TRUE(PutFile(dir + "/empty.jpg", ""));
  ASSERT_TRUE(PutFile(dir + "/broken.svg", "<svg><rect"));
  ASSERT_TRUE(PutFile(dir + "/text.svg", "no markup at all"));
  ASSERT_EQ(::mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir + "/folder.png").c_str(), 0700), 0);
  ASSERT_TRUE(PutFile(dir + "/line\nbreak.png", "x"));
  ASSERT_TRUE(PutFile(dir + "/huge.png", ""));
  // The file must exist before it can be lengthened. Growing it to one byte past the limit tests
  // the boundary without writing the contents.
  ASSERT_EQ(::truncate((dir + "/huge.png").c_str(), kMostPictureBytes + 1), 0);
  // `reason` is only the beginning of the expected message; what follows it, such as a decoder's
  // own words, is not compared.
  struct FaultCase {
    std::string name;
    std::string reason;
  };
  const FaultCase cases[] = {
      {"missing.png", "cannot be opened: No such file or directory"},
      {"text.png", "cannot be read as a picture: "},
      {"empty.jpg", "cannot be read as a picture: "},
      {"broken.svg", "cannot be read as a picture: not a valid SVG picture"},
      {"text.svg", "cannot be read as a picture: not a valid SVG picture"},
      // Refused before a byte is read, so the FIFO cannot make it wait.
      {"fifo.png", "cannot be opened: it is a FIFO, not a regular file"},
      {"folder.png", "cannot be opened: it is a directory, not a regular file"},
      {"line\nbreak.png", "cannot be read as a picture: "},
      {"huge.png", "it is larger than 64 MiB"},
  };
  for (const FaultCase& c : cases) {
    std::string fault;
    const std::string path = dir + "/" + c.name;
    EXPECT_FALSE(ReadPictureFile(path, LanguageMode::English, fault)) << c.name;
    // The newline in the name must appear as a backslash and an n, so that the message stays on
    // one line.
    const std::string shownName = c.name == "line\nbreak.png" ? "line\\nbreak.png" : c.name;
    // Position 0 means that the message starts with the full path and the reason, not merely that
    // it contains them.
    EXPECT_EQ(fault.find(dir + "/" + shownName + ": " + c.reason), 0u) << fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos) << fault;
  }
}

// The text as the LEDs it lights: the columns holding any lit pixel.
struct Ink {
  // With no ink these starting values remain, 156 and -1. The blank raster would then pass a test
  // for an upper limit on `lastColumn`, which is why the pixel count is tested as well.
  int firstColumn = kColumns;
  int lastColumn = -1;
  int pixels = 0;
  bool onlyWholePixels = true;
};

Ink InkOf(const Raster& raster) {
  Ink ink;
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      const Pixel p = raster.At(x, y);
      // This comes before faint pixels are skipped, so a faint grey one is noticed too, although
      // it counts as no ink.
      if (p.alpha != 0 && p.alpha != 255) ink.onlyWholePixels = false;
      if (p.alpha < kOpaqueAlpha) continue;
      ++ink.pixels;
      ink.firstColumn = std::min(ink.firstColumn, x);
      ink.lastColumn = std::max(ink.lastColumn, x);
    }
  }
  return ink;
}

// The tests need both families installed on the machine; the second value chooses bold.
const FontChoice kDejaVu{"DejaVu Sans", false};
const FontChoice kWenQuanYi{"WenQuanYi Micro Hei", false};

TEST(FontTextTest, InstalledFontsAreFoundWhateverTheirCase) {
  EXPECT_TRUE(FontInstalled("DejaVu Sans"));
  EXPECT_TRUE(FontInstalled("dejavu sans"));
  EXPECT_TRUE(FontInstalled("WenQuanYi Micro Hei"));
  EXPECT_FALSE(FontInstalled("No Such Font Family 7"));
  EXPECT_FALSE(FontInstalled(""));
}

TEST(FontTextTest, AnyScriptTheFontCoversIsCentredWithoutGreyPixels) {
  struct ScriptCase {
    const char16_t* text;
    FontChoice font;
    LanguageMode mode;
  };
  const ScriptCase cases[] = {
      {u"Привет", kDejaVu, LanguageMode::English},
      {u"Καλημέρα", kDejaVu, LanguageMode::English},
      {u"مرحبا", kDejaVu, LanguageMode::Chinese},
      {u"☺♥", kDejaVu, LanguageMode::Chinese},
      {u"こんにちは", kWenQuanYi, LanguageMode::Chinese},
      {u"안녕하세요", kWenQuanYi, LanguageMode::Chinese},
  };
  for (const ScriptCase& c : cases) {
    const Raster raster = DrawFontText(c.text, c.font, c.mode);
    ASSERT_EQ(raster.width, kColumns);
    ASSERT_EQ(raster.height, c.mode == LanguageMode::English ? 7 : 12);
    const Ink ink = InkOf(raster);
    const std::string name = QString::fromStdU16String(c.text).toStdString();
    EXPECT_GT(ink.pixels, 10) << name;
    // The margins differ only by the side bearings of the first and last glyph.
    EXPECT_LE(std::abs(ink.firstColumn - (kColumns - 1 - ink.lastColumn)), 3) << name;
    EXPECT_GT(ink.firstColumn, 40) << name;
    EXPECT_TRUE(ink.onlyWholePixels) << name;
  }
}

TEST(FontTextTest, EmptyTextIsDarkAndLongTextStartsAtColumn0AndIsCutAt156Columns) {
  EXPECT_EQ(InkOf(DrawFontText(u"", kDejaVu, LanguageMode::English)).pixels, 0);
  const Ink wide = InkOf(DrawFontText(std::u16string(80, u'W'), kDejaVu, LanguageMode::Chinese));
  EXPECT_LE(wide.firstColumn, 2);
  EXPECT_GE(wide.lastColumn, kColumns - 3);
}

int FirstLitColumn(const ColumnImage& line) {
  return static_cast<int>(std::ranges::find_if(line, [](std::uint16_t word) { return word != 0; }) -
                          line.begin());
}

// data/kvr.ttf draws the ASCII glyphs of Chinese mode dot for dot, six dots
// wide with their spacing, and at the line's twelve rows a dot is as good as
// a pixel: set in it, a text is the typed line of the same text.
TEST(FontTextTest, TextInTheDisplayFontIsTheTypedLineOfTheSameText) {
  const int font = QFontDatabase::addApplicationFont(ROTALUX_SOURCE_DIR "/data/kvr.ttf");
  ASSERT_GE(font, 0);
  const std::u16string texts[] = {
      u"A",
      u"Hi",
      u"HELLO",
      u" Hi  ",  // spaces take their columns, as typed ones do
      u"Rotalux fan 2026",
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",    // the whole line
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZ12",  // wider: the first 156 columns
      u"",
  };
  for (const std::u16string& text : texts) {
    ColumnImage typed{};
    RenderChineseLine(text, typed);
    const ColumnImage set =
        Converted(DrawFontText(text, {"kvr", false}, LanguageMode::Chinese), LanguageMode::Chinese);
    EXPECT_EQ(set, typed) << QString::fromStdU16String(text).toStdString() << ": first lit column "
                          << FirstLitColumn(set) << ", typed " << FirstLitColumn(typed);
  }
  QFontDatabase::removeApplicationFont(font);
}

// Any other font has its own widths and spacing; its text still sits where
// the typed word sits, not at column 0.
TEST(FontTextTest, TextInAFontIsCentredWhereTheTypedTextIs) {
  const char16_t* texts[] = {u"A", u"Hi", u"HELLO", u"Rotalux"};
  for (const LanguageMode mode : {LanguageMode::English, LanguageMode::Chinese}) {
    for (const char16_t* text : texts) {
      ColumnImage typed{};
      RenderLine(mode, text, typed);
      const Ink set = InkOf(DrawFontText(text, kDejaVu, mode));
      const auto lastLit = std::ranges::find_if(typed.rbegin(), typed.rend(),
                                                [](std::uint16_t word) { return word != 0; });
      const int typedFirst = FirstLitColumn(typed);
      const int typedLast = static_cast<int>(typed.rend() - lastLit) - 1;
      EXPECT_LE(std::abs((set.firstColumn + set.lastColumn) - (typedFirst + typedLast)), 4)
          << QString::fromStdU16String(text).toStdString() << " in " << testing::NameOf(mode)
          << ": " << set.firstColumn << ".." << set.lastColumn << ", typed " << typedFirst << ".."
          << typedLast;
    }
  }
}

TEST(FontTextTest, BoldLightsMoreLeds) {
  const std::u16string text = u"Rotalux";
  const int regular = InkOf(DrawFontText(text, kDejaVu, LanguageMode::Chinese)).pixels;
  // Text, family and mode are the same as above, so the weight alone accounts for the difference.
  const int bold = InkOf(DrawFontText(text, {"DejaVu Sans", true}, LanguageMode::Chinese)).pixels;
  EXPECT_GT(bold, regular);
}

}  // namespace
}  // namespace rotalux

// Fonts need a QGuiApplication; the tests run without a display.
int main(int argc, char** argv) {
  // This must precede the application object, which picks its platform plugin while it is
  // constructed. A value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt takes its own options out of `argc` and `argv`, and GoogleTest then reads what is left. As
  // a local of `main` the object outlives the whole test run.
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
