#include "preview/preview_export.h"

#include <QBuffer>
#include <QByteArray>

#include "files/atomic_file.h"
#include "files/shown_path.h"
#include "preview/gif_writer.h"
#include "preview/preview_effects.h"
#include "preview/preview_engine.h"
#include "preview/preview_painter.h"

namespace rotalux {

namespace {

constexpr int kTickCentiseconds = 4;

// 100 dots an inch, what Qt gives an image where no screen is there to ask:
// a PNG's bytes are the same whether its program has a screen or not.
constexpr int kPngDotsPerMeter = 3937;

// The cycle through the used lines is complete when a line change brings the preview back to line
// 0.
bool BackAtFirstLine(const PreviewEngine& engine) {
  return engine.PreviewTick == 0 && engine.PreviewLine == 0;
}

// The frames of `cycles` full cycles, each 40 ms, into an opened writer.
bool AddCycles(AnimatedGifWriter& gif, const MessageTable& table, int size, int cycles) {
  PreviewEngine engine(table);
  engine.Start(0);
  const DiscPainter painter(QSize(size, size), table.Mode);
  QImage disc(size, size, QImage::Format_RGB32);
  bool written = true;
  for (int cycle = 0; written && cycle < cycles; ++cycle) {
    do {
      engine.Tick();
      painter.Draw(disc, engine.DisplayFrame);
      written = gif.AddFrame(disc, kTickCentiseconds);
    } while (written && !BackAtFirstLine(engine));
  }
  return written;
}

}  // namespace

int OpeningTicks(const MessageTable& table) {
  PreviewEngine engine(table);
  engine.Start(0);
  int ticks = 0;
  while (engine.PreviewTick < kTurnStartTick - 1) {
    engine.Tick();
    ++ticks;
  }
  return ticks;
}

int CycleTicks(const MessageTable& table) {
  PreviewEngine engine(table);
  engine.Start(0);
  int ticks = 0;
  do {
    engine.Tick();
    ++ticks;
  } while (!BackAtFirstLine(engine));
  return ticks;
}

QImage PreviewStill(const MessageTable& table, int size, int ticks) {
  PreviewEngine engine(table);
  engine.Start(0);
  const int reduced = ticks % CycleTicks(table);
  for (int i = 0; i < reduced; ++i) engine.Tick();
  QImage disc(size, size, QImage::Format_RGB32);
  DrawPreview(disc, engine.DisplayFrame, table.Mode);
  return disc;
}

std::optional<std::string> WritePreviewGif(const MessageTable& table, const std::string& path,
                                           int size, int cycles) {
  AnimatedGifWriter gif(path);
  if (gif.Open(size, size) && AddCycles(gif, table, size, cycles) && gif.Finish()) {
    return std::nullopt;
  }
  return gif.Error();
}

std::optional<std::string> PreviewGifBytes(const MessageTable& table, int size, int cycles) {
  std::string bytes;
  AnimatedGifWriter gif(&bytes);
  if (gif.Open(size, size) && AddCycles(gif, table, size, cycles) && gif.Finish()) return bytes;
  return std::nullopt;
}

std::optional<std::string> WritePng(const QImage& image, const std::string& path) {
  const std::optional<std::string> bytes = PngBytes(image);
  if (!bytes) return ShownPath(path) + ": cannot be written: the image cannot be encoded as PNG";
  return WriteFileAtomically(path, *bytes);
}

std::optional<std::string> PngBytes(const QImage& image) {
  QImage placed = image;
  placed.setDotsPerMeterX(kPngDotsPerMeter);
  placed.setDotsPerMeterY(kPngDotsPerMeter);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !placed.save(&buffer, "PNG")) return std::nullopt;
  return bytes.toStdString();
}

}  // namespace rotalux
