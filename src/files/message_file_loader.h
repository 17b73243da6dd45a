#pragma once

#include <optional>
#include <string>

#include "files/message_file.h"
#include "table/message_table.h"

namespace rotalux {

// Reads the regular file at `path` (bytes, as the system names it) and
// checks it. Anything that is not a regular file is refused before a byte is
// read, a file larger than kMaxMessageFileBytes once that much is read.
ReadResult ReadMessageFile(const std::string& path);

// Who is told about a file that has no line at all: the window shows the
// format's own "PATH error!"; the command line adds the reason on the same
// line, "PATH error! (the file is empty)".
enum class Audience { Window, CommandLine };

// The one-line message for the user: "PATH: line 4: what is wrong", "PATH:
// what is wrong", or "PATH error!" as above; PATH as ShownPath shows it.
std::string FaultMessage(const std::string& path, const ReadFault& fault, Audience audience);

// Replaces the table with the file: the language set up, the texts set
// without a change being noted, the item indexes, rows 1..R+1 enabled,
// RowsInUse and the eight images; a file without rows keeps the images and
// RowsInUse. CurrentLine stays, and clearing Modified is the open command's.
void ApplyMessageFile(const MessageFile& file, MessageTable& table);

// LoadMessageFile: reads and checks the whole file first and replaces the
// table only when it is sound. Otherwise returns the message for the user
// and leaves the table exactly as it was.
std::optional<std::string> LoadMessageFile(const std::string& path, MessageTable& table,
                                           Audience audience);

}  // namespace rotalux
