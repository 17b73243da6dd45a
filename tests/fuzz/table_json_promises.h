#pragma once

#include <string>
#include <string_view>

#include "table_json/table_json.h"

namespace rotalux {

// What the table document reader promises for any bytes at all, beyond not
// crashing: a problem is one line, and whatever it accepts the writer writes
// so that it reads back to the same table, written the same again. Returns
// the promise broken, or an empty string.
inline std::string BrokenTableJsonPromise(std::string_view bytes) {
  const TableJsonRead read = ReadTableJson(bytes, TextUse::Service);
  if (!read.file) {
    if (read.problem.detail.find_first_of("\r\n") != std::string::npos) {
      return "a problem is one line";
    }
    return "";
  }
  const std::string written = TableJsonText(*read.file);
  const TableJsonRead reread = ReadTableJson(written, TextUse::Service);
  if (!reread.file) return "a written document reads again: " + reread.problem.detail;
  if (*reread.file != *read.file) return "a written document reads back to the same table";
  if (TableJsonText(*reread.file) != written) return "writing what was read changes nothing";
  return "";
}

}  // namespace rotalux
