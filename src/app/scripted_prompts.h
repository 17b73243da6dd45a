#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/prompts.h"

namespace rotalux {

// Prompts for tests: records what was shown and answers questions from a
// queue (No once the queue is empty).
class ScriptedPrompts : public Prompts {
 public:
  struct Shown {
    std::string text;
    std::string caption;  // empty for the plain message box
    bool question = false;
  };

  void ShowMessage(const std::string& text) override;
  void ShowBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;

  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  const std::vector<Shown>& History() const { return history_; }
  int QuestionCount() const;
  int MessageCount() const;
  void ClearHistory() { history_.clear(); }

 private:
  std::deque<bool> answers_;
  std::vector<Shown> history_;
};

}  // namespace rotalux
