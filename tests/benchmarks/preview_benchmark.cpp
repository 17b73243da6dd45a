#include <benchmark/benchmark.h>

#include <QImage>

#include "preview/preview_effects.h"
#include "preview/preview_engine.h"
#include "preview/preview_painter.h"
#include "table/message_table.h"

namespace rotalux {
namespace {

// The heaviest tick: a Chinese line with every LED lit, turning, so the tick
// rewrites the whole frame and the repaint draws all 156 x 12 cells.
void BM_TickAndRepaintFullDisc(benchmark::State& state) {
  PlainMessageTable table(LanguageMode::Chinese);
  table.ColumnImages[0].fill(0xFFF);
  table.Row(0).SetItemIndex(EffectList::Turn, static_cast<int>(TurnEffect::Clockwise));
  PreviewEngine engine(table);
  engine.Start(0);
  const DiscPainter painter(QSize(kDiscSize, kDiscSize), table.Mode);
  QImage disc(kDiscSize, kDiscSize, QImage::Format_RGB32);
  for (auto _ : state) {
    engine.PreviewTick = kTurnStartTick;
    engine.Tick();
    painter.Draw(disc, engine.DisplayFrame);
    benchmark::DoNotOptimize(disc.constBits());
  }
}
BENCHMARK(BM_TickAndRepaintFullDisc)->Unit(benchmark::kMicrosecond);

// The floor of a repaint: filling the same image.
void BM_FillDisc(benchmark::State& state) {
  QImage disc(kDiscSize, kDiscSize, QImage::Format_RGB32);
  for (auto _ : state) {
    disc.fill(Qt::gray);
    benchmark::DoNotOptimize(disc.constBits());
  }
}
BENCHMARK(BM_FillDisc)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rotalux
