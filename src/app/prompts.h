#pragma once

#include <string>

namespace rotalux {

// Where the program shows its notices and asks its questions. The window
// uses message boxes; tests answer from a script, so nothing ever blocks.
// Texts are UTF-8.
class Prompts {
 public:
  virtual ~Prompts() = default;

  // The toolkit's plain message box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;

  // A modal box with an OK button and a caption of its own.
  virtual void ShowBox(const std::string& text, const std::string& caption) = 0;

  // A message box with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

}  // namespace rotalux
