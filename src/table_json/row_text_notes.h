#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/row_text_check.h"
#include "table/table_types.h"

namespace rotalux {

// Who speaks of a row's text: `new`, which types it into a table and saves
// it; `render`, which draws it; a command that reads it from a file; or the
// service, which takes it in a table document and speaks as the window does,
// naming no command-line option.
enum class TextUse { New, Render, File, Service };

// One line about a row's text, without the "rotalux-cli: COMMAND: " before it.
struct TextNote {
  // `new` and the service refuse the text for it; every other note is a
  // warning.
  bool refusal = false;
  std::string text;
};

// The row a note speaks of: `row` 1..8 (0 for render's one text), and what
// the note starts with to name it ("row 2", "hello.led: row 2").
struct NotedRow {
  int row = 0;
  std::string name;
};

// "€" (U+20AC): a character as the terminal shows it, and its code.
std::string ShownCharacter(char32_t character);

// The notes on a row's text: one for each character in `check` that its
// use cares about, naming the character, its position (counted in
// characters, as typed) and what would help, and one when the text is too
// long, naming its length and the mode's limit.
std::vector<TextNote> RowTextNotes(const RowTextCheck& check, LanguageMode mode,
                                   const NotedRow& row, TextUse use);

// The warnings on the texts of a message file's rows, in order, each row
// named `prefix` + "row N": what typing them into the window or saving them
// again would change. The file's images are sent whatever its texts say.
std::vector<std::string> FileTextNotes(LanguageMode mode, const std::vector<std::u16string>& texts,
                                       const std::string& prefix);

// The warning of `new --truncate` for a text cut as `tooLong` says: what
// was dropped.
std::string CutNote(const LengthFinding& tooLong, std::u16string_view text, const NotedRow& row);
}  // namespace rotalux
