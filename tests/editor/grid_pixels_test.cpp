// Every pixel of a set of editor grids, compared with the pictures the grid's
// painter drew before its elements were worked out in advance
// (grid_pixels.txt, a SHA-1 of each 500 x 500 picture): every LED lit, both
// checkerboards, and each single cell at each ring and position, drawn or
// not, in both modes.
//
// The fixture is only written again for an intended change of the picture:
//   ROTALUX_RECORD_GRID_PIXELS=tests/editor/grid_pixels.txt build/tests/editor/grid_pixels_test
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "editor/grid_painter.h"

namespace rotalux {
namespace {

constexpr char kFixture[] = ROTALUX_SOURCE_DIR "/tests/editor/grid_pixels.txt";
constexpr int kWordBits = 16;

struct Grid {
  std::string name;
  LanguageMode mode;
  PolarGrid grid;
};

PolarGrid Checkerboard(bool odd) {
  PolarGrid grid{};
  for (int x = 0; x < kColumns; ++x) grid[x] = (x % 2 == 0) != odd ? 0x5555 : 0xAAAA;
  return grid;
}

std::vector<Grid> Grids() {
  std::vector<Grid> grids;
  PolarGrid allLit{};
  allLit.fill(0xFFFF);
  for (const LanguageMode mode : {LanguageMode::Chinese, LanguageMode::English}) {
    const std::string prefix = mode == LanguageMode::Chinese ? "cn " : "en ";
    grids.push_back({prefix + "empty", mode, PolarGrid{}});
    grids.push_back({prefix + "all", mode, allLit});
    grids.push_back({prefix + "checker-even", mode, Checkerboard(false)});
    grids.push_back({prefix + "checker-odd", mode, Checkerboard(true)});
    // The drawn bits, and one below and above them where a word has them.
    const GridGeometry& geometry = GeometryOf(mode);
    for (int bit = std::max(geometry.firstDrawnBit - 1, 0);
         bit <= std::min(geometry.lastDrawnBit + 1, kWordBits - 1); ++bit) {
      for (int x = 0; x < kColumns; ++x) {
        PolarGrid single{};
        single[x] = static_cast<std::uint16_t>(1u << bit);
        grids.push_back(
            {prefix + "cell-" + std::to_string(x) + "-" + std::to_string(bit), mode, single});
      }
    }
  }
  return grids;
}

// One painter for each mode, drawing into the same image each time, as the
// editor's view does.
std::string Drawn(const Grid& grid) {
  static const GridPainter chinese(LanguageMode::Chinese);
  static const GridPainter english(LanguageMode::English);
  static QImage image(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  (grid.mode == LanguageMode::Chinese ? chinese : english).Paint(image, grid.grid);
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (int y = 0; y < image.height(); ++y) {
    hash.addData(QByteArrayView(image.constScanLine(y), image.width() * 4));
  }
  return hash.result().toHex().toStdString();
}

std::map<std::string, std::string> ReadFixture() {
  std::map<std::string, std::string> hashes;
  std::ifstream file(kFixture);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t bar = line.find(" | ");
    if (bar != std::string::npos) hashes[line.substr(0, bar)] = line.substr(bar + 3);
  }
  return hashes;
}

TEST(GridPixels, EveryGridIsDrawnPixelForPixelAsRecorded) {
  const std::vector<Grid> grids = Grids();
  if (const char* path = std::getenv("ROTALUX_RECORD_GRID_PIXELS")) {
    std::ofstream out(path);
    for (const Grid& grid : grids) out << grid.name << " | " << Drawn(grid) << '\n';
    GTEST_SKIP() << "recorded " << grids.size() << " grids in " << path;
  }
  const std::map<std::string, std::string> recorded = ReadFixture();
  ASSERT_EQ(recorded.size(), grids.size()) << kFixture;
  std::vector<std::string> differing;
  for (const Grid& grid : grids) {
    const auto found = recorded.find(grid.name);
    ASSERT_NE(found, recorded.end()) << grid.name << " is not in " << kFixture;
    if (Drawn(grid) != found->second) differing.push_back(grid.name);
  }
  EXPECT_TRUE(differing.empty()) << differing.size() << " grids drawn differently, the first "
                                 << differing.front();
}

}  // namespace
}  // namespace rotalux
