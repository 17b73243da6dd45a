#pragma once

#include "app/prompts.h"

class QWidget;

namespace rotalux {

// Prompts as modal message boxes over the given window.
class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const std::string& text) override;
  void ShowBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;

 private:
  QWidget* parent_;
};

}  // namespace rotalux
