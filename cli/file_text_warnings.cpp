#include "file_text_warnings.h"

#include "commands.h"
#include "files/shown_path.h"
#include "render/row_text_check.h"
#include "table_json/row_text_notes.h"

namespace rotalux::cli {

void WarnOfFileTexts(const std::string& command, const MessageTable& table,
                     const std::string& path) {
  for (int line = 0; line < table.RowsInUse; ++line) {
    const std::u16string text = table.Row(line).Text();
    const NotedRow row{line + 1, ShownPath(path) + ": row " + std::to_string(line + 1)};
    for (const TextNote& note :
         RowTextNotes(CheckRowText(table.Mode, text), table.Mode, row, TextUse::File)) {
      Warning(command, note.text);
    }
  }
}

}  // namespace rotalux::cli
