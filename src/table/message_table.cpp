#include "table/message_table.h"

#include <algorithm>

namespace rotalux {

bool IsBlank(const ColumnImage& image) {
  return std::all_of(image.begin(), image.end(), [](std::uint16_t w) { return w == 0; });
}

MessageTable::MessageTable(std::array<TableRow*, kRowControls> rows) : rows_(rows) {}

int MessageTable::CountUsedLines() const {
  return static_cast<int>(std::count_if(ColumnImages.begin(), ColumnImages.begin() + kUsableLines,
                                        [](const ColumnImage& image) { return !IsBlank(image); }));
}

bool MessageTable::ShouldAskToSave() const {
  if (!Modified) return false;
  // A drawn picture has no text, and is lost as surely as a typed one.
  for (int line = 0; line < kUsableLines; ++line) {
    if (!Row(line).Text().empty() || !IsBlank(ColumnImages[line])) return true;
  }
  return false;
}

void MessageTable::SetupLanguage(LanguageMode mode) {
  Mode = mode;
  for (int line = 0; line < kUsableLines; ++line) {
    TableRow& row = Row(line);
    SuppressEditChange = true;
    row.SetText(u"");
    SuppressEditChange = false;
    row.ResetLists(mode);
    row.SetEnabled(line == 0);
  }
  if (onLanguageSetup) onLanguageSetup(mode);
}

void MessageTable::EnableRow(int line) {
  Row(line).SetEnabled(true);
}

void MessageTable::Clear() {
  SetupLanguage(Mode);
  RowsInUse = 0;
  Modified = true;
  CurrentLine = 0;
  for (int line = 0; line < kUsableLines; ++line) ColumnImages[line].fill(0);
}

void MessageTable::NoteRowClicked(int row) {
  if (row <= kUsableLines) CurrentLine = row - 1;
  RowsInUse = static_cast<std::uint8_t>(std::min(std::max<int>(RowsInUse, row + 1), kUsableLines));
}

namespace detail {

std::array<TableRow*, kRowControls> PlainRows::Pointers() {
  std::array<TableRow*, kRowControls> pointers{};
  for (int i = 0; i < kRowControls; ++i) pointers[i] = &plainRows[i];
  return pointers;
}

}  // namespace detail

PlainMessageTable::PlainMessageTable(LanguageMode mode) : MessageTable(Pointers()) {
  SetupLanguage(mode);
}

}  // namespace rotalux
