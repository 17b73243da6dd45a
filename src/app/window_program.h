#pragma once

#include <QWidget>
#include <functional>

namespace rotalux {

// The window program from its arguments to the end of its event loop: help
// and version, Qt's options, the display font, the window on the real fan
// and udev, and the file given at start. `shown`, when given, is called with
// the window right after it is shown; the start-up benchmark waits there for
// the first paint. Returns the exit status.
int RunWindowProgram(int argc, char* argv[],
                     const std::function<void(QWidget& window)>& shown = nullptr);

}  // namespace rotalux
