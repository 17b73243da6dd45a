/*
 * Edits one table line as a grid of LEDs, on a copy that reaches the table only through StoreGrid.
 * Strokes, toggles, rotation and candidate pictures change the copy; the state before each goes to
 * Commit, which feeds the undo stack. Accept, Cancel, rotation and undo call Release first, so an
 * unfinished stroke becomes an undo step of its own.
 */
#include "editor/grid_editor.h"

#include <algorithm>

#include "editor/editor_texts.h"
#include "render/line_renderer.h"

namespace rotalux {

namespace {

// Position x of the grid shows column 155 - x of the line.
int ColumnOf(int position) {
  // The mapping is its own inverse, so loading and storing share it: position 0 is column 155,
  // position 155 is column 0.
  return kColumns - 1 - position;
}

}  // namespace

void GridEditor::Open(int line) {
  table_.EditedLine = line;
  ColumnImage& image = table_.ColumnImages[line];
  const std::u16string text = table_.Row(line).Text();
  // The text is rendered into the table's own image, so the grid loaded next equals the stored
  // picture and does not count as changed.
  if (IsBlank(image) && !text.empty()) RenderLine(table_.Mode, text, image);
  grid_ = StoredPicture();
  drawing_ = false;
  cursor_ = StartingCursor(Mode());
  beforeCandidate_.reset();
  undo_.clear();
  redo_.clear();
}

PolarGrid GridEditor::StoredPicture() const {
  const ColumnImage& image = table_.ColumnImages[table_.EditedLine];
  PolarGrid picture{};
  for (int x = 0; x < kColumns; ++x) picture[x] = image[ColumnOf(x)];
  return picture;
}

void GridEditor::Press(int x, int y) {
  // A second press within a stroke keeps the first snapshot, so the stroke is undone as one step.
  if (!drawing_) strokeStart_ = Current();
  drawing_ = true;
  if (const std::optional<GridCell> cell = CellAt(Mode(), x, y)) Toggle(*cell);
}

void GridEditor::Toggle(const GridCell& cell) {
  std::uint16_t& word = grid_[cell.position];
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << cell.bit);
  if (word & bit) {
    // Turning a LED off also clears the mode's eraseMask bits; lighting one sets its own bit
    // alone.
    word &= static_cast<std::uint16_t>(~(bit | GeometryOf(Mode()).eraseMask));
  } else {
    word |= bit;
  }
}

void GridEditor::Drag(int x, int y) {
  if (!drawing_) return;
  if (const std::optional<GridCell> cell = CellAt(Mode(), x, y)) {
    grid_[cell->position] |= static_cast<std::uint16_t>(1u << cell->bit);
  }
}

void GridEditor::Release() {
  if (!drawing_) return;
  drawing_ = false;
  Commit(strokeStart_);
}

void GridEditor::MoveCursor(CursorStep step) {
  cursor_ = CursorReached(Mode(), cursor_, step);
}

void GridEditor::ToggleCell(const GridCell& cell) {
  Release();
  const Snapshot before = Current();
  Toggle(cell);
  Commit(before);
}

void GridEditor::Rotate(int step) {
  Release();
  const Snapshot before = Current();
  const PolarGrid stored = StoredPicture();
  const int shift = kPositionsPerAngleStep * step;
  // Reads the stored picture, not the grid, so steps do not add up and unstored edits are
  // replaced. With a shift of 10, position 150 lands on 4. A negative step could give a negative
  // index.
  for (int x = 0; x < kColumns; ++x) grid_[(x + shift) % kColumns] = stored[x];
  angleStep_ = step;
  Commit(before);
}

bool GridEditor::StoreGrid() {
  // Compared before the copy below, after which the two would be equal.
  if (GridChanged()) table_.Modified = true;
  ColumnImage& image = table_.ColumnImages[table_.EditedLine];
  for (int c = 0; c < kColumns; ++c) image[c] = grid_[ColumnOf(c)];
  return !IsBlank(grid_);
}

bool GridEditor::GridChanged() const {
  return grid_ != StoredPicture();
}

void GridEditor::Accept() {
  Release();
  // A blank picture is stored too, but enables no row.
  if (!StoreGrid()) return;
  const int line = table_.EditedLine;
  // For the eighth line this enables the hidden ninth row, which never shows.
  table_.EnableRow(line + 1);
  table_.RowsInUse = static_cast<std::uint8_t>(std::max<int>(table_.RowsInUse, line + 1));
}

bool GridEditor::Cancel(Prompts& prompts) {
  Release();
  if (!GridChanged()) return true;
  switch (prompts.AskOkCancel(kDataChangedQuestion, kDataChangedCaption)) {
    case OkCancelAnswer::Ok:
      // Unlike Accept, this stores the picture without enabling its row or raising RowsInUse.
      StoreGrid();
      return true;
    case OkCancelAnswer::Cancel:
      return true;
    case OkCancelAnswer::Dismissed:
      break;
  }
  return false;
}

void GridEditor::ShowCandidate(const ColumnImage& line) {
  Release();
  // Only the first candidate saves the grid, so trying several makes one undo step.
  if (!beforeCandidate_) beforeCandidate_ = Current();
  for (int x = 0; x < kColumns; ++x) grid_[x] = line[ColumnOf(x)];
}

void GridEditor::KeepCandidate() {
  if (!beforeCandidate_) return;
  Commit(*beforeCandidate_);
  beforeCandidate_.reset();
}

void GridEditor::DropCandidate() {
  if (!beforeCandidate_) return;
  grid_ = beforeCandidate_->grid;
  beforeCandidate_.reset();
}

void GridEditor::Undo() {
  StepBack(undo_, redo_);
}

void GridEditor::Redo() {
  StepBack(redo_, undo_);
}

void GridEditor::StepBack(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
  // Committing a live stroke clears redo_, so emptiness is checked only afterwards.
  Release();
  if (from.empty()) return;
  to.push_back(Current());
  grid_ = from.back().grid;
  angleStep_ = from.back().angleStep;
  from.pop_back();
}

void GridEditor::Commit(const Snapshot& before) {
  if (Current() == before) return;
  undo_.push_back(before);
  redo_.clear();
}

}  // namespace rotalux
