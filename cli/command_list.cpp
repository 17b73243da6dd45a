#include "commands.h"

namespace rotalux::cli {

int RunGlyphs(const Arguments& args);
int RunRender(const Arguments& args);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"glyphs", "--png FILE", "draws every glyph table scaled up on a pixel grid", RunGlyphs},
      {"render", "--mode en|cn TEXT",
       "prints the 156 column words of TEXT drawn as a line of the mode", RunRender},
  };
  return commands;
}

}  // namespace rotalux::cli
