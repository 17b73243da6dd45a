#include "app/window_program.h"

int main(int argc, char* argv[]) {
  return rotalux::RunWindowProgram(argc, argv);
}
