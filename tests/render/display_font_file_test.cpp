// data/kvr.ttf must load as family "kvr" and draw the pictograms and ASCII
// dot for dot as the glyph tables do, so the edits show what the fan shows.

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <functional>
#include <memory>

#include "render/glyph_tables.h"

namespace rotalux {
namespace {

constexpr int kPixelSize = 25;  // a dot is exactly two pixels at this size
constexpr int kDotPixels = 2;
constexpr int kAscentDots = 9;  // cell rows above the baseline
constexpr int kEnglishRows = 7;

// Loads the font once for the whole suite and gives the tests two helpers: Draw renders one
// character through QFont, and ExpectDots samples that image dot by dot. The application, the font
// bytes and the font id are shared by the tests, which only read them.
class DisplayFontFileTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must outlast this function.
    static int argc = 1;
    static char name[] = "display_font_file_test";
    static char* argv[] = {name, nullptr};
    // The font database needs a running QGuiApplication, so the application is made before the
    // font is added.
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    QFile file(ROTALUX_SOURCE_DIR "/data/kvr.ttf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    data_ = new QByteArray(file.readAll());
    id_ = QFontDatabase::addApplicationFontFromData(*data_);
  }

  static void TearDownTestSuite() {
    // Teardown runs in reverse: the font leaves the database while the application still exists.
    QFontDatabase::removeApplicationFont(id_);
    delete data_;
    app_.reset();
  }

  // Draws one character with its baseline at kAscentDots dots from the top.
  static QImage Draw(char16_t code) {
    QFont font("kvr");
    font.setPixelSize(kPixelSize);
    // Hinting could move outlines off the two-pixel dot grid that ExpectDots samples.
    font.setHintingPreference(QFont::PreferNoHinting);
    QImage image(16 * kDotPixels, 12 * kDotPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, kAscentDots * kDotPixels), QString(QChar(code)));
    return image;
  }

  // Compares the middle of every dot of a rows x columns cell whose top row
  // is `top_row` with what `lit` says.
  static void ExpectDots(const QImage& image, int top_row, int rows, int columns,
                         const std::function<bool(int, int)>& lit, char16_t code) {
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // Dot n covers pixels 2n and 2n + 1, and the second of them is sampled: column 3 is read
        // at x = 7.
        const QPoint middle(column * kDotPixels + 1, (top_row + row) * kDotPixels + 1);
        // The halfway threshold lets a slightly smoothed edge still count as lit or unlit.
        const bool dark = qGray(image.pixel(middle)) < 128;
        EXPECT_EQ(dark, lit(row, column))
            << "U+" << std::hex << int(code) << std::dec << " row " << row << " column " << column;
      }
    }
  }

  static inline std::unique_ptr<QGuiApplication> app_;
  static inline QByteArray* data_ = nullptr;
  static inline int id_ = -1;
};

TEST_F(DisplayFontFileTest, FileHoldsTheOneFamilyKvrInARegularStyle) {
  ASSERT_GE(id_, 0);
  EXPECT_EQ(QFontDatabase::applicationFontFamilies(id_), QStringList{"kvr"});
  EXPECT_TRUE(QFontDatabase::styles("kvr").contains("Regular"));
}

TEST_F(DisplayFontFileTest, HasAGlyphForPrintableAsciiAndThePictogramsOfBothModes) {
  // QRawFont looks only into these bytes. A QFont could take a missing character from another font
  // and hide the gap.
  const QRawFont raw(*data_, kPixelSize);
  ASSERT_TRUE(raw.isValid());
  for (char16_t code = 0x20; code <= 0x7E; ++code)
    EXPECT_TRUE(raw.supportsCharacter(code)) << int(code);
  // 0xA1..0xAA are the ten English pictograms, 161..170, and 0xB0..0xBD the fourteen Chinese ones,
  // 176..189.
  for (char16_t code = 0xA1; code <= 0xAA; ++code)
    EXPECT_TRUE(raw.supportsCharacter(code)) << int(code);
  for (char16_t code = 0xB0; code <= 0xBD; ++code)
    EXPECT_TRUE(raw.supportsCharacter(code)) << int(code);
}

TEST_F(DisplayFontFileTest, ChinesePictogramsAreDrawnDotForDotAsTheSymbolTable) {
  for (int index = 0; index < kSymbolGlyphCount; ++index) {
    const char16_t code = kSymbolFirstCode + index;
    GlyphCell cell;
    ReadSymbolGlyph(index, cell);
    ExpectDots(
        Draw(code), 0, 12, 12,
        [&](int row, int column) {
          // The first byte holds rows 0..7 and the low half of the second rows 8..11. Together
          // they put row r in bit 11 - r, so row 8 is bit 3 of the second byte.
          const int word = cell.data[2 * column] << 4 | cell.data[2 * column + 1];
          return ((word >> (11 - row)) & 1) != 0;
        },
        code);
  }
}

TEST_F(DisplayFontFileTest, EnglishPictogramsAreDrawnDotForDotAsTheEnglishTableOnTheBaseline) {
  for (char16_t code = 161; code <= 170; ++code) {
    GlyphCell cell;
    // Pictogram entries come straight after the ASCII ones: 161 - 34 = 127, next after '~' at 126.
    ReadEnglishGlyph(code - 34, cell);
    ExpectDots(
        Draw(code), kAscentDots - kEnglishRows, kEnglishRows, 5,
        [&](int row, int column) {
          return ((cell.data[4 - column] >> row) & 1) != 0;  // rightmost column first
        },
        code);
  }
}

TEST_F(DisplayFontFileTest, AsciiIsDrawnDotForDotAsTheChineseModesAsciiTable) {
  for (char16_t code = '!'; code <= '~'; ++code) {
    GlyphCell cell;
    ReadAsciiGlyph(code, cell);
    ExpectDots(
        Draw(code), 0, 12, 6,
        [&](int row, int column) {
          // Each column is a big-endian word with row r in bit 14 - r: row 0 is bit 6 of the first
          // byte, row 11 bit 3 of the second.
          const int word = cell.data[2 * column] << 8 | cell.data[2 * column + 1];
          return ((word >> (14 - row)) & 1) != 0;
        },
        code);
  }
}

}  // namespace
}  // namespace rotalux
