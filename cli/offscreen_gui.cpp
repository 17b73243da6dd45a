#include "offscreen_gui.h"

namespace rotalux::cli {

namespace {

char kProgram[] = "rotalux-cli";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

void KeepCriticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "rotalux-cli: %s\n", qPrintable(message));
  }
}

}  // namespace

OffscreenGui::OffscreenGui()
    : argc_(3),
      argv_{kProgram, kPlatformOption, kOffscreen, nullptr},
      previousHandler_(qInstallMessageHandler(KeepCriticalOnly)) {
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  app_.reset();
  qInstallMessageHandler(previousHandler_);
}

}  // namespace rotalux::cli
