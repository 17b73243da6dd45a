#include "preview/preview_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "preview/preview_effects.h"

namespace rotalux {
namespace {

// A row whose lists keep any index they are given, so that the preview meets
// indexes outside the items too.
class AnyIndexRow : public PlainRow {
 public:
  int ItemIndex(EffectList list) const override { return index_[static_cast<int>(list)]; }
  void SetItemIndex(EffectList list, int index) override { index_[static_cast<int>(list)] = index; }

 private:
  int index_[3] = {0, 0, 0};
};

class PreviewEngineTest : public ::testing::Test {
 protected:
  static std::array<TableRow*, kRowControls> Pointers(std::array<AnyIndexRow, kRowControls>& rows) {
    std::array<TableRow*, kRowControls> pointers;
    for (int i = 0; i < kRowControls; ++i) pointers[i] = &rows[i];
    return pointers;
  }

  void SetEffects(int line, int open, int close, int turn) {
    table.Row(line).SetItemIndex(EffectList::Open, open);
    table.Row(line).SetItemIndex(EffectList::Close, close);
    table.Row(line).SetItemIndex(EffectList::Turn, turn);
  }

  // Every column lit and different from the others: column c holds c + 1,
  // so position x of the source holds 156 - x.
  void FillLine(int line) {
    for (int c = 0; c < kColumns; ++c)
      table.ColumnImages[line][c] = static_cast<std::uint16_t>(c + 1);
  }

  bool DiscIsDark() const {
    return std::all_of(engine.DisplayFrame.begin(), engine.DisplayFrame.end(),
                       [](std::uint16_t w) { return w == 0; });
  }

  // Ticks until the next line change, which is counted.
  int TicksToLineChange() {
    int ticks = 0;
    do {
      engine.Tick();
      ++ticks;
    } while (engine.PreviewTick != 0);
    return ticks;
  }

  // Start from a dark disc, as after a stop.
  void Restart(int line) {
    engine.Stop();
    engine.Start(line);
  }

  void TickTo(int tick) {
    while (engine.PreviewTick < tick) engine.Tick();
  }

