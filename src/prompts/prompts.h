#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rotalux {

// One entry of a file dialog's filter: what the user reads and the names it shows.
struct FileFilter {
  std::string description;
  std::string pattern;

  bool operator==(const FileFilter&) const = default;
};

// How the user left a Yes/No box: Dismissed is Esc or the title bar's
// close button, which choose neither.
enum class Answer { Yes, No, Dismissed };

// How the user left an OK/Cancel box: Dismissed is Esc or the title bar's
// close button here too, apart from the Cancel button.
enum class OkCancelAnswer { Ok, Cancel, Dismissed };

// Where the program shows its notices and asks its questions. The window
// uses message boxes; tests answer from a script, so nothing ever blocks.
// Texts are UTF-8; paths are bytes, as the system names the files.
class Prompts {
 public:
  virtual ~Prompts() = default;

  // The toolkit's plain message box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;

  // A modal box with an OK button and a caption of its own.
  virtual void ShowBox(const std::string& text, const std::string& caption) = 0;

  // The window's About box: the program's icon, the text and an OK button.
  virtual void ShowAbout(const std::string& text, const std::string& caption) = 0;

  // A message box with Yes and No.
  virtual Answer AskYesNo(const std::string& text, const std::string& caption) = 0;

  // A message box with OK and Cancel.
  virtual OkCancelAnswer AskOkCancel(const std::string& text, const std::string& caption) = 0;

  // A box that asks for one of `choices`, the first one offered; the index
  // of the one chosen, or none when the user cancels.
  virtual std::optional<std::size_t> AskChoice(const std::string& text, const std::string& caption,
                                               const std::vector<std::string>& choices) = 0;

  // A box that reports a failure, with an OK button.
  virtual void ShowError(const std::string& text) = 0;

  // The open and save dialogs, showing the files of the filter; the chosen
  // path, or none when the user cancels. Neither adds an extension nor asks
  // about replacing a file.
  virtual std::optional<std::string> AskOpenFileName(const FileFilter& filter) = 0;
  virtual std::optional<std::string> AskSaveFileName(const FileFilter& filter) = 0;
};

}  // namespace rotalux
