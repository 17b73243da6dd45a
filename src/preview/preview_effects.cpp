#include "preview/preview_effects.h"

namespace rotalux {

namespace {

// Openings and closings "up to down" and "down to up" step their mask once
// every 10 ticks, 12 steps for the 12 LEDs of a Chinese line, and end one
// tick after the last step.
constexpr int kMaskStepTicks = 10;
constexpr int kMaskLastTick = 12 * kMaskStepTicks;
constexpr std::uint16_t kTwelveLeds = 0xFFF;
constexpr std::uint16_t kOuterLed = 0x800;

// The mask after `steps` steps: outer LEDs first for "up to down", inner
// LEDs first for "down to up".
std::uint16_t WipeMask(WipeEffect effect, int steps) {
  std::uint16_t mask = 0;
  for (int i = 0; i < steps; ++i) {
    mask = effect == WipeEffect::UpToDown ? static_cast<std::uint16_t>((mask >> 1) | kOuterLed)
                                          : static_cast<std::uint16_t>((mask << 1) | 1);
  }
  return mask;
}

bool IsMaskWipe(WipeEffect effect) {
  return effect == WipeEffect::UpToDown || effect == WipeEffect::DownToUp;
}

bool WipesFromBothSides(WipeEffect effect) {
  return effect == WipeEffect::BothEndsToMiddle || effect == WipeEffect::MiddleToBothEnds;
}

// Calls `touch(x)` for the positions the wipe has reached after `steps` steps.
// Wipes from both ends or from the middle reach two positions per step and
// cover the disc after kHalfWidth steps.
template <typename Touch>
void ForEachWipedPosition(WipeEffect effect, int steps, Touch touch) {
  switch (effect) {
    case WipeEffect::RightToLeft:
      for (int i = 0; i < steps; ++i) touch(i);
      break;
    case WipeEffect::BothEndsToMiddle:
      for (int i = 0; i < steps; ++i) {
        touch(kColumns - 1 - i);
        touch(i);
      }
      break;
    case WipeEffect::MiddleToBothEnds:
      for (int i = 0; i < steps; ++i) {
        touch(kHalfWidth + i);
        touch(kHalfWidth - 1 - i);
      }
      break;
    default:
      for (int i = 0; i < steps; ++i) touch(kColumns - 1 - i);
      break;
  }
}

// Left to right reaches one position more than the step count: at step t it
// covers positions 155 .. 155 - t.
int WipedSteps(WipeEffect effect, int step) {
  return effect == WipeEffect::LeftToRight ? step + 1 : step;
}

}  // namespace

WipeEffect WipeFromIndex(int index) {
  if (index < 1 || index > static_cast<int>(WipeEffect::DownToUp)) return WipeEffect::LeftToRight;
  return static_cast<WipeEffect>(index);
}

TurnEffect TurnFromIndex(int index) {
  if (index < 1 || index > static_cast<int>(TurnEffect::Counterclockwise)) return TurnEffect::None;
  return static_cast<TurnEffect>(index);
}

int OpeningStep(WipeEffect effect, int t, const PreviewFrame& source, PreviewFrame& display) {
  const int lastTick = kTurnStartTick - 1;
  if (IsMaskWipe(effect)) {
    if (t % kMaskStepTicks == 0) {
      const std::uint16_t mask = WipeMask(effect, t / kMaskStepTicks);
      for (int x = 0; x < kColumns; ++x) display[x] = source[x] & mask;
    }
    return t > kMaskLastTick ? lastTick : t;
  }
  // The whole revealed range is copied again every tick.
  ForEachWipedPosition(effect, WipedSteps(effect, t), [&](int x) { display[x] = source[x]; });
  return WipesFromBothSides(effect) && t >= kHalfWidth ? lastTick : t;
}

int TurnStep(TurnEffect effect, int t, const PreviewFrame& source, PreviewFrame& display) {
  const int shift = t - kTurnStartTick;
  switch (effect) {
    case TurnEffect::Clockwise:
      for (int x = 0; x < kColumns; ++x) display[x] = source[(x + shift) % kColumns];
      return t;
    case TurnEffect::Counterclockwise:
      for (int x = 0; x < kColumns; ++x) display[x] = source[(x - shift + kColumns) % kColumns];
      return t;
    case TurnEffect::None:
      break;
  }
  // Without a turn the phase takes this one tick and leaves the picture as the opening left it.
  return kCloseStartTick - 1;
}

int ClosingStep(WipeEffect effect, int t, const PreviewFrame& source, PreviewFrame& display) {
  const int lastTick = kLineChangeTick - 1;
  const int c = t - kCloseStartTick;
  if (IsMaskWipe(effect)) {
    // Recomputed from the source: the first step shows the unturned line again.
    if (c % kMaskStepTicks == 0) {
      const std::uint16_t keep = kTwelveLeds ^ WipeMask(effect, c / kMaskStepTicks);
      for (int x = 0; x < kColumns; ++x) display[x] = source[x] & keep;
    }
    return c > kMaskLastTick ? lastTick : t;
  }
  ForEachWipedPosition(effect, WipedSteps(effect, c), [&](int x) { display[x] = 0; });
  // Closings from both ends and from the middle have darkened the whole disc
  // after kHalfWidth steps; like the matching openings they end there, so the
  // next line follows at once instead of after 77 ticks of a dark disc.
  return WipesFromBothSides(effect) && c >= kHalfWidth ? lastTick : t;
}

}  // namespace rotalux
