/*
 * Drives a GridEditor with presses, drags, toggles, rotations and prompts, and checks the grid it
 * shows, its undo history and the message table behind it. Open loads a line's picture into the
 * grid; edits then stay in the grid until Accept, StoreGrid or an OK to Cancel's question writes
 * them to the table. Each test therefore opens a line before it edits, and a picture set up by
 * hand goes into the table before Open. Grid positions run opposite to the stored columns, so
 * ColumnOf stands between the two.
 */
#include "editor/grid_editor.h"

#include <gtest/gtest.h>

#include "editor/editor_texts.h"
#include "render/line_renderer.h"
#include "support/cell_points.h"
#include "support/scripted_prompts.h"

namespace rotalux {
namespace {

// Position x of the grid shows column 155 - x.
constexpr int ColumnOf(int position) {
  // The mapping is its own inverse: position 10 is column 145, and column 145 is position 10. The
  // tests use it in both directions.
  return kColumns - 1 - position;
}

class GridEditorTest : public ::testing::Test {
 protected:
  explicit GridEditorTest(LanguageMode mode = LanguageMode::English) : table(mode) {}

  void PressCell(GridCell cell) {
    // The point depends on the table's mode, because the same position and bit lie elsewhere in
    // the other mode's rings.
    const GridPoint point = testing::InsideCell(table.Mode, cell);
    editor.Press(point.x, point.y);
  }
  void DragCell(GridCell cell) {
    const GridPoint point = testing::InsideCell(table.Mode, cell);
    editor.Drag(point.x, point.y);
  }
  void ClickCell(GridCell cell) {
    PressCell(cell);
    editor.Release();
  }
  // A line whose picture has the one word `word` at grid position `position`.
  void StoreWord(int line, int position, std::uint16_t word) {
    // Clears the whole line first, so a second call for the same line drops the word stored by the
    // first.
    table.ColumnImages[line].fill(0);
    table.ColumnImages[line][ColumnOf(position)] = word;
  }

