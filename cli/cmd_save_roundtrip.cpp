// rotalux-cli save-roundtrip IN.led OUT.led: opens IN into a fresh table as
// the Open command does and writes it to OUT as the Save command does.

#include <optional>
#include <string>

#include "commands.h"
#include "file_text_warnings.h"
#include "files/message_file_loader.h"
#include "files/message_file_writer.h"
#include "table/message_table.h"

namespace rotalux::cli {

int RunSaveRoundtrip(const Arguments& args) {
  if (args.size() != 2) return UsageError("save-roundtrip: needs IN.led and OUT.led");
  PlainMessageTable table;
  if (const std::optional<std::string> fault =
          LoadMessageFile(args[0], table, Audience::CommandLine)) {
    return Failure(*fault);
  }
  WarnOfFileTexts("save-roundtrip", table, args[0]);
  if (const std::optional<std::string> fault = WriteMessageFile(args[1], table)) {
    return Failure(*fault);
  }
  return kExitOk;
}

}  // namespace rotalux::cli
