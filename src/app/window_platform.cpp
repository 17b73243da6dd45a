#include "app/window_platform.h"

#include <cstdio>

namespace rotalux {

namespace {

// The first Qt whose Wayland client destroys a frame callback only once.
constexpr int kFixedMajor = 6;
constexpr int kFixedMinor = 5;

// A version that cannot be read counts as fixed: the window then goes where
// Qt puts it.
bool OlderThanFixed(const std::string& qtVersion) {
  int major = 0;
  int minor = 0;
  if (std::sscanf(qtVersion.c_str(), "%d.%d", &major, &minor) != 2) return false;
  return major < kFixedMajor || (major == kFixedMajor && minor < kFixedMinor);
}

// Qt prefers Wayland when WAYLAND_DISPLAY is set, even empty, or the session
// says it is one.
bool WaylandSession(const PlatformEnvironment& environment) {
  return environment.waylandDisplay || environment.sessionType == "wayland";
}

// Qt's own options that take the next argument as their value, so that
// "-qwindowtitle -platform" names a title, not a platform.
bool TakesValue(const std::string& option) {
  return option == "-platformpluginpath" || option == "-platformtheme" ||
         option == "-qwindowgeometry" || option == "-qwindowtitle" || option == "-qwindowicon";
}

// As Qt reads its options: "--name" is "-name", a value is the next
// argument ("-platform=NAME" is no option of Qt's), and "--" ends nothing.
bool PlatformArgument(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].size() < 2 || args[i][0] != '-') continue;
    const std::string option = args[i][1] == '-' ? args[i].substr(1) : args[i];
    if (option == "-platform" && i + 1 < args.size()) return true;
    if (option == "-platform" || TakesValue(option)) ++i;
  }
  return false;
}

}  // namespace

WindowPlatform ChooseWindowPlatform(const std::string& qtVersion,
                                    const PlatformEnvironment& environment,
                                    const std::vector<std::string>& args) {
  // Qt takes an empty QT_QPA_PLATFORM for an unset one.
  const bool chosen =
      (environment.qtPlatform && !environment.qtPlatform->empty()) || PlatformArgument(args);
  const bool xwayland = environment.display && !environment.display->empty();
  if (OlderThanFixed(qtVersion) && WaylandSession(environment) && xwayland && !chosen)
    return WindowPlatform::kXWayland;
  return WindowPlatform::kQtChoice;
}

}  // namespace rotalux
