// rotalux-cli render --mode en|cn TEXT: the ColumnImage that the renderer of
// the mode makes of TEXT, as the entry rules leave it, written like an image
// line of a message file. What the line does not show as given (a cut, a
// character drawn as another or not at all) is warned about on stderr only:
// the words are the renderer's own, whatever the text.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "files/utf8.h"
#include "render/entry_rules.h"
#include "render/line_renderer.h"
#include "render/row_text_check.h"
#include "table_json/row_text_notes.h"

namespace rotalux::cli {

int RunRender(const Arguments& args) {
  std::optional<LanguageMode> mode;
  std::optional<std::string> text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--mode" && !mode) {
      if (i + 1 == args.size()) return UsageError("render: --mode needs en or cn");
      mode = ModeNamed(args[++i]);
      if (!mode) return UnknownMode("render", args[i]);
    } else if (!text) {
      text = args[i];
    } else {
      return UnexpectedArgument("render", args[i]);
    }
  }
  if (!mode) return UsageError("render: --mode en|cn is missing");
  if (!text) return UsageError("render: TEXT is missing");
  const std::optional<std::u16string> units = Utf8ToUtf16(*text);
  if (!units) return UsageError("render: TEXT is not valid UTF-8");

  for (const TextNote& note :
       RowTextNotes(CheckRowText(*mode, *units), *mode, NotedRow{}, TextUse::Render)) {
    Warning("render", note.text);
  }
  ColumnImage image;
  RenderLine(*mode, CutToEntryLimit(*mode, *units), image);
  std::string line;
  for (std::uint16_t word : image) line += std::to_string(word) + ',';
  std::printf("%s\n", line.c_str());
  return kExitOk;
}

}  // namespace rotalux::cli
