#pragma once

#include <array>
#include <functional>
#include <string>

#include "table/message_table.h"

namespace rotalux {

class Prompts;

// Runs each command of the window where Qt calls into the program. Qt
// cannot carry an exception out of an event handler, so a command that
// throws is reported here in the error box, and the table is put back as
// the command found it; the program goes on.
class CommandGuard {
 public:
  CommandGuard(MessageTable& table, Prompts& prompts);

  // Whether the command ended without an exception.
  bool Run(const std::function<void()>& command);

 private:
  MessageTable& table_;
  Prompts& prompts_;
  // Commands run inside commands: a text set by a keyboard button runs the
  // edit's change handler.
  int depth_ = 0;
  // The texts as the last outermost command left them. A text change reaches
  // its handler with the user's edit already in the control, and only these
  // tell what the text was before it.
  std::array<std::u16string, kRowControls> texts_;
};

}  // namespace rotalux
