#include "support/scripted_prompts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rotalux {

void ScriptedPrompts::ThrowIfFailing() {
  if (failure_) throw std::runtime_error(*std::exchange(failure_, std::nullopt));
}

void ScriptedPrompts::ShowMessage(const std::string& text) {
  ThrowIfFailing();
  history_.push_back({text, "", false});
}

void ScriptedPrompts::ShowBox(const std::string& text, const std::string& caption) {
  ThrowIfFailing();
  history_.push_back({text, caption, false});
}

void ScriptedPrompts::ShowAbout(const std::string& text, const std::string& caption) {
  ThrowIfFailing();
  history_.push_back({text, caption, false});
}

Answer ScriptedPrompts::AskYesNo(const std::string& text, const std::string& caption) {
  ThrowIfFailing();
  history_.push_back({text, caption, true});
  if (answers_.empty()) return Answer::No;
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

OkCancelAnswer ScriptedPrompts::AskOkCancel(const std::string& text, const std::string& caption) {
  switch (AskYesNo(text, caption)) {
    case Answer::Yes:
      return OkCancelAnswer::Ok;
    case Answer::No:
      return OkCancelAnswer::Cancel;
    case Answer::Dismissed:
      break;
  }
  return OkCancelAnswer::Dismissed;
}

std::optional<std::size_t> ScriptedPrompts::AskChoice(const std::string& text,
                                                      const std::string& caption,
                                                      const std::vector<std::string>& choices) {
  ThrowIfFailing();
  history_.push_back({text, caption, true});
  choices_.push_back(choices);
  if (choiceAnswers_.empty()) return std::nullopt;
  const std::optional<std::size_t> answer = choiceAnswers_.front();
  choiceAnswers_.pop_front();
  return answer;
}

void ScriptedPrompts::ShowError(const std::string& text) {
  history_.push_back({text, "", false, true});
}

std::optional<std::string> ScriptedPrompts::AskOpenFileName(const FileFilter& filter) {
  return AnswerDialog(false, filter);
}

std::optional<std::string> ScriptedPrompts::AskSaveFileName(const FileFilter& filter) {
  return AnswerDialog(true, filter);
}

std::optional<std::string> ScriptedPrompts::AnswerDialog(bool save, const FileFilter& filter) {
  ThrowIfFailing();
  dialogs_.push_back({save, filter});
  if (fileNames_.empty()) return std::nullopt;
  std::optional<std::string> path = std::move(fileNames_.front());
  fileNames_.pop_front();
  return path;
}

int ScriptedPrompts::QuestionCount() const {
  return static_cast<int>(
      std::count_if(history_.begin(), history_.end(), [](const Shown& s) { return s.question; }));
}

int ScriptedPrompts::MessageCount() const {
  return static_cast<int>(history_.size()) - QuestionCount();
}

}  // namespace rotalux
