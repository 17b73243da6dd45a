/*
 * Writes a message file from a JSON document: the arguments are read first, then the document is
 * read and parsed, applied to a fresh table, and the table written out. Each step returns at its
 * first fault, so the output is not touched until the whole document has been accepted.
 */
#include "new_from_json.h"

#include <optional>
#include <string>

#include "files/message_file_loader.h"
#include "files/message_file_writer.h"
#include "files/regular_file.h"
#include "files/shown_path.h"
#include "table/message_table.h"
#include "table_json/table_json.h"

namespace rotalux::cli {

int RunNewFromJson(const Arguments& args) {
  std::optional<std::string> input;
  std::optional<std::string> output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-o" && output) || (args[i] == "--from-json" && input)) {
      return UsageError("new: " + args[i] + " is given twice");
    } else if (args[i] == "-o") {
      if (i + 1 == args.size()) return UsageError("new: -o needs a file name");
      // The next argument is taken as it stands, even one that looks like an option: in `-o
      // --from-json` the output is named "--from-json".
      output = args[++i];
    } else if (args[i] == "--from-json") {
      if (i + 1 == args.size()) return UsageError("new: --from-json needs a file name");
      input = args[++i];
    } else {
      // The document holds the mode and the rows.
      return UnexpectedArgument("new", args[i]);
    }
  }
  if (!output) return UsageError("new: -o OUT.led is missing");

  std::string fault;
  const std::optional<std::string> document = ReadRegularFile(*input, kMaxTableJsonBytes, fault);
  if (!document) return Failure(ShownPath(*input) + ": " + fault);
  const TableJsonRead read = ReadTableJson(*document, TextUse::New);
  // A document that reads but does not parse exits as a usage error, while an unreadable file
  // exits as a failure.
  if (!read.file) return UsageError("new: " + read.problem.detail);
  for (const std::string& warning : read.warnings) Warning("new", warning);

  PlainMessageTable table;
  ApplyMessageFile(*read.file, table);
  // A value here is the error message; none means the file was written.
  if (const std::optional<std::string> written = WriteMessageFile(*output, table)) {
    return Failure(*written);
  }
  return kExitOk;
}

}  // namespace rotalux::cli
