// A full line rendered in each mode and the eight-line download image, each
// beside its floor: copying out the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "fan/download_image.h"
#include "render/line_renderer.h"
#include "table/message_table.h"

namespace rotalux {
namespace {

// Twelve hanzi of 26 bytes each are the most a Chinese line holds; 26
// characters the most an English one does.
const std::u16string kFullChineseLine = u"旋转风扇显示中文字幕测试";
const std::u16string kFullEnglishLine = u"ROTALUX LED FAN 0123456789";

void BM_RenderFullChineseLine(benchmark::State& state) {
  ColumnImage image{};
  for (auto _ : state) {
    RenderChineseLine(kFullChineseLine, image);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_RenderFullChineseLine);

void BM_RenderFullEnglishLine(benchmark::State& state) {
  ColumnImage image{};
  for (auto _ : state) {
    RenderEnglishLine(kFullEnglishLine, image);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_RenderFullEnglishLine);

void BM_CopyLineImage(benchmark::State& state) {
  ColumnImage source{};
  RenderChineseLine(kFullChineseLine, source);
  ColumnImage image{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(source.data());
    std::copy(source.begin(), source.end(), image.begin());
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_CopyLineImage);

void FillEightLines(MessageTable& table) {
  for (int line = 0; line < kUsableLines; ++line)
    RenderChineseLine(kFullChineseLine, table.ColumnImages[line]);
}

void BM_BuildEightLineDownloadImage(benchmark::State& state) {
  PlainMessageTable table(LanguageMode::Chinese);
  FillEightLines(table);
  for (auto _ : state) benchmark::DoNotOptimize(BuildDownloadImage(table));
}
BENCHMARK(BM_BuildEightLineDownloadImage);

void BM_CopyDownloadImage(benchmark::State& state) {
  PlainMessageTable table(LanguageMode::Chinese);
  FillEightLines(table);
  const DownloadImage source = BuildDownloadImage(table);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source.data());
    benchmark::DoNotOptimize(DownloadImage(source));
  }
}
BENCHMARK(BM_CopyDownloadImage);

}  // namespace
}  // namespace rotalux
