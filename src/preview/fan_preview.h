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
// precise) and the 160 x 160 disc painted after every tick, in the pixels of
// the screen it is shown on.
//
// TMainForm (src/app/main_form.cpp) owns the program's only one:
//   - it makes it with its table and a function that sets ImageLed's pixmap;
//     the gray disc shows at once;
//   - it passes on ImageLed's device pixel ratio, at once and whenever the
//     window comes to a screen of another density;
//   - BtnStartClick calls Start(table.CurrentLine);
//   - BtnStopClick calls Stop(), and so do Open (before its dialog), Send,
//     Save (also the save of the question to save), Clear, Exit and a
//     language switch.
// Tests and rotalux-screenshots read it through TMainForm::Preview();
// tests/preview/fan_preview_test.cpp makes one of its own.
//
// Nothing tells it of a language switch: the switch stops it before the
// table's mode changes, and each draw makes a painter for the table's mode
// when the one it has is for another. Editing a line does not stop it: a
// line's image and item indexes are read when the line is loaded (at Start
// and at each change of line), and the table is never written.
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
  // The device pixels per point of the screen the disc is shown on: from
  // then on the disc is painted with kDiscSize x `ratio` pixels a side, every
  // radius scaled alike, and carries the ratio, so that it shows 1:1 in the
  // screen's pixels. Shows the disc again when the ratio changed.
  void SetPixelRatio(qreal ratio);

  bool IsRunning() const { return displayTimer_.isActive(); }
  const PreviewEngine& Engine() const { return engine_; }

 private:
  void DisplayTimerTimer();
  void DrawPreview();

  const MessageTable& table_;
  PreviewEngine engine_;
  ShowDisc showDisc_;
  QImage disc_;
  qreal ratio_ = 1;
  // For the table's mode and the ratio; made again at the first draw after
  // either changes.
  std::optional<DiscPainter> painter_;
  QTimer displayTimer_;
};

}  // namespace rotalux
