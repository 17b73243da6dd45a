// rotalux-cli table FILE.led: the "rotalux-table/1" document of a message
// file, which `new --from-json` turns back into the file that saving it after
// opening would write.

#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"
#include "files/message_file_loader.h"
#include "table_json/table_json.h"

namespace rotalux::cli {

int RunTable(const Arguments& args) {
  if (args.empty()) return UsageError("table: FILE.led is missing");
  if (args.size() > 1) return UnexpectedArgument("table", args[1]);
  ReadResult result;
  try {
    result = ReadMessageFile(args[0]);
  } catch (const std::exception& e) {
    return Failure(FaultMessage(args[0], {0, std::string("cannot be read: ") + e.what()},
                                Audience::CommandLine));
  }
  if (!result.file) return Failure(FaultMessage(args[0], result.fault, Audience::CommandLine));
  const std::string document = TableJsonText(*result.file);
  std::fwrite(document.data(), 1, document.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : Failure("table: cannot write the output");
}

}  // namespace rotalux::cli
