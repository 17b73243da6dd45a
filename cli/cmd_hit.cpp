// rotalux-cli hit --mode en|cn X Y: the cell of the picture editor's grid
// that a press at image point (X, Y) toggles, found by the editor's own hit
// test: "POSITION BIT", or "none" where a press changes nothing.

#include <climits>
#include <cstdio>
#include <optional>

#include "arguments.h"
#include "commands.h"
#include "editor/polar_grid.h"
#include "files/shown_path.h"

namespace rotalux::cli {

int RunHit(const Arguments& args) {
  std::optional<LanguageMode> mode;
  std::optional<int> coordinates[2];
  int given = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--mode" && !mode) {
      if (i + 1 == args.size()) return UsageError("hit: --mode needs en or cn");
      mode = ModeNamed(args[++i]);
      if (!mode) return UnknownMode("hit", args[i]);
    } else if (given < 2) {
      coordinates[given] = ParseNumber(args[i], INT_MIN, INT_MAX);
      if (!coordinates[given]) {
        return UsageError("hit: '" + ShownPath(args[i]) + "' is not a whole number");
      }
      ++given;
    } else {
      return UnexpectedArgument("hit", args[i]);
    }
  }
  if (!mode) return UsageError("hit: --mode en|cn is missing");
  if (given < 2) return UsageError("hit: X and Y are missing");

  if (const std::optional<GridCell> cell = CellAt(*mode, *coordinates[0], *coordinates[1])) {
    std::printf("%d %d\n", cell->position, cell->bit);
  } else {
    std::printf("none\n");
  }
  return kExitOk;
}

}  // namespace rotalux::cli
