#include <benchmark/benchmark.h>

#include <QImage>

#include "preview/preview_effects.h"
#include "preview/preview_engine.h"
#include "preview/preview_painter.h"
#include "table/message_table.h"

namespace rotalux {
namespace {

// The disc of a screen of twice the density: twice the pixels a side.
constexpr int kDenseDiscSize = 2 * kDiscSize;

// The heaviest tick: a Chinese line with every LED lit, turning, so the tick
// rewrites the whole frame and the repaint draws all 156 x 12 cells.
void TickAndRepaintFullDisc(benchmark::State& state, int side) {
  PlainMessageTable table(LanguageMode::Chinese);
  table.ColumnImages[0].fill(0xFFF);
  table.Row(0).SetItemIndex(EffectList::Turn, static_cast<int>(TurnEffect::Clockwise));
  PreviewEngine engine(table);
  engine.Start(0);
  const DiscPainter painter(QSize(side, side), table.Mode);
  QImage disc(side, side, QImage::Format_RGB32);
  for (auto _ : state) {
    engine.PreviewTick = kTurnStartTick;
    engine.Tick();
    painter.Draw(disc, engine.DisplayFrame);
    benchmark::DoNotOptimize(disc.constBits());
  }
}

// The floor of a repaint: filling the same image.
void FillDisc(benchmark::State& state, int side) {
  QImage disc(side, side, QImage::Format_RGB32);
  for (auto _ : state) {
    disc.fill(Qt::gray);
    benchmark::DoNotOptimize(disc.constBits());
  }
}

void BM_TickAndRepaintFullDisc(benchmark::State& state) {
  TickAndRepaintFullDisc(state, kDiscSize);
}
BENCHMARK(BM_TickAndRepaintFullDisc)->Unit(benchmark::kMicrosecond);

void BM_FillDisc(benchmark::State& state) {
  FillDisc(state, kDiscSize);
}
BENCHMARK(BM_FillDisc)->Unit(benchmark::kMicrosecond);

void BM_TickAndRepaintFullDenseDisc(benchmark::State& state) {
  TickAndRepaintFullDisc(state, kDenseDiscSize);
}
BENCHMARK(BM_TickAndRepaintFullDenseDisc)->Unit(benchmark::kMicrosecond);

void BM_FillDenseDisc(benchmark::State& state) {
  FillDisc(state, kDenseDiscSize);
}
BENCHMARK(BM_FillDenseDisc)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rotalux
