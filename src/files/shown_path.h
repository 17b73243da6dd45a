#pragma once

#include <string>
#include <string_view>

namespace rotalux {

// A file name as a one-line message shows it. Names on Linux are bytes: a
// byte that is not part of valid UTF-8 is shown as "\xNN", and control
// characters as "\n", "\r", "\t" or "\xNN" (C1 controls as "\u0080".."\u009f"),
// so that no name can break a message in two or steer the terminal.
std::string ShownPath(std::string_view path);

}  // namespace rotalux
