#include "app/window_arguments.h"

#include "files/shown_path.h"

namespace rotalux {

namespace {

// The first fault is the one reported.
void NoteError(WindowArguments& parsed, const std::string& error) {
  if (parsed.error.empty()) parsed.error = error;
}

}  // namespace

WindowArguments ParseWindowArguments(const std::vector<std::string>& args) {
  WindowArguments parsed;
  bool optionsEnded = false;
  bool help = false;
  bool version = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (!parsed.file)
        parsed.file = arg;
      else
        NoteError(parsed, "only one file can be opened");
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else {
      NoteError(parsed, "unknown option '" + ShownPath(arg) + "'");
    }
  }
  if (help)
    parsed.action = WindowArguments::Action::Help;
  else if (version)
    parsed.action = WindowArguments::Action::Version;
  else if (!parsed.error.empty())
    parsed.action = WindowArguments::Action::Error;
  return parsed;
}

std::string WindowUsage() {
  return "Usage: rotalux [--help | --version] [FILE.led]\n"
         "Composes, previews and downloads messages for USB rotating LED fans.\n"
         "FILE.led is opened at start, as Open opens it.\n"
         "Qt's own options, such as -platform offscreen, are taken as well.\n"
         "On Qt before 6.5, in a Wayland session, the window runs through XWayland unless\n"
         "QT_QPA_PLATFORM or -platform chooses; QT_QPA_PLATFORM=wayland runs it natively.\n";
}

}  // namespace rotalux
