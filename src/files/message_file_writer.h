#pragma once

#include <optional>
#include <string>

#include "table/message_table.h"

namespace rotalux {

// The bytes of the message file of the table: the header "Row:NNEng:M", one
// row line for each of rows 1..RowsInUse, and the eight images, each line
// ending in CR LF, in code page 936 without byte-order mark.
std::string MessageFileBytes(const MessageTable& table);

// Writes the table to `path`, replacing the file only once the new one is
// complete. Returns the message for the user on failure.
std::optional<std::string> WriteMessageFile(const std::string& path, const MessageTable& table);

}  // namespace rotalux
