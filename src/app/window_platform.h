#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rotalux {

// The environment variables by which Qt chooses its platform; each unset
// (nullopt) or its value.
struct PlatformEnvironment {
  std::optional<std::string> qtPlatform{};      // QT_QPA_PLATFORM
  std::optional<std::string> waylandDisplay{};  // WAYLAND_DISPLAY
  std::optional<std::string> sessionType{};     // XDG_SESSION_TYPE
  std::optional<std::string> display{};         // DISPLAY: XWayland's, in a Wayland session
};

enum class WindowPlatform { kQtChoice, kXWayland };

// Qt's Wayland client before 6.5 can crash when a window is hidden just as
// the compositor acknowledges its last frame, which is when a dialog closes.
// So on such a Qt, in a Wayland session as Qt tells one, the window runs
// through XWayland where there is one, unless the user chose a platform:
// QT_QPA_PLATFORM, or -platform NAME (--platform NAME) among `args`, read
// as Qt reads them. `qtVersion` is the running Qt's, as qVersion() gives it
// ("6.4.2"); `args` are those after the program's name.
WindowPlatform ChooseWindowPlatform(const std::string& qtVersion,
                                    const PlatformEnvironment& environment,
                                    const std::vector<std::string>& args);

}  // namespace rotalux
