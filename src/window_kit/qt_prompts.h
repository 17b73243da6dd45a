#pragma once

#include <QString>

#include "prompts/prompts.h"

class QWidget;

namespace rotalux {

// The filter entry as Qt's file dialogs take it: "description (pattern)".
QString QtNameFilter(const FileFilter& filter);

// Prompts as modal message boxes and file dialogs over the given window.
class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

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

 private:
  QWidget* parent_;
};

}  // namespace rotalux
