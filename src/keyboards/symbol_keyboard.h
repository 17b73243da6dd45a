#pragma once

#include <QScrollArea>
#include <vector>

#include "table/table_types.h"

class QFont;
class QPushButton;

namespace rotalux {

// One on-screen keyboard: a vertically scrolling box of square buttons
// CNBtn<k> or EngBtn<k>, each carrying the tag 100 + k. The buttons get their
// captions from the language setup, not at construction. The keyboard is one
// stop of the Tab chain: one key takes the focus from Tab, the arrow keys
// carry the focus from key to key, and Space, Enter and Return press it.
class SymbolKeyboard : public QScrollArea {
 public:
  SymbolKeyboard(LanguageMode keyboard, const QFont& captionFont, QWidget* parent);

  void WriteCaptions();
  void ScrollToTop();

  LanguageMode Keyboard() const { return keyboard_; }
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MakeTabKey(int key);

  LanguageMode keyboard_;
  // The key that Tab reaches, 1..count.
  int tabKey_ = 1;
  std::vector<QPushButton*> buttons_;
};

}  // namespace rotalux
