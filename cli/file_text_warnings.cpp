/*
 * The texts are taken from every row in use, in row order, and checked together under the table's
 * mode; each note goes to stderr, prefixed with the file's shown path.
 */
#include "file_text_warnings.h"

#include "commands.h"
#include "files/shown_path.h"
#include "table_json/row_text_notes.h"

namespace rotalux::cli {

void WarnOfFileTexts(const std::string& command, const MessageTable& table,
                     const std::string& path) {
  std::vector<std::u16string> texts;
  for (int line = 0; line < table.RowsInUse; ++line) texts.push_back(table.Row(line).Text());
  for (const std::string& note : FileTextNotes(table.Mode, texts, ShownPath(path) + ": ")) {
    Warning(command, note);
  }
}

}  // namespace rotalux::cli
