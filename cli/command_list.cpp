#include "commands.h"

namespace rotalux::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
  };
  return commands;
}

}  // namespace rotalux::cli
