#include <gtest/gtest.h>

#include <QApplication>

#include "window_kit/display_font.h"

// Widget tests run without a display, also when CTest lists them at build time.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ROTALUX_TEST_SCALE_FACTOR
  // Every screen has this many device pixels per point.
  qputenv("QT_SCALE_FACTOR", ROTALUX_TEST_SCALE_FACTOR);
#endif
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  rotalux::DisplayFont displayFont;
  displayFont.InstallDisplayFont();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
