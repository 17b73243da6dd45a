#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/message_file.h"
#include "table/message_table.h"
#include "table_json/row_text_notes.h"

namespace rotalux {

// The name in the member "format" of every table document.
inline constexpr char kTableFormat[] = "rotalux-table/1";
// Larger documents are refused before they are parsed.
inline constexpr std::size_t kMaxTableJsonBytes = 1 << 20;

// Why a document is not a table.
enum class TableProblemKind {
  Unreadable,  // not JSON at all, or too large to be read
  NotATable,   // JSON that the table cannot take
};

// What is wrong with a document, and where; the members that apply are set.
struct TableProblem {
  TableProblemKind kind = TableProblemKind::NotATable;
  // One sentence, one line, naming what is wrong and where.
  std::string detail;
  // The line at fault, 1..8.
  std::optional<int> line;
  // The member at fault: "format", "mode", "lines", "text", "open", "close",
  // "turn", "picture", "inUse", "allBits", or a member a table does not have.
  std::optional<std::string> field;
  // The character at fault, in UTF-8, and its 1-based position in the text,
  // counted in characters as typed.
  std::optional<std::string> character;
  std::optional<int> position;

  bool operator==(const TableProblem&) const = default;
};

// A document read: the table as a message file holds it, or the problem.
struct TableJsonRead {
  std::optional<MessageFile> file;
  // With a file: what the texts will look like, one line each, worded for
  // the reader's use: as `rotalux-cli new` warns ("row 2, character 1 as
  // typed: ...") or as the service does ("row 2, character 1: ...").
  std::vector<std::string> warnings;
  // Without a file: why not.
  TableProblem problem;
};

// Reads a "rotalux-table/1" document into the MessageFile that opening a .led
// file of the same table gives, so that ApplyMessageFile takes it as it takes
// an opened file: the texts as a file keeps them, every line's image drawn
// from its text or taken from its picture. Checks every text as
// `rotalux-cli new` does, and refuses and warns in the words of `use`:
// TextUse::New for `new`, TextUse::Service for the service.
TableJsonRead ReadTableJson(std::string_view document, TextUse use);

// Reads a change of one line of `file`: `change` is one line object as a
// document's "lines" hold it, with an optional "mode" for the whole table.
// Gives the table with line `line` (1..kUsableLines) replaced, read as the
// whole document would be, so that the change is checked, refused and warned
// of as that document: the other lines are those TableJson writes, and lines
// before `line` that are not in use become rows with no text, keeping their
// pictures.
TableJsonRead ReadLineChange(const MessageFile& file, int line, std::string_view change,
                             TextUse use);

// The "rotalux-table/1" document of a message file, its members in a fixed
// order. Reading it back gives the same file, and a table saved from it the
// same bytes as one saved after opening the file.
nlohmann::ordered_json TableJson(const MessageFile& file);

// TableJson as text: indented, UTF-8, ending in a newline.
std::string TableJsonText(const MessageFile& file);

// What a .led file saved from the table holds, as opening it gives it.
MessageFile SavedMessageFile(const MessageTable& table);

}  // namespace rotalux
