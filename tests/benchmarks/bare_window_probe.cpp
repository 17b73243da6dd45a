// The start-up floor: a bare Qt window of the main window's size, started and
// ended at its first paint as window_start_probe is.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

namespace {
constexpr int kWindowWidth = 691;
constexpr int kWindowHeight = 432;
}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(kWindowWidth, kWindowHeight);
  new rotalux::QuitAtFirstPaint(window);
  window.show();
  return application.exec();
}
