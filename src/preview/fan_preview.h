#pragma once

#include <QImage>
#include <QTimer>
#include <functional>
#include <optional>

#include "preview/preview_engine.h"
#include "preview/preview_painter.h"
#include "table/message_table.h"

namespace rotalux {

// The preview disc of the main window: the engine, DisplayTimer (40 ms,
// precise) and the 160 x 160 disc painted after every tick.
//
// The window wires it in three places:
//   - it constructs it with its table and a function that shows the disc,
//     e.g. [label](const QImage& disc) { label->setPixmap(QPixmap::fromImage(disc)); };
//     the gray disc is shown at once;
//   - BtnStart calls Start(table.CurrentLine);
//   - BtnStop, and Clear, Exit, Save, Open, Send and a language switch as
//     their very first step, call Stop().
// Editing a line does not stop it: the preview reads images, item indexes
// and the mode live, and never writes the table.
class FanPreview {
 public:
  using ShowDisc = std::function<void(const QImage& disc)>;

  FanPreview(const MessageTable& table, ShowDisc showDisc);
  FanPreview(const FanPreview&) = delete;
  FanPreview& operator=(const FanPreview&) = delete;

  // BtnStartClick: starts, or restarts while running, at `currentLine`
  // (line 0 when that line is not among the used lines).
  void Start(int currentLine);
  // BtnStopClick: a dark disc, the timer stopped, the gray disc shown.
  void Stop();

  bool IsRunning() const { return displayTimer_.isActive(); }
  const PreviewEngine& Engine() const { return engine_; }

 private:
  void DisplayTimerTimer();
  void DrawPreview();

  const MessageTable& table_;
  PreviewEngine engine_;
  ShowDisc showDisc_;
  QImage disc_;
  // For the table's mode; made again when the language changes.
  std::optional<DiscPainter> painter_;
  QTimer displayTimer_;
};

}  // namespace rotalux
