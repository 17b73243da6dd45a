// Every pixel of a set of discs, compared with the pictures the painter drew
// before its cells' spans were worked out in advance (disc_pixels.txt):
// every LED lit and a checkerboard at the window's size and at export sizes,
// the other checkerboard and each single cell at each ring and position at the
// window's size, in both modes.
//
// The fixture is only written again for an intended change of the picture:
//   ROTALUX_RECORD_DISC_PIXELS=tests/preview/disc_pixels.txt build/tests/preview/disc_pixels_test
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "preview/preview_painter.h"

namespace rotalux {
namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGray = 0xFF808080;
constexpr char kFixture[] = ROTALUX_SOURCE_DIR "/tests/preview/disc_pixels.txt";

struct Disc {
  std::string name;
  LanguageMode mode;
  int width;
  int height;
  PreviewFrame frame;
};

const char* ModeName(LanguageMode mode) {
  return mode == LanguageMode::Chinese ? "cn" : "en";
}

int LedsOf(LanguageMode mode) {
  return mode == LanguageMode::Chinese ? 12 : 7;
}

// Lit where (position + bit) has the parity `odd`; every bit of the word is
// set so that the undrawn high bits are covered too.
PreviewFrame Checkerboard(bool odd) {
  PreviewFrame frame{};
  for (int x = 0; x < kColumns; ++x) frame[x] = (x % 2 == 0) != odd ? 0x5555 : 0xAAAA;
  return frame;
}

std::vector<Disc> Discs() {
  std::vector<Disc> discs;
  PreviewFrame allLit{};
  allLit.fill(0xFFFF);
  for (const LanguageMode mode : {LanguageMode::Chinese, LanguageMode::English}) {
    discs.push_back({"checker-odd", mode, kDiscSize, kDiscSize, Checkerboard(true)});
    // The window's disc, a tiny export, an odd scale and a wide image.
    const std::pair<int, int> sizes[] = {{kDiscSize, kDiscSize}, {16, 16}, {333, 333}, {240, 160}};
    for (const auto& [width, height] : sizes) {
      discs.push_back({"all", mode, width, height, allLit});
      discs.push_back({"checker-even", mode, width, height, Checkerboard(false)});
    }
    for (int bit = 0; bit < LedsOf(mode); ++bit) {
      for (int x = 0; x < kColumns; ++x) {
        PreviewFrame single{};
        single[x] = static_cast<std::uint16_t>(1u << bit);
        discs.push_back({"cell-" + std::to_string(x) + "-" + std::to_string(bit), mode, kDiscSize,
                         kDiscSize, single});
      }
    }
  }
  return discs;
}

std::string KeyOf(const Disc& disc) {
  return std::string(ModeName(disc.mode)) + " " + std::to_string(disc.width) + "x" +
         std::to_string(disc.height) + " " + disc.name;
}

// The red pixels of a Format_RGB32 image as row spans, "y:from-to" in rows from the top; a pixel of
// any colour but red and gray is written as "y:x=?" so that it never matches.
std::string RedSpans(const QImage& image) {
  std::ostringstream text;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] == kGray) continue;
      if (row[x] != kRed) {
        text << ' ' << y << ':' << x << "=?";
        continue;
      }
      const int from = x;
      while (x + 1 < image.width() && row[x + 1] == kRed) ++x;
      text << ' ' << y << ':' << from << '-' << x;
    }
  }
  return text.str();
}

// One painter and one image for each mode and size, as the window and the
// exports keep them, so every disc is drawn over the one before it.
std::string Drawn(const Disc& disc) {
  static std::map<std::string, std::pair<DiscPainter, QImage>> painters;
  const std::string key = std::string(ModeName(disc.mode)) + std::to_string(disc.width) + "x" +
                          std::to_string(disc.height);
  auto found = painters.find(key);
  if (found == painters.end()) {
    const QSize size(disc.width, disc.height);
    found = painters
                .emplace(key, std::pair(DiscPainter(size, disc.mode),
                                        QImage(size, QImage::Format_RGB32)))
                .first;
  }
  auto& [painter, image] = found->second;
  painter.Draw(image, disc.frame);
  return RedSpans(image);
}

std::map<std::string, std::string> ReadFixture() {
  std::map<std::string, std::string> spans;
  std::ifstream file(kFixture);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t bar = line.find(" |");
    if (bar != std::string::npos) spans[line.substr(0, bar)] = line.substr(bar + 2);
  }
  return spans;
}

TEST(DiscPixels, EveryDiscIsDrawnPixelForPixelAsRecorded) {
  const std::vector<Disc> discs = Discs();
  if (const char* path = std::getenv("ROTALUX_RECORD_DISC_PIXELS")) {
    std::ofstream out(path);
    for (const Disc& disc : discs) out << KeyOf(disc) << " |" << Drawn(disc) << '\n';
    GTEST_SKIP() << "recorded " << discs.size() << " discs in " << path;
  }
  const std::map<std::string, std::string> recorded = ReadFixture();
  ASSERT_EQ(recorded.size(), discs.size()) << kFixture;
  int differing = 0;
  for (const Disc& disc : discs) {
    const auto found = recorded.find(KeyOf(disc));
    ASSERT_NE(found, recorded.end()) << KeyOf(disc) << " is not in " << kFixture;
    const std::string drawn = Drawn(disc);
    if (drawn == found->second) continue;
    // The first few are enough to see what moved.
    if (++differing <= 3) {
      ADD_FAILURE() << KeyOf(disc) << "\n  recorded:" << found->second << "\n  drawn:   " << drawn;
    }
  }
  EXPECT_EQ(differing, 0) << "discs drawn differently from " << kFixture;
}

}  // namespace
}  // namespace rotalux
