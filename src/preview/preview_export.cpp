#include "preview/preview_export.h"

#include <QSaveFile>

#include "preview/gif_writer.h"
#include "preview/preview_effects.h"
#include "preview/preview_engine.h"
#include "preview/preview_painter.h"

namespace rotalux {

namespace {

constexpr int kTickCentiseconds = 4;

// The cycle through the used lines is complete when a line change brings the preview back to line
// 0.
bool BackAtFirstLine(const PreviewEngine& engine) {
  return engine.PreviewTick == 0 && engine.PreviewLine == 0;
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

QImage PreviewStill(const MessageTable& table, int size, int ticks) {
  PreviewEngine engine(table);
  engine.Start(0);
  for (int i = 0; i < ticks; ++i) engine.Tick();
  QImage disc(size, size, QImage::Format_RGB32);
  DrawPreview(disc, engine.DisplayFrame, table.Mode);
  return disc;
}

bool WritePreviewGif(const MessageTable& table, const QString& path, int size, int cycles,
                     std::string& error) {
  AnimatedGifWriter gif;
  bool written = gif.Open(path, size, size);
  PreviewEngine engine(table);
  engine.Start(0);
  QImage disc(size, size, QImage::Format_RGB32);
  for (int cycle = 0; written && cycle < cycles; ++cycle) {
    do {
      engine.Tick();
      DrawPreview(disc, engine.DisplayFrame, table.Mode);
      written = gif.AddFrame(disc, kTickCentiseconds);
    } while (written && !BackAtFirstLine(engine));
  }
  if (written) written = gif.Finish();
  if (!written) error = gif.Error();
  return written;
}

bool WritePng(const QImage& image, const QString& path, std::string& error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit()) return true;
  error = "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
  return false;
}

}  // namespace rotalux
