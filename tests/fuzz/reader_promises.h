#pragma once

#include <string>
#include <string_view>

#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "files/message_file_writer.h"
#include "table/message_table.h"

namespace rotalux {

namespace detail {
inline std::string SavedAfterOpening(const MessageFile& file) {
  PlainMessageTable table;
  ApplyMessageFile(file, table);
  return MessageFileBytes(table);
}
}  // namespace detail

// What the message file reader promises for any bytes at all, beyond not
// crashing: a fault is one line, and whatever it accepts the writer saves
// so that it opens again and saves to the very same bytes. Returns the
// promise broken, or an empty string.
inline std::string BrokenReaderPromise(std::string_view bytes) {
  const ReadResult result = ParseMessageFile(bytes);
  if (!result.file) {
    const std::string message = FaultMessage("f.led", result.fault, Audience::CommandLine);
    if (message.find_first_of("\r\n") != std::string::npos) return "a fault is one line";
    return "";
  }
  const std::string saved = detail::SavedAfterOpening(*result.file);
  const ReadResult reread = ParseMessageFile(saved);
  if (!reread.file) return "a saved file opens again";
  if (detail::SavedAfterOpening(*reread.file) != saved)
    return "saving what was opened changes nothing";
  return "";
}

}  // namespace rotalux
