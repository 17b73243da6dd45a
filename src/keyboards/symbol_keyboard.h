#pragma once

#include <QScrollArea>
#include <vector>

#include "table/table_types.h"

class QFont;
class QPushButton;

namespace rotalux {

// One on-screen keyboard: a vertically scrolling box of square buttons
// CNBtn<k> or EngBtn<k>, each carrying the tag 100 + k. The buttons get their
// captions from the language setup, not at construction.
class SymbolKeyboard : public QScrollArea {
 public:
  SymbolKeyboard(LanguageMode keyboard, const QFont& captionFont, QWidget* parent);

  void WriteCaptions();
  void ScrollToTop();

  LanguageMode Keyboard() const { return keyboard_; }
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }

 private:
  LanguageMode keyboard_;
  std::vector<QPushButton*> buttons_;
};

}  // namespace rotalux
