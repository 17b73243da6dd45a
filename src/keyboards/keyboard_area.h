#pragma once

class QFont;
class QWidget;

namespace rotalux {

class SymbolKeyboard;

// The two keyboards in one place: CNScrollBox, and over it EngPanel holding
// EngScrollBox. English mode shows EngPanel, Chinese mode hides it.
struct KeyboardArea {
  SymbolKeyboard* CNScrollBox;
  QWidget* EngPanel;
  SymbolKeyboard* EngScrollBox;
};

KeyboardArea BuildKeyboardArea(QWidget* parent, const QFont& captionFont);

}  // namespace rotalux
