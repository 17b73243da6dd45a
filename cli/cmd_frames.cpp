// rotalux-cli frames FILE.led --ticks N [--start-line K]: runs the fan preview
// on a message file as the window would after Start with CurrentLine K, and
// prints what the disc holds after each tick.

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "file_text_warnings.h"
#include "files/message_file_loader.h"
#include "preview/preview_engine.h"
#include "table/message_table.h"

namespace rotalux::cli {
namespace {

// One line per tick: the 156 DisplayFrame words by position, each followed by a comma.
void PrintFrame(const PreviewFrame& frame, std::string& line) {
  line.clear();
  for (std::uint16_t word : frame) {
    line += std::to_string(word);
    line += ',';
  }
  line += '\n';
  std::fputs(line.c_str(), stdout);
}

}  // namespace

int RunFrames(const Arguments& args) {
  std::optional<std::string> path;
  std::optional<int> ticks;
  int startLine = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--ticks") {
      ticks = NumberOption(args, i, 0, std::numeric_limits<int>::max());
      if (!ticks) return UsageError("frames: --ticks needs a number of 0 or more");
    } else if (arg == "--start-line") {
      const std::optional<int> line = NumberOption(args, i, 0, kUsableLines - 1);
      if (!line) {
        return UsageError("frames: --start-line needs a line 0.." +
                          std::to_string(kUsableLines - 1));
      }
      startLine = *line;
    } else if (!path && !arg.starts_with("--")) {
      path = arg;
    } else {
      return UnexpectedArgument("frames", arg);
    }
  }
  if (!path) return UsageError("frames: FILE.led is missing");
  if (!ticks) return UsageError("frames: --ticks N is missing");

  PlainMessageTable table;
  if (const std::optional<std::string> fault = LoadMessageFile(*path, table, Audience::CommandLine))
    return Failure(*fault);
  WarnOfFileTexts("frames", table, *path);
  table.CurrentLine = startLine;

  PreviewEngine engine(table);
  engine.Start(table.CurrentLine);
  std::string line;
  for (int tick = 0; tick < *ticks; ++tick) {
    engine.Tick();
    PrintFrame(engine.DisplayFrame, line);
  }
  return std::fflush(stdout) == 0 ? kExitOk : Failure("frames: cannot write the output");
}

}  // namespace rotalux::cli
