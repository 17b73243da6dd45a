#include "preview/preview_engine.h"

#include "preview/preview_effects.h"

namespace rotalux {

void PreviewEngine::Start(int currentLine) {
  UsedLineCount = table_.CountUsedLines();
  // A negative line cannot come from the table; it falls back like a line past the count.
  const int startLine = currentLine >= 0 && currentLine < UsedLineCount ? currentLine : 0;
  LoadLine(startLine);
  PreviewTick = 0;
  PreviewLine = startLine;
}

void PreviewEngine::Tick() {
  const int t = ++PreviewTick;
  if (t < kTurnStartTick) {
    PreviewTick = OpeningStep(WipeFromIndex(PreviewOpen), t, SourceFrame, DisplayFrame);
  } else if (t < kCloseStartTick) {
    PreviewTick = TurnStep(TurnFromIndex(PreviewTurn), t, SourceFrame, DisplayFrame);
  } else if (t < kLineChangeTick) {
    PreviewTick = ClosingStep(WipeFromIndex(PreviewClose), t, SourceFrame, DisplayFrame);
  } else {
    ChangeLine();
  }
}

void PreviewEngine::LoadLine(int line) {
  const ColumnImage& image = table_.ColumnImages[line];
  for (int x = 0; x < kColumns; ++x) SourceFrame[x] = image[kColumns - 1 - x];
  const TableRow& row = table_.Row(line);
  PreviewOpen = row.ItemIndex(EffectList::Open);
  PreviewClose = row.ItemIndex(EffectList::Close);
  PreviewTurn = row.ItemIndex(EffectList::Turn);
}

// The lines run in row order from line 0 to the count of used lines and back,
// blank lines among them included: the count is taken afresh at every change.
void PreviewEngine::ChangeLine() {
  ++PreviewLine;
  UsedLineCount = table_.CountUsedLines();
  if (UsedLineCount <= PreviewLine) PreviewLine = 0;
  LoadLine(PreviewLine);
  DisplayFrame.fill(0);
  PreviewTick = 0;
}

}  // namespace rotalux
