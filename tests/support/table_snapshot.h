#pragma once

#include <array>
#include <string>
#include <vector>

#include "table/message_table.h"

namespace rotalux {

// Everything of a table that reading a file may change, to compare before and after.
struct TableSnapshot {
  LanguageMode mode;
  std::vector<std::u16string> texts;
  std::vector<std::array<int, 3>> effects;
  std::vector<bool> enabled;
  std::array<ColumnImage, kRowControls> images;
  int rowsInUse;
  int currentLine;
  bool modified;

  explicit TableSnapshot(const MessageTable& table)
      : mode(table.Mode),
        images(table.ColumnImages),
        rowsInUse(table.RowsInUse),
        currentLine(table.CurrentLine),
        modified(table.Modified) {
    for (int line = 0; line < kRowControls; ++line) {
      const TableRow& row = table.Row(line);
      texts.push_back(row.Text());
      effects.push_back({row.ItemIndex(EffectList::Open), row.ItemIndex(EffectList::Close),
                         row.ItemIndex(EffectList::Turn)});
      enabled.push_back(row.Enabled());
    }
  }

  bool operator==(const TableSnapshot&) const = default;
};

// A line of "0," 156 times.
inline std::string BlankImageLine() {
  std::string line;
  for (int c = 0; c < kColumns; ++c) line += "0,";
  return line;
}

// The lines joined, each ending in CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A file of the header, the row lines and eight blank images.
inline std::string LedFile(const std::string& header, const std::vector<std::string>& rows) {
  std::vector<std::string> lines{header};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.insert(lines.end(), kUsableLines, BlankImageLine());
  return CrLfLines(lines);
}

}  // namespace rotalux