  // Declared before the editor, which is constructed from it: members are initialised in the order
  // of their declaration.
  PlainMessageTable table;
  GridEditor editor{table};
  ScriptedPrompts prompts;
};

class ChineseGridEditorTest : public GridEditorTest {
 protected:
  ChineseGridEditorTest() : GridEditorTest(LanguageMode::Chinese) {}
};

TEST_F(GridEditorTest, OpenOnABlankLineWithTextStartsFromTheTextsRendering) {
  table.Row(2).SetText(u"Hi");
  // The rendering goes into the table's picture as well as the grid. It still counts as no change,
  // since the user has drawn nothing.
  editor.Open(2);
  ColumnImage rendered;
  RenderEnglishLine(u"Hi", rendered);
  EXPECT_EQ(table.EditedLine, 2);
  EXPECT_EQ(table.ColumnImages[2], rendered);
  for (int x = 0; x < kColumns; ++x) EXPECT_EQ(editor.Grid()[x], rendered[ColumnOf(x)]) << x;
  EXPECT_FALSE(editor.GridChanged());
  EXPECT_FALSE(table.Modified);
}

TEST_F(GridEditorTest, OpenKeepsADrawnPictureAndLoadsAllSixteenBits) {
  table.Row(1).SetText(u"Hi");
  StoreWord(1, 10, 0xF0F1);
  editor.Open(1);
  EXPECT_EQ(editor.Grid()[10], 0xF0F1);
  EXPECT_EQ(table.ColumnImages[1][ColumnOf(10)], 0xF0F1);
  // Stored back as it came, bits the grid does not show included.
  EXPECT_TRUE(editor.StoreGrid());
  EXPECT_EQ(table.ColumnImages[1][ColumnOf(10)], 0xF0F1);
  EXPECT_FALSE(table.Modified);
}

// A toggle of one cell: the word before and after.
struct ToggleCase {
  LanguageMode mode;
  GridCell cell;
  std::uint16_t before;
  std::uint16_t after;
};
// Lighting a cell only adds its bit: 0x0001 with bit 11 becomes 0x0801. Erasing clears the cell's
// bit and the mode's high bits together: 0xFF89 without bit 3 is 0xFF81, and without bits 8-15 it
// is 0x0081.
const ToggleCase kToggleCases[] = {
    {LanguageMode::English, {20, 3}, 0x0000, 0x0008},
    // English erase: bit 7 stays, bits 8-15 go.
    {LanguageMode::English, {20, 3}, 0xFF89, 0x0081},
    {LanguageMode::Chinese, {90, 11}, 0x0001, 0x0801},
    // Chinese erase: bits 12-15 go, the rest of the word stays.
    {LanguageMode::Chinese, {90, 11}, 0xFFFF, 0x07FF},
};

TEST_F(GridEditorTest, PressTogglesAndErasingClearsTheModesHighBits) {
  for (const ToggleCase& c : kToggleCases) {
    // Each case needs a table and editor of its own, since the fixture's table keeps one mode for
    // the whole test.
    PlainMessageTable modeTable(c.mode);
    GridEditor modeEditor(modeTable);
    modeTable.ColumnImages[0][ColumnOf(c.cell.position)] = c.before;
    modeEditor.Open(0);
    const GridPoint point = testing::InsideCell(c.mode, c.cell);
    modeEditor.Press(point.x, point.y);
    EXPECT_EQ(modeEditor.Grid()[c.cell.position], c.after) << std::hex << c.before;
  }
}

// Space on the grid: the same change as a press and its release, as one undo step.
TEST_F(GridEditorTest, ToggleCellChangesTheWordAsAClickDoesAsOneUndoStep) {
  for (const ToggleCase& c : kToggleCases) {
    PlainMessageTable modeTable(c.mode);
    modeTable.ColumnImages[0][ColumnOf(c.cell.position)] = c.before;
    GridEditor clicked(modeTable);
    clicked.Open(0);
    const GridPoint point = testing::InsideCell(c.mode, c.cell);
    clicked.Press(point.x, point.y);
    clicked.Release();
    // Both editors can open the same line of one table: the click is never stored, so this one
    // also starts from the word before.
    GridEditor toggled(modeTable);
    toggled.Open(0);
    toggled.ToggleCell(c.cell);
    EXPECT_EQ(toggled.Grid()[c.cell.position], c.after) << std::hex << c.before;
    EXPECT_EQ(toggled.Grid(), clicked.Grid());
    EXPECT_FALSE(toggled.Drawing());
    // A single undo must lead back to the opened picture and leave the history empty, which shows
    // that the toggle recorded exactly one step.
    toggled.Undo();
    EXPECT_FALSE(toggled.GridChanged());
    EXPECT_FALSE(toggled.CanUndo());
  }
}

TEST_F(GridEditorTest, ToggleDuringAStrokeEndsTheStrokeFirst) {
  editor.Open(0);
  PressCell({1, 1});
  editor.ToggleCell({2, 1});
  EXPECT_FALSE(editor.Drawing());
  // The toggle has ended the stroke, so this drag has none to continue and must leave position 3
  // dark.
  DragCell({3, 1});
  EXPECT_EQ(editor.Grid()[3], 0);
  editor.Undo();
  EXPECT_EQ(editor.Grid()[1], 0x02) << "the stroke and the toggle are two steps";
  EXPECT_EQ(editor.Grid()[2], 0);
}

// Moving the cursor changes no cell, and each opening puts it back at the starting cell of the
// table's mode.
TEST_F(GridEditorTest, CursorMovesByStepsAndStartsAgainOnOpening) {
  editor.Open(0);
  EXPECT_EQ(editor.Cursor(), StartingCursor(LanguageMode::English));
  editor.MoveCursor(CursorStep::Right);
  editor.MoveCursor(CursorStep::Down);
  EXPECT_EQ(editor.Cursor(), (GridCell{77, 5}));
  EXPECT_FALSE(editor.GridChanged());
  editor.Open(0);
  EXPECT_EQ(editor.Cursor(), StartingCursor(LanguageMode::English));

  PlainMessageTable chineseTable(LanguageMode::Chinese);
  GridEditor chinese(chineseTable);
  chinese.Open(0);
  EXPECT_EQ(chinese.Cursor(), StartingCursor(LanguageMode::Chinese));
}

// A press toggles but a drag only lights. The press turns 0x0004 into 0, and a drag within that
// same cell sets bit 2 again.
TEST_F(GridEditorTest, PressOnALitCellThenTheSlightestDragLightsItAgain) {
  StoreWord(0, 5, 0x0004);
  editor.Open(0);
  PressCell({5, 2});
  EXPECT_EQ(editor.Grid()[5], 0);
  DragCell({5, 2});
  EXPECT_EQ(editor.Grid()[5], 0x0004);
  // A drag over lit cells never erases.
  DragCell({5, 2});
  EXPECT_EQ(editor.Grid()[5], 0x0004);
}

TEST_F(GridEditorTest, DragPaintsOnlyDuringAStroke) {
  editor.Open(0);
  DragCell({1, 1});
  EXPECT_FALSE(editor.Drawing());
  EXPECT_FALSE(editor.GridChanged());
  PressCell({1, 1});
  EXPECT_TRUE(editor.Drawing());
  DragCell({2, 1});
  DragCell({3, 6});
  editor.Release();
  EXPECT_FALSE(editor.Drawing());
  DragCell({4, 1});
  EXPECT_EQ(editor.Grid()[1], 0x02);
  EXPECT_EQ(editor.Grid()[2], 0x02);
  EXPECT_EQ(editor.Grid()[3], 0x40);
  EXPECT_EQ(editor.Grid()[4], 0);
}

// The centre, a point at radius 100 and one at radius 238 all miss the English rings. The stroke
// that begins there changes nothing, so its release must not leave an empty undo step.
TEST_F(GridEditorTest, PressesOffTheRingsChangeNothingButStillBeginAStroke) {
  editor.Open(0);
  const GridPoint misses[] = {{kGridCentre, kGridCentre},
                              {kGridCentre + 100, kGridCentre},
                              {kGridCentre, kGridCentre + 238}};
  for (const GridPoint& miss : misses) {
    editor.Press(miss.x, miss.y);
    EXPECT_TRUE(editor.Drawing());
    editor.Release();
    EXPECT_FALSE(editor.GridChanged());
  }
  EXPECT_FALSE(editor.CanUndo());
}

TEST_F(ChineseGridEditorTest, PressJustInsideTheInnermostCircleTogglesTheUndrawnBit0) {
  editor.Open(0);
  // Straight down, radius 125: between the radii 120 and 130.
  editor.Press(kGridCentre, kGridCentre + 125);
  EXPECT_EQ(editor.Grid()[0], 0x0001);
  editor.Release();
  editor.Accept();
  EXPECT_EQ(table.ColumnImages[0][ColumnOf(0)], 0x0001);
}

// Step n shows the stored picture moved by 30 times n positions, so the word at 0 goes to 30, 60
// and 90. Each turn starts from the stored picture, which is why the cell clicked at position 100
// is gone and step 0 counts as unchanged.
TEST_F(GridEditorTest, AnglesShiftTheStoredPictureAbsolutelyAndDiscardTheDrawing) {
  StoreWord(0, 0, 0x0001);
  editor.Open(0);
  ClickCell({100, 6});
  editor.Rotate(1);
  PolarGrid expected{};
  expected[30] = 0x0001;
  EXPECT_EQ(editor.Grid(), expected);
  editor.Rotate(2);
  expected.fill(0);
  // 60 positions from the stored picture, not 30 more from the last turn.
  expected[60] = 0x0001;
  EXPECT_EQ(editor.Grid(), expected);
  editor.Rotate(3);
  expected.fill(0);
  expected[90] = 0x0001;
  EXPECT_EQ(editor.Grid(), expected);
  editor.Rotate(0);
  EXPECT_FALSE(editor.GridChanged());
  EXPECT_EQ(editor.AngleStep(), 0);
}

TEST_F(GridEditorTest, TheShiftWrapsRoundTheDisc) {
  StoreWord(0, 150, 0x0040);
  editor.Open(0);
  editor.Rotate(3);
  // 150 + 90 is 240, which wraps past the 156 positions to 84.
  EXPECT_EQ(editor.Grid()[(150 + 90) % kColumns], 0x0040);
}

// Accepting a picture on line n raises the rows in use to at least n + 1 and never lowers them:
// index 2 turns 1 into 3 but leaves 6 alone. A blank picture changes neither the rows nor the
// modified mark.
TEST_F(GridEditorTest, OkStoresAndEnablesTheNextRowOnlyForAPicture) {
  struct Case {
    const char* what;
    int line;
    bool draw;
    int rowsInUseBefore;
    bool nextRowEnabled;
    int rowsInUse;
  };
  const Case cases[] = {
      {"blank picture", 2, false, 0, false, 0},
      {"picture on line 3", 2, true, 1, true, 3},
      {"picture, rows in use already beyond", 2, true, 6, true, 6},
      {"picture on line 8 enables the hidden ninth row", 7, true, 0, true, 8},
  };
  for (const Case& c : cases) {
    PlainMessageTable caseTable;
    GridEditor caseEditor(caseTable);
    caseTable.RowsInUse = static_cast<std::uint8_t>(c.rowsInUseBefore);
    caseEditor.Open(c.line);
    if (c.draw) {
      const GridPoint point = testing::InsideCell(caseTable.Mode, {40, 0});
      caseEditor.Press(point.x, point.y);
      caseEditor.Release();
    }
    caseEditor.Accept();
    EXPECT_EQ(caseTable.Row(c.line + 1).Enabled(), c.nextRowEnabled) << c.what;
    EXPECT_EQ(caseTable.RowsInUse, c.rowsInUse) << c.what;
    EXPECT_EQ(caseTable.CountUsedLines(), c.draw ? 1 : 0) << c.what;
    EXPECT_EQ(caseTable.Modified, c.draw) << c.what;
  }
}

// A picture stored over the line marks the table modified, so closing asks
// to save it; a picture stored unchanged does not.
TEST_F(GridEditorTest, StoringAChangedPictureMarksTheTableModified) {
  StoreWord(4, 7, 0x0010);
  editor.Open(4);
  editor.Accept();
  EXPECT_FALSE(table.Modified);

  editor.Open(4);
  // This erases the only lit cell, bit 4 of 0x0010. The stored picture is then blank, so no line
  // counts as used, yet the table has changed.
  ClickCell({7, 4});
  editor.Accept();
  EXPECT_TRUE(table.Modified);
  EXPECT_EQ(table.CountUsedLines(), 0);
}

TEST_F(GridEditorTest, CancelAsksOnlyAboutAChangeAndStoresOnOkWithoutEnablingARow) {
  editor.Open(1);
  // True means that the editor may close. Without a change it does so without asking.
  EXPECT_TRUE(editor.Cancel(prompts));
  EXPECT_EQ(prompts.QuestionCount(), 0);

  editor.Open(1);
  ClickCell({12, 3});
  prompts.QueueAnswer(false);
  EXPECT_TRUE(editor.Cancel(prompts));
  // An assertion that ends the test on failure, so the history is not read below unless the
  // question was asked.
  ASSERT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History()[0].text, kDataChangedQuestion);
  EXPECT_EQ(prompts.History()[0].caption, kDataChangedCaption);
  EXPECT_EQ(table.CountUsedLines(), 0);
  EXPECT_FALSE(table.Modified);

