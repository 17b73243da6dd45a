#pragma once

#include <optional>
#include <string>

#include "app/message_table.h"
#include "files/message_file.h"

namespace rotalux {

// Reads the file at `path` and checks it; a file larger than
// kMaxMessageFileBytes is refused without being read.
ReadResult ReadMessageFile(const std::string& path);

// The message for the user: "PATH: line 4: what is wrong", or the path
// followed by " error!" for a file that has no line at all.
std::string FaultMessage(const std::string& path, const ReadFault& fault);

// Replaces the table with the file: the language set up, the texts set
// without a change being noted, the item indexes, rows 1..R+1 enabled,
// RowsInUse and the eight images; a file without rows keeps the images and
// RowsInUse. CurrentLine stays, and clearing Modified is the open command's.
void ApplyMessageFile(const MessageFile& file, MessageTable& table);

// LoadMessageFile: reads and checks the whole file first and replaces the
// table only when it is sound. Otherwise returns the message for the user
// and leaves the table exactly as it was.
std::optional<std::string> LoadMessageFile(const std::string& path, MessageTable& table);

}  // namespace rotalux
