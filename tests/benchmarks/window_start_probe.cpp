// The window program as `rotalux` runs it, ending after its first paint.
#include "app/window_program.h"
#include "first_paint.h"

int main(int argc, char* argv[]) {
  return rotalux::RunWindowProgram(argc, argv,
                                   [](QWidget& window) { new rotalux::QuitAtFirstPaint(window); });
}
