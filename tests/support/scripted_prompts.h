#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "prompts/prompts.h"

namespace rotalux {

// Prompts for tests: records what was shown and answers questions and file
// dialogs from queues (No, and Cancel, once a queue is empty).
class ScriptedPrompts : public Prompts {
 public:
  struct Shown {
    std::string text;
    std::string caption;  // empty for the plain message box
    bool question = false;
    bool error = false;
  };

  struct Dialog {
    bool save = false;  // the save dialog, else the open dialog
    FileFilter filter;
  };

  void ShowMessage(const std::string& text) override;
  void ShowBox(const std::string& text, const std::string& caption) override;
  void ShowAbout(const std::string& text, const std::string& caption) override;
  Answer AskYesNo(const std::string& text, const std::string& caption) override;
  OkCancelAnswer AskOkCancel(const std::string& text, const std::string& caption) override;
  std::optional<std::size_t> AskChoice(const std::string& text, const std::string& caption,
                                       const std::vector<std::string>& choices) override;
  void ShowError(const std::string& text) override;
  std::optional<std::string> AskOpenFileName(const FileFilter& filter) override;
  std::optional<std::string> AskSaveFileName(const FileFilter& filter) override;

  // One queue answers both kinds of box, in the order they ask: Yes is OK
  // and No is Cancel. True is Yes or OK, false No or Cancel.
  void QueueAnswer(bool yes) { answers_.push_back(yes ? Answer::Yes : Answer::No); }
  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  // The index the next choice box returns; none cancels it.
  void QueueChoice(std::optional<std::size_t> index) { choiceAnswers_.push_back(index); }
  // The choices each choice box offered, in order.
  const std::vector<std::vector<std::string>>& Choices() const { return choices_; }
  // The path the next file dialog returns; none cancels it.
  void QueueFileName(std::optional<std::string> path) { fileNames_.push_back(std::move(path)); }
  // The next prompt other than an error box throws std::runtime_error(what),
  // as a command failing halfway would.
  void FailNextPrompt(std::string what) { failure_ = std::move(what); }
  const std::vector<Dialog>& Dialogs() const { return dialogs_; }
  const std::vector<Shown>& History() const { return history_; }
  int QuestionCount() const;
  int MessageCount() const;
  void ClearHistory() { history_.clear(); }

 private:
  std::optional<std::string> AnswerDialog(bool save, const FileFilter& filter);
  void ThrowIfFailing();

  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> fileNames_;
  std::deque<std::optional<std::size_t>> choiceAnswers_;
  std::vector<std::vector<std::string>> choices_;
  std::vector<Shown> history_;
  std::vector<Dialog> dialogs_;
  std::optional<std::string> failure_;
};

}  // namespace rotalux
