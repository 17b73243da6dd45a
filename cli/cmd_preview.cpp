// rotalux-cli preview FILE.led -o OUT.gif|OUT.png [--size PX] [--cycles C] [--tick T]:
// the fan preview of a message file as an animated GIF (one frame per 40 ms
// tick, full cycles through the used lines, looping forever) or as a still PNG
// frame, to show a design before it goes to the fan.

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "commands.h"
#include "file_text_warnings.h"
#include "files/message_file_loader.h"
#include "preview/preview_export.h"
#include "preview/preview_painter.h"
#include "table/message_table.h"

namespace rotalux::cli {
namespace {

// Whether the name ends in the ASCII `suffix`, in any case.
bool EndsWith(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = std::string_view(name).substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

struct Options {
  std::optional<std::string> input;
  std::optional<std::string> output;
  int size = kDiscSize;
  std::optional<int> cycles;
  std::optional<int> tick;
};

}  // namespace

int RunPreview(const Arguments& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o") {
      if (i + 1 == args.size()) return UsageError("preview: -o needs OUT.gif or OUT.png");
      options.output = args[++i];
    } else if (arg == "--size") {
      const std::optional<int> size = NumberOption(args, i, kMinPreviewSize, kMaxPreviewSize);
      if (!size) return UsageError("preview: --size needs a number of pixels from 16 to 2048");
      options.size = *size;
    } else if (arg == "--cycles") {
      options.cycles = NumberOption(args, i, 1, kMaxPreviewCycles);
      if (!options.cycles) return UsageError("preview: --cycles needs a number from 1 to 100");
    } else if (arg == "--tick") {
      options.tick = NumberOption(args, i, 0, std::numeric_limits<int>::max());
      if (!options.tick) return UsageError("preview: --tick needs a number of 0 or more");
    } else if (!options.input && !arg.starts_with("-")) {
      options.input = arg;
    } else {
      return UnexpectedArgument("preview", arg);
    }
  }
  if (!options.input) return UsageError("preview: FILE.led is missing");
  if (!options.output) return UsageError("preview: -o OUT.gif or -o OUT.png is missing");
  const bool gif = EndsWith(*options.output, ".gif");
  if (!gif && !EndsWith(*options.output, ".png")) {
    return UsageError("preview: the output must end in .gif or .png");
  }
  if (gif && options.tick) return UsageError("preview: --tick is for a still .png frame");
  if (!gif && options.cycles) return UsageError("preview: --cycles is for an animated .gif");

  PlainMessageTable table;
  if (const std::optional<std::string> fault =
          LoadMessageFile(*options.input, table, Audience::CommandLine)) {
    return Failure(*fault);
  }
  WarnOfFileTexts("preview", table, *options.input);
  const std::optional<std::string> fault =
      gif ? WritePreviewGif(table, *options.output, options.size, options.cycles.value_or(1))
          : WritePng(PreviewStill(table, options.size, options.tick.value_or(OpeningTicks(table))),
                     *options.output);
  return fault ? Failure(*fault) : kExitOk;
}

}  // namespace rotalux::cli
