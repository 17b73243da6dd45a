// rotalux-cli image FILE.led [-o OUT.bin]: the DownloadImage of a message
// file, opened as the Open command opens it into a fresh table.

#include <cstdio>
#include <optional>
#include <string>

#include "commands.h"
#include "fan/download_image.h"
#include "file_text_warnings.h"
#include "files/atomic_file.h"
#include "files/message_file_loader.h"
#include "table/message_table.h"

namespace rotalux::cli {

int RunImage(const Arguments& args) {
  std::optional<std::string> input;
  std::optional<std::string> output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A second -o fails this test and falls to the cases below, so once the input is set it is
    // refused as unexpected.
    if (args[i] == "-o" && !output) {
      if (i + 1 == args.size()) return UsageError("image: -o needs a file name");
      // Advancing i here keeps the loop from reading the output name as the input file.
      output = args[++i];
    } else if (!input) {
      input = args[i];
    } else {
      return UnexpectedArgument("image", args[i]);
    }
  }
  if (!input) return UsageError("image: FILE.led is missing");

  PlainMessageTable table;
  if (const std::optional<std::string> fault =
          LoadMessageFile(*input, table, Audience::CommandLine)) {
    return Failure(*fault);
  }
  WarnOfFileTexts("image", table, *input);
  const DownloadImage image = BuildDownloadImage(table);
  if (output) {
    // The string serves only as a byte container: built from iterators, it keeps zero bytes and
    // the full length.
    const std::string bytes(image.begin(), image.end());
    if (const std::optional<std::string> fault = WriteFileAtomically(*output, bytes)) {
      return Failure(*fault);
    }
    return kExitOk;
  }
  // One line per report, two digits a byte with no separator: a byte of 10 prints as "0a".
  for (int p = 0; p < ReportCount(image); ++p) {
    for (std::uint8_t byte : PayloadAt(image, p)) std::printf("%02x", byte);
    std::printf("\n");
  }
  return kExitOk;
}

}  // namespace rotalux::cli
