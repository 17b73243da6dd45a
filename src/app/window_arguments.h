#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rotalux {

// What the window program's command line asks for.
struct WindowArguments {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::optional<std::string> file;  // the message file to open at start
  std::string error;                // for Error: one line that says what is wrong
};

// Reads the arguments after the program's name. --help and --version win
// wherever they stand before "--", so that they are answered before the
// toolkit starts (and needs a display); anything else that starts with "-"
// is an error, and so is a second file.
WindowArguments ParseWindowArguments(const std::vector<std::string>& args);

std::string WindowUsage();

}  // namespace rotalux
