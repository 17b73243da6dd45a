#pragma once

#include <optional>
#include <vector>

#include "editor/grid_cursor.h"
#include "editor/polar_grid.h"
#include "prompts/prompts.h"
#include "table/message_table.h"

namespace rotalux {

// The picture editor without widgets: the grid of one line of the table,
// drawn by presses and drags, turned by the angle buttons, stored back by
// OK or Cancel, with one undo step per stroke and per rotation.
class GridEditor {
 public:
  // The four angle buttons shift the stored picture by this many positions
  // per step (30 positions are 69.2 degrees, not a quarter turn).
  static constexpr int kPositionsPerAngleStep = 30;
  static constexpr int kAngleSteps = 4;

  explicit GridEditor(MessageTable& table) : table_(table) {}

  // BtnEditorClick before the dialog shows: EditedLine = `line`; a blank line
  // whose edit holds text gets that text's rendering first; the grid is
  // loaded from the line, the history starts empty and the cell cursor at
  // its start. The angle chosen last stays chosen and is not applied.
  void Open(int line);

  const PolarGrid& Grid() const { return grid_; }
  LanguageMode Mode() const { return table_.Mode; }
  // The angle button chosen last, 0..3.
  int AngleStep() const { return angleStep_; }
  bool Drawing() const { return drawing_; }

  // MainImageMouseDown, any button: a stroke begins and the cell at the
  // point is toggled; an erase also clears the mode's high bits of the word.
  void Press(int x, int y);
  // MainImageMouseMove: while a stroke goes on, lights the cell at the
  // point (a drag never erases).
  void Drag(int x, int y);
  // MainImageMouseUp: the stroke, if it changed anything, is one undo step.
  void Release();

  // The cell the keyboard draws on.
  GridCell Cursor() const { return cursor_; }
  void MoveCursor(CursorStep step);
  // Space on the grid: toggles the cell as a press on it and its release do,
  // the erase of the high bits included, as one undo step.
  void ToggleCell(const GridCell& cell);

  // AngleRB1Click: the stored picture shifted by `step` angle steps towards
  // higher positions replaces the grid; a drawing not stored is replaced
  // too, and one Undo brings it back.
  void Rotate(int step);

  // Writes the grid into the line, all 16 bits of every word, and marks the
  // table modified when that changes the line. True when the grid is not blank.
  bool StoreGrid();
  // Whether the grid differs from the line's image.
  bool GridChanged() const;

  // OkBtnClick before the dialog closes: stores the grid; a picture that is
  // not blank enables the row after the edited line and counts the edited
  // line's row among the rows in use.
  void Accept();
  // CancelBtnClick, the close box and Esc: a changed grid asks "Data has
  // been changed, the need to save?"; OK stores it, Cancel drops it. True
  // when the dialog is to close; a dismissed question keeps it open with the
  // grid and its history as they were.
  [[nodiscard]] bool Cancel(Prompts& prompts);

  // A picture made outside the grid (an imported file, a text in a font)
  // replaces the grid while the user adjusts it; keeping it makes it one
  // undo step, dropping it brings back the grid as it was.
  void ShowCandidate(const ColumnImage& line);
  void KeepCandidate();
  void DropCandidate();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Undo();
  void Redo();

 private:
  struct Snapshot {
    PolarGrid grid;
    int angleStep;

    bool operator==(const Snapshot&) const = default;
  };

  Snapshot Current() const { return {grid_, angleStep_}; }
  // Goes to the last snapshot of `from`, keeping the present one on `to`.
  void StepBack(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
  // Records `before` as one undo step when the editor has moved on from it.
  void Commit(const Snapshot& before);
  void Toggle(const GridCell& cell);
  PolarGrid StoredPicture() const;

  MessageTable& table_;
  PolarGrid grid_{};
  int angleStep_ = 0;
  bool drawing_ = false;
  GridCell cursor_ = StartingCursor(LanguageMode::English);
  Snapshot strokeStart_{};
  std::optional<Snapshot> beforeCandidate_;
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
};

}  // namespace rotalux
