#include "render/row_edit.h"

#include <algorithm>

#include "render/entry_rules.h"
#include "render/line_renderer.h"

namespace rotalux {

namespace {

// Sets a row's text without the change handler taking it for the user's.
void SetTextQuietly(MessageTable& table, TableRow& row, const std::u16string& text) {
  table.SuppressEditChange = true;
  row.SetText(text);
  table.SuppressEditChange = false;
}

void ApplyEnglishRules(MessageTable& table, int rowNumber, EntryFeedback& feedback) {
  TableRow& row = table.Row(rowNumber - 1);
  const std::u16string text = row.Text();
  if (HasBadEnglishChar(text)) feedback.ShowBadCharacterMessage();
  if (EnglishTextLength(text) > kEditMaxLength) {
    SetTextQuietly(table, row, text.substr(0, kEditMaxLength));
  }
}

void ApplyChineseRules(MessageTable& table, int rowNumber, EntryFeedback& feedback) {
  TableRow& row = table.Row(rowNumber - 1);
  const std::u16string text = row.Text();
  if (HasBadChineseChar(text)) feedback.ShowBadCharacterMessage();
  if (ChineseTextCost(text) > kChineseCostLimit) {
    SetTextQuietly(table, row, TrimChineseText(text));
    feedback.MoveCaretToEnd(rowNumber);
  }
}

}  // namespace

void OnRowTextChanged(MessageTable& table, int row, EntryFeedback& feedback) {
  if (table.SuppressEditChange) return;
  table.CurrentLine = row - 1;
  if (table.Mode == LanguageMode::English) {
    ApplyEnglishRules(table, row, feedback);
  } else {
    ApplyChineseRules(table, row, feedback);
  }
  RenderLine(table.Mode, table.Row(row - 1).Text(), table.ColumnImages[table.CurrentLine]);
  // Row 9 is enabled after a change in row 8 too; it stays hidden.
  if (row <= kUsableLines) {
    table.EnableRow(row);
    table.RowsInUse = static_cast<std::uint8_t>(std::max<int>(table.RowsInUse, row));
  }
  table.Modified = true;
}

void OnRowClicked(MessageTable& table, int row) {
  table.NoteRowClicked(row);
}

}  // namespace rotalux
