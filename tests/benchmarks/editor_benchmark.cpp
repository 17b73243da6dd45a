#include <benchmark/benchmark.h>

#include <QImage>

#include "editor/grid_painter.h"

namespace rotalux {
namespace {

// The heaviest DrawGrid: the Chinese grid with every drawn cell lit, the
// picture repainted on every mouse move of a stroke.
void BM_DrawFullChineseGrid(benchmark::State& state) {
  PolarGrid grid;
  grid.fill(0xFFFF);
  const GridPainter painter(LanguageMode::Chinese);
  QImage image(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  for (auto _ : state) {
    painter.Paint(image, grid);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DrawFullChineseGrid)->Unit(benchmark::kMicrosecond);

// The floor of DrawGrid: filling the same image.
void BM_FillGridImage(benchmark::State& state) {
  QImage image(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_FillGridImage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rotalux
