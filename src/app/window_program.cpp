#include "app/window_program.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_settings.h"
#include "app/window_arguments.h"
#include "app/window_platform.h"
#include "platform/hidapi_backend.h"
#include "platform/udev_monitor.h"
#include "window_kit/display_font.h"
#include "window_kit/qt_prompts.h"

namespace rotalux {

namespace {

constexpr char kApplicationTitle[] = "Rotalux V" ROTALUX_VERSION;
// The name of the desktop entry, which also names the icon.
constexpr char kDesktopId[] = "org.rotalux.Rotalux";
constexpr int kExitUsage = 2;

// What reaches the top is shown, never logged; the program then ends as usual.
void ShowFailure(const QString& message) {
  QMessageBox::critical(nullptr, kApplicationTitle, message);
}

WindowArguments ParseArguments(int argc, char* argv[]) {
  return ParseWindowArguments(std::vector<std::string>(argv + 1, argv + argc));
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

PlatformEnvironment ReadPlatformEnvironment() {
  return {EnvironmentValue("QT_QPA_PLATFORM"), EnvironmentValue("WAYLAND_DISPLAY"),
          EnvironmentValue("XDG_SESSION_TYPE"), EnvironmentValue("DISPLAY")};
}

// Qt reads its arguments and never writes to them.
char platformOption[] = "-platform";
// XWayland first, then Wayland should XWayland not answer: the order in
// which Qt tries them in a Wayland session, turned round.
char xwaylandFirst[] = "xcb;wayland";

// The arguments Qt is given, ended by a null as argv is: the program's own,
// after "-platform xcb;wayland" where the window goes through XWayland.
std::vector<char*> QtArguments(int argc, char* argv[]) {
  std::vector<char*> arguments(argv, argv + argc);
  if (ChooseWindowPlatform(qVersion(), ReadPlatformEnvironment(),
                           std::vector<std::string>(argv + 1, argv + argc)) ==
      WindowPlatform::kXWayland) {
    arguments.insert(arguments.begin() + 1, {platformOption, xwaylandFirst});
  }
  arguments.push_back(nullptr);
  return arguments;
}

}  // namespace

int RunWindowProgram(int argc, char* argv[], const std::function<void(QWidget& window)>& shown) {
  // Help and version need no display, so they are answered before Qt starts.
  const WindowArguments early = ParseArguments(argc, argv);
  if (early.action == WindowArguments::Action::Help) {
    std::fputs(WindowUsage().c_str(), stdout);
    return 0;
  }
  if (early.action == WindowArguments::Action::Version) {
    std::printf("rotalux %s\n", ROTALUX_VERSION);
    return 0;
  }
  // Past a file-size limit a save then fails with EFBIG and is reported,
  // instead of the signal ending the program with the work unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  // Qt keeps its arguments to its end, so they live here.
  std::vector<char*> qtArguments = QtArguments(argc, argv);
  int qtArgc = static_cast<int>(qtArguments.size()) - 1;
  QApplication application(qtArgc, qtArguments.data());
  // Qt has taken its own options out of the arguments by now.
  const WindowArguments arguments = ParseArguments(qtArgc, qtArguments.data());
  if (arguments.action == WindowArguments::Action::Error) {
    std::fprintf(stderr, "rotalux: %s (see rotalux --help)\n", arguments.error.c_str());
    return kExitUsage;
  }
  application.setApplicationDisplayName(kApplicationTitle);
  application.setDesktopFileName(kDesktopId);
  application.setWindowIcon(QIcon::fromTheme(kDesktopId));
  const RunSettings runSettings;
  DisplayFont displayFont;
  displayFont.InstallDisplayFont();
  try {
    QtPrompts prompts;
    HidapiBackend hid;
    UdevMonitor udevMonitor;
    TMainForm mainForm(prompts, hid, udevMonitor);
    prompts.SetParent(&mainForm);
    mainForm.show();
    if (shown) shown(mainForm);
    if (arguments.file) mainForm.OpenFile(*arguments.file);
    application.exec();
  } catch (const std::exception& failure) {
    ShowFailure(QString::fromUtf8(failure.what()));
  } catch (...) {
    ShowFailure(QString());
  }
  displayFont.RemoveDisplayFont();
  return 0;
}

}  // namespace rotalux
