#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "table/table_row.h"
#include "table/table_types.h"

namespace rotalux {

// A line whose 156 words are all zero is blank.
bool IsBlank(const ColumnImage& image);

// The one document of the program: eight display lines (rows 1..8 on screen)
// with their texts and effect choices held by the rows, their images, and
// the bookkeeping of the current line, the rows in use and the modified state.
class MessageTable {
 public:
  // The rows of lines 0..11; the table does not own them.
  explicit MessageTable(std::array<TableRow*, kRowControls> rows);

  TableRow& Row(int line) { return *rows_[line]; }
  const TableRow& Row(int line) const { return *rows_[line]; }

  // Lines 0..7 with at least one lit column, wherever they stand.
  int CountUsedLines() const;

  // Whether closing or a language switch has to ask "You want to save the data?":
  // the table is modified and some line has a text or a picture.
  bool ShouldAskToSave() const;

  // The table side of a language setup: every text emptied without a change
  // being noted, lists refilled at item 0, row 1 enabled and rows 2..8
  // disabled. Images, RowsInUse, Modified and CurrentLine stay as they are.
  // onLanguageSetup runs afterwards, for the window's captions.
  void SetupLanguage(LanguageMode mode);

  // Enables the label, edit and three lists of the line's row.
  void EnableRow(int line);

  // The table side of Clear: the current language set up again, all images
  // zero, RowsInUse 0, CurrentLine 0, and the table marked modified.
  void Clear();

  // A click into the edit of row `row` (1..12).
  void NoteRowClicked(int row);

  // The user changed an effect list of one of rows 1..8.
  void NoteListChanged() { Modified = true; }

  std::array<ColumnImage, kRowControls> ColumnImages{};
  int CurrentLine = 0;
  // The line whose image the picture editor works on.
  int EditedLine = 0;
  LanguageMode Mode = LanguageMode::English;
  std::uint8_t RowsInUse = 0;
  bool Modified = false;
  bool SuppressEditChange = false;

  std::function<void(LanguageMode)> onLanguageSetup;

 private:
  std::array<TableRow*, kRowControls> rows_;
};

namespace detail {
struct PlainRows {
  std::array<PlainRow, kRowControls> plainRows;
  std::array<TableRow*, kRowControls> Pointers();
};
}  // namespace detail

// A table with plain rows, for the command-line tool and the tests, set up
// as the program starts: every row empty at item 0, row 1 enabled.
class PlainMessageTable : private detail::PlainRows, public MessageTable {
 public:
  explicit PlainMessageTable(LanguageMode mode = LanguageMode::English);
  PlainMessageTable(const PlainMessageTable&) = delete;
  PlainMessageTable& operator=(const PlainMessageTable&) = delete;
};

}  // namespace rotalux
