#pragma once

#include <string>

#include "table/message_table.h"

namespace rotalux::cli {

// Warns, as COMMAND, of the texts of the rows in use of a table read from the
// message file at `path`: what typing them into the window or saving them
// again would change. The table's images are the file's, whatever its texts.
void WarnOfFileTexts(const std::string& command, const MessageTable& table,
                     const std::string& path);

}  // namespace rotalux::cli
