#include "support/scripted_prompts.h"

#include <algorithm>

namespace rotalux {

void ScriptedPrompts::ShowMessage(const std::string& text) {
  history_.push_back({text, "", false});
}

void ScriptedPrompts::ShowBox(const std::string& text, const std::string& caption) {
  history_.push_back({text, caption, false});
}

bool ScriptedPrompts::AskYesNo(const std::string& text, const std::string& caption) {
  history_.push_back({text, caption, true});
  if (answers_.empty()) return false;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

bool ScriptedPrompts::AskOkCancel(const std::string& text, const std::string& caption) {
  return AskYesNo(text, caption);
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
