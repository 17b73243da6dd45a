#pragma once

#include <cstdint>

#include "preview/preview_frame.h"

namespace rotalux {

// How a line is wiped onto the disc (opening) or off it (closing); the item
// order of the open and close lists.
enum class WipeEffect {
  LeftToRight,
  RightToLeft,
  BothEndsToMiddle,
  MiddleToBothEnds,
  UpToDown,
  DownToUp,
};

// The item order of the turn lists.
enum class TurnEffect { None, Clockwise, Counterclockwise };

// A list index outside the items (-1 when nothing is selected) means the first item.
WipeEffect WipeFromIndex(int index);
TurnEffect TurnFromIndex(int index);

// The ticks at which the phases of one line's cycle begin: the opening runs
// from tick 1, then the turn, the closing, and the line change.
inline constexpr int kTurnStartTick = kColumns;
inline constexpr int kCloseStartTick = 2 * kColumns;
inline constexpr int kLineChangeTick = 3 * kColumns;

// One tick of each phase at tick t of the cycle. Each returns the tick
// counter to go on from: t itself, or the last tick of the phase when the
// effect ends the phase early.
int OpeningStep(WipeEffect effect, int t, const PreviewFrame& source, PreviewFrame& display);
int TurnStep(TurnEffect effect, int t, const PreviewFrame& source, PreviewFrame& display);
int ClosingStep(WipeEffect effect, int t, const PreviewFrame& source, PreviewFrame& display);

}  // namespace rotalux
