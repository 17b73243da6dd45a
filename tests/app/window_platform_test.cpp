#include "app/window_platform.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

// A GNOME session on Wayland, with XWayland beside it, and nothing chosen.
PlatformEnvironment WaylandWithXWayland() {
  PlatformEnvironment environment;
  environment.waylandDisplay = "wayland-0";
  environment.sessionType = "wayland";
  environment.display = ":0";
  return environment;
}

struct PlatformCase {
  const char* what;
  std::string qtVersion;
  PlatformEnvironment environment;
  std::vector<std::string> args;
  WindowPlatform expected;
};

PlatformEnvironment With(PlatformEnvironment environment,
                         std::optional<std::string> PlatformEnvironment::*variable,
                         std::optional<std::string> value) {
  environment.*variable = std::move(value);
  return environment;
}

TEST(WindowPlatform, QtBefore65InAWaylandSessionGoesThroughXWaylandUnlessAPlatformIsChosen) {
  using E = PlatformEnvironment;
  const PlatformEnvironment wayland = WaylandWithXWayland();
  const auto x = WindowPlatform::kXWayland;
  const auto qt = WindowPlatform::kQtChoice;
  const PlatformCase cases[] = {
      {"Debian 12's Qt", "6.4.2", wayland, {}, x},
      {"the Qt that mended the race", "6.5.0", wayland, {}, qt},
      {"Debian 13's Qt", "6.8.2", wayland, {}, qt},
      {"minor versions compared as numbers", "6.10.0", wayland, {}, qt},
      {"an older major version", "5.15.8", wayland, {}, x},
      {"a version that cannot be read", "six", wayland, {}, qt},
      {"a file to open", "6.4.2", wayland, {"hello.led"}, x},
      // Qt prefers Wayland on either sign of a Wayland session.
      {"only WAYLAND_DISPLAY", "6.4.2", With(wayland, &E::sessionType, std::nullopt), {}, x},
      {"WAYLAND_DISPLAY set empty",
       "6.4.2",
       With(With(wayland, &E::sessionType, std::nullopt), &E::waylandDisplay, ""),
       {},
       x},
      {"only XDG_SESSION_TYPE", "6.4.2", With(wayland, &E::waylandDisplay, std::nullopt), {}, x},
      {"an X11 session",
       "6.4.2",
       With(With(wayland, &E::sessionType, "x11"), &E::waylandDisplay, std::nullopt),
       {},
       qt},
      // Without XWayland the window stays native.
      {"no DISPLAY", "6.4.2", With(wayland, &E::display, std::nullopt), {}, qt},
      {"an empty DISPLAY", "6.4.2", With(wayland, &E::display, ""), {}, qt},
      // The user's choice of platform holds, whichever it is.
      {"QT_QPA_PLATFORM=wayland", "6.4.2", With(wayland, &E::qtPlatform, "wayland"), {}, qt},
      {"QT_QPA_PLATFORM=offscreen", "6.4.2", With(wayland, &E::qtPlatform, "offscreen"), {}, qt},
      {"QT_QPA_PLATFORM empty, which Qt ignores",
       "6.4.2",
       With(wayland, &E::qtPlatform, ""),
       {},
       x},
      {"-platform wayland", "6.4.2", wayland, {"-platform", "wayland"}, qt},
      {"--platform wayland", "6.4.2", wayland, {"--platform", "wayland"}, qt},
      {"-platform after a file", "6.4.2", wayland, {"a.led", "-platform", "wayland"}, qt},
      {"-platform after --, which Qt reads on", "6.4.2", wayland, {"--", "-platform", "x"}, qt},
      // What Qt does not take for a platform is no choice.
      {"-platform with no name", "6.4.2", wayland, {"-platform"}, x},
      {"-platform=wayland", "6.4.2", wayland, {"-platform=wayland"}, x},
      {"---platform", "6.4.2", wayland, {"---platform", "wayland"}, x},
      {"a title that reads -platform", "6.4.2", wayland, {"-qwindowtitle", "-platform", "x"}, x},
      {"an icon named -platform", "6.4.2", wayland, {"--qwindowicon", "-platform", "x"}, x},
  };
  for (const PlatformCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseWindowPlatform(c.qtVersion, c.environment, c.args), c.expected);
  }
}

}  // namespace
}  // namespace rotalux