  editor.Open(1);
  ClickCell({12, 3});
  prompts.QueueAnswer(true);
  EXPECT_TRUE(editor.Cancel(prompts));
  EXPECT_EQ(table.ColumnImages[1][ColumnOf(12)], 0x0008);
  EXPECT_TRUE(table.Modified);
  // Here Cancel differs from Accept: the picture is stored, but the next row stays disabled and
  // the rows in use stay at 0.
  EXPECT_FALSE(table.Row(2).Enabled());
  EXPECT_EQ(table.RowsInUse, 0);
}

// Esc or the close box on the question: the editor stays as it was, a stroke
// still held down ending as one undo step.
TEST_F(GridEditorTest, ADismissedQuestionKeepsTheDrawingAndItsHistoryAndStoresNothing) {
  editor.Open(3);
  ClickCell({30, 1});
  PressCell({31, 2});
  DragCell({32, 2});
  const PolarGrid drawn = editor.Grid();
  prompts.QueueAnswer(Answer::Dismissed);
  // False keeps the editor open. The stroke over positions 31 and 32 is still held at this point,
  // and Cancel has to end it before asking.
  EXPECT_FALSE(editor.Cancel(prompts));
  EXPECT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(editor.Grid(), drawn);
  EXPECT_FALSE(editor.Drawing());
  EXPECT_TRUE(IsBlank(table.ColumnImages[3]));
  EXPECT_FALSE(table.Modified);

  // Takes back the whole held stroke, while the earlier click at position 30 remains as a step of
  // its own.
  editor.Undo();
  EXPECT_EQ(editor.Grid()[30], 0x0002);
  EXPECT_EQ(editor.Grid()[31], 0);
  editor.Redo();
  EXPECT_EQ(editor.Grid(), drawn);
  prompts.QueueAnswer(true);
  EXPECT_TRUE(editor.Cancel(prompts));
  EXPECT_EQ(table.ColumnImages[3][ColumnOf(32)], 0x0004);
}

TEST_F(GridEditorTest, EachStrokeIsOneUndoStep) {
  editor.Open(0);
  PressCell({1, 0});
  DragCell({2, 0});
  DragCell({3, 0});
  editor.Release();
  ClickCell({50, 5});
  const PolarGrid drawn = editor.Grid();

  editor.Undo();
  EXPECT_EQ(editor.Grid()[50], 0);
  EXPECT_EQ(editor.Grid()[3], 0x0001);
  editor.Undo();
  EXPECT_FALSE(editor.GridChanged());
  EXPECT_FALSE(editor.CanUndo());
  // An undo with an empty history does nothing.
  editor.Undo();
  EXPECT_FALSE(editor.GridChanged());

  editor.Redo();
  editor.Redo();
  EXPECT_EQ(editor.Grid(), drawn);
  EXPECT_FALSE(editor.CanRedo());
}

// A step holds the angle as well as the grid. Undo goes back to the drawing at step 0, and redo
// returns both the word at position 60 and step 2.
TEST_F(GridEditorTest, UndoBringsBackTheDrawingARotationReplacedAndItsAngle) {
  StoreWord(0, 0, 0x0001);
  editor.Open(0);
  ClickCell({70, 2});
  const PolarGrid drawing = editor.Grid();
  editor.Rotate(2);
  editor.Undo();
  EXPECT_EQ(editor.Grid(), drawing);
  EXPECT_EQ(editor.AngleStep(), 0);
  editor.Redo();
  EXPECT_EQ(editor.Grid()[60], 0x0001);
  EXPECT_EQ(editor.AngleStep(), 2);
}

TEST_F(GridEditorTest, ANewStepDropsRedoAndOpeningStartsAnEmptyHistory) {
  editor.Open(0);
  ClickCell({1, 1});
  editor.Undo();
  ASSERT_TRUE(editor.CanRedo());
  ClickCell({2, 1});
  EXPECT_FALSE(editor.CanRedo());
  EXPECT_TRUE(editor.CanUndo());

  editor.Open(0);
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_FALSE(editor.CanRedo());
  // Opening neither resets nor applies the angle chosen last.
  editor.Rotate(1);
  editor.Open(0);
  EXPECT_EQ(editor.AngleStep(), 1);
  EXPECT_FALSE(editor.GridChanged());
}

// The undo first closes the held stroke as a step and then takes that step back, so the pressed
// cell goes dark and a later drag paints nothing.
TEST_F(GridEditorTest, UndoDuringAStrokeEndsItFirst) {
  editor.Open(0);
  PressCell({1, 1});
  editor.Undo();
  EXPECT_FALSE(editor.Drawing());
  EXPECT_FALSE(editor.GridChanged());
  DragCell({2, 1});
  EXPECT_FALSE(editor.GridChanged());
}

TEST_F(GridEditorTest, APictureFromOutsideIsShownUntilKeptAsOneStepOrDropped) {
  editor.Open(0);
  ClickCell({5, 3});
  const PolarGrid drawn = editor.Grid();
  ColumnImage first{};
  // Column 0 is position 155 of the grid and column 1 is position 154, so neither picture touches
  // the cell clicked at position 5.
  first[0] = 0x7F;
  ColumnImage second{};
  second[1] = 0x01;

  // Adjusting the picture replaces what is shown; dropping brings the drawing back.
  editor.ShowCandidate(first);
  EXPECT_EQ(editor.Grid()[ColumnOf(0)], 0x7F);
  EXPECT_EQ(editor.Grid()[5], 0) << "the picture replaces the whole grid";
  editor.ShowCandidate(second);
  // The second picture replaces the first and is not merged with it, so the word from column 0 is
  // gone.
  EXPECT_EQ(editor.Grid()[ColumnOf(0)], 0);
  EXPECT_EQ(editor.Grid()[ColumnOf(1)], 0x01);
  editor.DropCandidate();
  EXPECT_EQ(editor.Grid(), drawn);
  // This undo takes back the click, the only step there is.
  editor.Undo();
  EXPECT_FALSE(editor.CanUndo()) << "a dropped picture leaves no step";

  // However often it changed, a kept picture is one step, and undoing it
  // brings back the grid from before it.
  editor.Redo();
  // The redo has brought the click back, so the drawing is again what lies under the shown
  // pictures.
  editor.ShowCandidate(first);
  editor.ShowCandidate(second);
  editor.KeepCandidate();
  EXPECT_EQ(editor.Grid()[ColumnOf(1)], 0x01);
  EXPECT_TRUE(editor.GridChanged());
  editor.Undo();
  EXPECT_EQ(editor.Grid(), drawn);
  editor.Redo();
  EXPECT_EQ(editor.Grid()[ColumnOf(1)], 0x01);

  // OK stores the kept picture in the line.
  editor.Accept();
  EXPECT_EQ(table.ColumnImages[0], second);
  EXPECT_EQ(table.RowsInUse, 1);
}

}  // namespace
}  // namespace rotalux
