/*
 * Starts Qt without a display and, while the object lives, prints only critical and fatal Qt
 * messages, each after the program's name.
 */
#include "command_line/offscreen_gui.h"

#include <cstdio>

namespace rotalux {

namespace {

char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

// The program that Qt's critical messages are from; one a process.
const char* messagesFrom = "";

void KeepCriticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s: %s\n", messagesFrom, qPrintable(message));
  }
}

}  // namespace

OffscreenGui::OffscreenGui(const char* program)
    : argc_(3), argv_{const_cast<char*>(program), kPlatformOption, kOffscreen, nullptr} {
  messagesFrom = program;
  // Installed before the application is built, so messages from its start-up are already filtered.
  previousHandler_ = qInstallMessageHandler(KeepCriticalOnly);
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  // The application goes first, so messages from its shutdown are still filtered.
  app_.reset();
  qInstallMessageHandler(previousHandler_);
}

}  // namespace rotalux
