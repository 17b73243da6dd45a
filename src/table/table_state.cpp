#include "table/table_state.h"

namespace rotalux {

namespace {

constexpr std::array<EffectList, 3> kLists = {EffectList::Open, EffectList::Close,
                                              EffectList::Turn};

}  // namespace

TableState CaptureTable(const MessageTable& table) {
  TableState state;
  for (int line = 0; line < kRowControls; ++line) {
    const TableRow& row = table.Row(line);
    TableState::Row& saved = state.rows[line];
    saved.text = row.Text();
    for (std::size_t list = 0; list < kLists.size(); ++list)
      saved.items[list] = row.ItemIndex(kLists[list]);
    saved.enabled = row.Enabled();
  }
  state.images = table.ColumnImages;
  state.mode = table.Mode;
  state.currentLine = table.CurrentLine;
  state.editedLine = table.EditedLine;
  state.rowsInUse = table.RowsInUse;
  state.modified = table.Modified;
  return state;
}

void RestoreTable(MessageTable& table, const TableState& state) {
  // The setup refills the lists with the items of the language.
  if (table.Mode != state.mode) table.SetupLanguage(state.mode);
  table.SuppressEditChange = true;
  for (int line = 0; line < kRowControls; ++line) {
    TableRow& row = table.Row(line);
    const TableState::Row& saved = state.rows[line];
    row.SetText(saved.text);
    for (std::size_t list = 0; list < kLists.size(); ++list)
      row.SetItemIndex(kLists[list], saved.items[list]);
    row.SetEnabled(saved.enabled);
  }
  table.SuppressEditChange = false;
  table.ColumnImages = state.images;
  table.CurrentLine = state.currentLine;
  table.EditedLine = state.editedLine;
  table.RowsInUse = state.rowsInUse;
  table.Modified = state.modified;
}

}  // namespace rotalux
