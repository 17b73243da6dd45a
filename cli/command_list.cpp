#include "commands.h"

namespace rotalux::cli {

int RunGlyphs(const Arguments& args);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"glyphs", "--png FILE", "draws every glyph table scaled up on a pixel grid", RunGlyphs},
  };
  return commands;
}

}  // namespace rotalux::cli
