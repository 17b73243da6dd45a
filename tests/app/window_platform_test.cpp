#include "app/window_platform.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

struct PlatformCase {
  const char* what;
  std::string qtVersion;
  PlatformEnvironment environment;
  std::vector<std::string> args;
  WindowPlatform expected;
};

TEST(WindowPlatform, QtBefore65InAWaylandSessionGoesThroughXWaylandUnlessAPlatformIsChosen) {
  const auto x = WindowPlatform::kXWayland;
  const auto qt = WindowPlatform::kQtChoice;
  // A GNOME session on Wayland, with XWayland beside it, and nothing chosen.
  const PlatformEnvironment gnome = {
      .waylandDisplay = "wayland-0", .sessionType = "wayland", .display = ":0"};
  auto choosing = [&gnome](const char* platform) {
    PlatformEnvironment environment = gnome;
    environment.qtPlatform = platform;
    return environment;
  };
  const PlatformCase cases[] = {
      {"Debian 12's Qt", "6.4.2", gnome, {}, x},
      {"the Qt that mended the race", "6.5.0", gnome, {}, qt},
      {"Debian 13's Qt", "6.8.2", gnome, {}, qt},
      {"minor versions compared as numbers", "6.10.0", gnome, {}, qt},
      {"an older major version", "5.15.8", gnome, {}, x},
      {"a version that cannot be read", "six", gnome, {}, qt},
      {"a file to open", "6.4.2", gnome, {"hello.led"}, x},
      // Qt prefers Wayland on either sign of a Wayland session.
      {"only WAYLAND_DISPLAY", "6.4.2", {.waylandDisplay = "wayland-0", .display = ":0"}, {}, x},
      {"WAYLAND_DISPLAY set empty", "6.4.2", {.waylandDisplay = "", .display = ":0"}, {}, x},
      {"only XDG_SESSION_TYPE", "6.4.2", {.sessionType = "wayland", .display = ":0"}, {}, x},
      {"an X11 session", "6.4.2", {.sessionType = "x11", .display = ":0"}, {}, qt},
      // Without XWayland the window stays native.
      {"no DISPLAY", "6.4.2", {.waylandDisplay = "wayland-0", .sessionType = "wayland"}, {}, qt},
      {"an empty DISPLAY",
       "6.4.2",
       {.waylandDisplay = "wayland-0", .sessionType = "wayland", .display = ""},
       {},
       qt},
      // The user's choice of platform holds, whichever it is.
      {"QT_QPA_PLATFORM=wayland", "6.4.2", choosing("wayland"), {}, qt},
      {"QT_QPA_PLATFORM=offscreen", "6.4.2", choosing("offscreen"), {}, qt},
      {"QT_QPA_PLATFORM empty, which Qt ignores", "6.4.2", choosing(""), {}, x},
      {"-platform wayland", "6.4.2", gnome, {"-platform", "wayland"}, qt},
      {"--platform wayland", "6.4.2", gnome, {"--platform", "wayland"}, qt},
      {"-platform after a file", "6.4.2", gnome, {"a.led", "-platform", "wayland"}, qt},
      {"-platform after --, which Qt reads on", "6.4.2", gnome, {"--", "-platform", "x"}, qt},
      // What Qt does not take for a platform is no choice.
      {"-platform with no name", "6.4.2", gnome, {"-platform"}, x},
      {"-platform=wayland", "6.4.2", gnome, {"-platform=wayland"}, x},
      {"---platform", "6.4.2", gnome, {"---platform", "wayland"}, x},
      {"a title that reads -platform", "6.4.2", gnome, {"-qwindowtitle", "-platform", "x"}, x},
      {"an icon named -platform", "6.4.2", gnome, {"--qwindowicon", "-platform", "x"}, x},
  };
  for (const PlatformCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseWindowPlatform(c.qtVersion, c.environment, c.args), c.expected);
  }
}

}  // namespace
}  // namespace rotalux
