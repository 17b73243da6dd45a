#pragma once

#include "preview/preview_frame.h"
#include "table/message_table.h"

namespace rotalux {

// The fan preview without widgets: shows the used lines of the table one
// after another, each opened, turned and closed by the effect choices of its
// row, one step per tick. It only reads the table: the images, the rows'
// item indexes and the count of used lines.
class PreviewEngine {
 public:
  explicit PreviewEngine(const MessageTable& table) : table_(table) {}

  // BtnStartClick: loads `currentLine`, or line 0 when that line is not below
  // the count of used lines, and begins its cycle. DisplayFrame is kept, so
  // the opening draws over whatever it holds; starting again while running
  // restarts the cycle.
  void Start(int currentLine);

  // The frame side of BtnStopClick: a dark disc. The loaded line and its
  // effects stay; the next start loads them again.
  void Stop() { DisplayFrame.fill(0); }

  // One DisplayTimerTimer tick, without the drawing.
  void Tick();

  // The loaded line in reverse column order: position x holds column 155 - x.
  PreviewFrame SourceFrame{};
  // What the disc shows now.
  PreviewFrame DisplayFrame{};
  int PreviewTick = 0;
  int PreviewLine = 0;
  // The item indexes of the loaded line's lists, taken when it was loaded.
  int PreviewOpen = 0;
  int PreviewClose = 0;
  int PreviewTurn = 0;
  // The last count of used lines the preview obtained.
  int UsedLineCount = 0;

 private:
  void LoadLine(int line);
  void ChangeLine();

  const MessageTable& table_;
};

}  // namespace rotalux