  std::array<AnyIndexRow, kRowControls> rows;
  MessageTable table{Pointers(rows)};
  PreviewEngine engine{table};
};

int OpeningTicks(int open) {
  switch (open) {
    case 2:
    case 3:
      return 78;
    case 4:
    case 5:
      return 121;
    default:
      return 155;
  }
}

int TurnTicks(int turn) {
  return turn == 1 || turn == 2 ? 156 : 1;
}

int ClosingTicks(int close) {
  switch (close) {
    case 2:
    case 3:
      return 79;
    case 4:
    case 5:
      return 122;
    default:
      return 156;
  }
}

TEST_F(PreviewEngineTest, CycleLengthIsOpeningTurnClosingAndOneTickForTheLineChange) {
  FillLine(0);
  for (int open = -1; open <= 7; ++open) {
    for (int close = -1; close <= 7; ++close) {
      for (int turn = -1; turn <= 3; ++turn) {
        SetEffects(0, open, close, turn);
        Restart(0);
        EXPECT_EQ(TicksToLineChange(),
                  OpeningTicks(open) + TurnTicks(turn) + ClosingTicks(close) + 1)
            << open << "/" << close << "/" << turn;
      }
    }
  }
  SetEffects(0, 0, 0, 0);
  Restart(0);
  EXPECT_EQ(TicksToLineChange(), 313);
  SetEffects(0, 2, 4, 1);
  Restart(0);
  EXPECT_EQ(TicksToLineChange(), 357);
}

// Whether position x has been reached at step `step` of a wipe, for the
// wipes that go position by position.
bool Reached(int effect, int step, int x) {
  switch (effect) {
    case 1:
      return x < step;
    case 2:
      return x < step || x > 155 - step;
    case 3:
      return x >= 78 - step && x < 78 + step;
    default:
      return x >= 155 - step;
  }
}

TEST_F(PreviewEngineTest, OpeningsRevealTheirPositionsTickByTick) {
  FillLine(0);
  for (int open : {-1, 0, 1, 2, 3, 6}) {
    SetEffects(0, open, 0, 0);
    Restart(0);
    for (int t = 1; t <= OpeningTicks(open); ++t) {
      engine.Tick();
      for (int x = 0; x < kColumns; ++x) {
        const std::uint16_t expected = Reached(open, t, x) ? engine.SourceFrame[x] : 0;
        ASSERT_EQ(engine.DisplayFrame[x], expected) << "open " << open << " t " << t << " x " << x;
      }
    }
    EXPECT_EQ(engine.PreviewTick, kTurnStartTick - 1) << open;
  }
}

TEST_F(PreviewEngineTest, Opening1WithoutTurnNeverLightsPosition155) {
  FillLine(0);
  for (int close : {0, 1, 2, 3}) {
    SetEffects(0, 1, close, 0);
    Restart(0);
    do {
      engine.Tick();
      ASSERT_EQ(engine.DisplayFrame[155], 0) << "close " << close << " t " << engine.PreviewTick;
    } while (engine.PreviewTick != 0);
  }
}

TEST_F(PreviewEngineTest, MaskOpeningsChangeEvery10TicksIn12StepsAndEndAt121) {
  table.ColumnImages[0].fill(0xFFFF);
  struct Case {
    int open;
    std::function<std::uint16_t(int)> lit;  // the LEDs shown after n steps
  };
  const Case cases[] = {
      {4, [](int n) { return static_cast<std::uint16_t>(0xFFF & ~(0xFFF >> n)); }},
      {5, [](int n) { return static_cast<std::uint16_t>((1 << n) - 1); }},
  };
  for (const Case& c : cases) {
    SetEffects(0, c.open, 0, 0);
    Restart(0);
    for (int t = 1; t <= 121; ++t) {
      engine.Tick();
      const std::uint16_t expected = c.lit(t / 10);
      ASSERT_TRUE(std::all_of(engine.DisplayFrame.begin(), engine.DisplayFrame.end(),
                              [&](std::uint16_t w) { return w == expected; }))
          << "open " << c.open << " t " << t;
    }
    EXPECT_EQ(c.lit(12), 0xFFF);
    EXPECT_EQ(engine.PreviewTick, kTurnStartTick - 1);
  }
}

TEST_F(PreviewEngineTest, TurnsRedrawTheWholeLineOnePositionFurtherEachTick) {
  FillLine(0);
  for (int turn : {1, 2}) {
    SetEffects(0, 1, 0, turn);
    Restart(0);
    TickTo(kTurnStartTick - 1);
    ASSERT_EQ(engine.DisplayFrame[155], 0);
    for (int c = 0; c < kColumns; ++c) {
      engine.Tick();
      PreviewFrame expected = engine.SourceFrame;
      if (turn == 1) {
        std::rotate(expected.begin(), expected.begin() + c, expected.end());
      } else {
        std::rotate(expected.rbegin(), expected.rbegin() + c, expected.rend());
      }
      ASSERT_EQ(engine.DisplayFrame, expected) << "turn " << turn << " c " << c;
    }
    EXPECT_EQ(engine.PreviewTick, kCloseStartTick - 1);
  }
}

TEST_F(PreviewEngineTest, WithoutTurnThePictureOfTheOpeningStaysForOneTick) {
  FillLine(0);
  for (int turn : {-1, 0, 3}) {
    SetEffects(0, 1, 0, turn);
    Restart(0);
    TickTo(kTurnStartTick - 1);
    const PreviewFrame opened = engine.DisplayFrame;
    engine.Tick();
    EXPECT_EQ(engine.DisplayFrame, opened) << turn;
    EXPECT_EQ(engine.PreviewTick, kCloseStartTick - 1) << turn;
  }
}

TEST_F(PreviewEngineTest, ClosingsDarkenTheirPositionsTickByTick) {
  FillLine(0);
  for (int close : {-1, 0, 1, 2, 3, 7}) {
    SetEffects(0, 0, close, 0);
    Restart(0);
    TickTo(kCloseStartTick - 1);
    for (int c = 0; c < ClosingTicks(close); ++c) {
      engine.Tick();
      for (int x = 0; x < kColumns; ++x) {
        const std::uint16_t expected = Reached(close, c, x) ? 0 : engine.SourceFrame[x];
        ASSERT_EQ(engine.DisplayFrame[x], expected)
            << "close " << close << " c " << c << " x " << x;
      }
    }
    EXPECT_EQ(engine.PreviewTick, kLineChangeTick - 1) << close;
  }
}

TEST_F(PreviewEngineTest, MaskClosingsShowTheUnturnedLineThenDarkenEvery10Ticks) {
  for (int c = 0; c < kColumns; ++c)
    table.ColumnImages[0][c] = static_cast<std::uint16_t>(0xF000 | (c + 1));
  struct Case {
    int close;
    std::function<std::uint16_t(int)> kept;  // the LEDs still lit after n steps
  };
  const Case cases[] = {
      {4, [](int n) { return static_cast<std::uint16_t>(0xFFF >> n); }},
      {5, [](int n) { return static_cast<std::uint16_t>(0xFFF & (0xFFF << n)); }},
  };
  for (const Case& k : cases) {
    SetEffects(0, 0, k.close, 1);
    Restart(0);
    TickTo(kCloseStartTick - 1);
    for (int c = 0; c <= 121; ++c) {
      engine.Tick();
      for (int x = 0; x < kColumns; ++x) {
        ASSERT_EQ(engine.DisplayFrame[x], engine.SourceFrame[x] & k.kept(c / 10))
            << "close " << k.close << " c " << c << " x " << x;
      }
    }
    EXPECT_TRUE(DiscIsDark());
    EXPECT_EQ(engine.PreviewTick, kLineChangeTick - 1);
  }
}

TEST_F(PreviewEngineTest, LinesCycleThroughTheUsedCountBlankLinesIncluded) {
  FillLine(0);
  FillLine(2);
  SetEffects(0, 0, 0, 0);
  std::vector<int> shown;
  Restart(0);
  for (int change = 0; change < 4; ++change) {
    const int line = engine.PreviewLine;
    bool lit = false;
    do {
      engine.Tick();
      lit = lit || !DiscIsDark();
    } while (engine.PreviewTick != 0);
    EXPECT_EQ(lit, line == 0) << "line " << line;
    EXPECT_TRUE(DiscIsDark());
    EXPECT_EQ(engine.UsedLineCount, 2);
    shown.push_back(engine.PreviewLine);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(PreviewEngineTest, EmptyTableCyclesLine0WithADarkDisc) {
  SetEffects(0, 3, 3, 2);
  engine.Start(5);
  EXPECT_EQ(engine.PreviewLine, 0);
  for (int tick = 0; tick < 2 * 313; ++tick) {
    engine.Tick();
    ASSERT_TRUE(DiscIsDark());
    ASSERT_EQ(engine.PreviewLine, 0);
  }
  EXPECT_EQ(engine.UsedLineCount, 0);
}

TEST_F(PreviewEngineTest, StartFallsBackToLine0WhenTheCurrentLineIsNotBelowTheUsedCount) {
  struct Case {
    std::set<int> filled;
    int currentLine;
    int startLine;
  };
  const Case cases[] = {
      {{0, 1}, 1, 1}, {{0, 1}, 4, 0},     {{0, 2}, 2, 0},
      {{0, 2}, 1, 1}, {{0, 1, 2}, -1, 0}, {{}, 0, 0},
  };
  for (const Case& c : cases) {
    for (int line = 0; line < kUsableLines; ++line) {
      table.ColumnImages[line].fill(0);
      SetEffects(line, line, 5 - line % 6, line % 3);
    }
    for (int line : c.filled) {
      FillLine(line);
      table.ColumnImages[line][0] = static_cast<std::uint16_t>(0x100 * (line + 1));
    }
    engine.Start(c.currentLine);
    EXPECT_EQ(engine.PreviewLine, c.startLine) << c.currentLine;
    EXPECT_EQ(engine.PreviewTick, 0);
    EXPECT_EQ(engine.PreviewOpen, c.startLine);
    EXPECT_EQ(engine.PreviewClose, 5 - c.startLine);
    EXPECT_EQ(engine.PreviewTurn, c.startLine % 3);
    for (int x = 0; x < kColumns; ++x) {
      ASSERT_EQ(engine.SourceFrame[x], table.ColumnImages[c.startLine][155 - x]) << x;
    }
  }
}

TEST_F(PreviewEngineTest, EffectChangedWhileItsLineRunsAppliesFromTheNextLoad) {
  FillLine(0);
  SetEffects(0, 0, 0, 0);
  Restart(0);
  TickTo(10);
  SetEffects(0, 2, 4, 1);
  EXPECT_EQ(TicksToLineChange() + 10, 313);
  EXPECT_EQ(engine.PreviewOpen, 2);
  EXPECT_EQ(engine.PreviewClose, 4);
  EXPECT_EQ(engine.PreviewTurn, 1);
  EXPECT_EQ(TicksToLineChange(), 357);
}

TEST_F(PreviewEngineTest, StartKeepsTheDiscAndStopDarkensItKeepingTheLoadedLine) {
  FillLine(0);
  FillLine(1);
  engine.Start(1);
  TickTo(200);
  const PreviewFrame running = engine.DisplayFrame;
  const PreviewFrame source = engine.SourceFrame;

  engine.Start(1);
  EXPECT_EQ(engine.DisplayFrame, running);
  EXPECT_EQ(engine.PreviewTick, 0);

  TickTo(200);
  engine.Stop();
  EXPECT_TRUE(DiscIsDark());
  EXPECT_EQ(engine.SourceFrame, source);
  EXPECT_EQ(engine.PreviewLine, 1);

  engine.Start(1);
  engine.Tick();
  const auto lit = std::count_if(engine.DisplayFrame.begin(), engine.DisplayFrame.end(),
                                 [](std::uint16_t w) { return w != 0; });
  EXPECT_EQ(lit, 2);
}

}  // namespace
}  // namespace rotalux
