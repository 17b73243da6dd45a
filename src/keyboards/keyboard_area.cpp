#include "keyboards/keyboard_area.h"

#include <QWidget>

#include "keyboards/symbol_keyboard.h"

namespace rotalux {

namespace {

constexpr QRect kKeyboardPlace(168, 6, 353, 169);

}  // namespace

KeyboardArea BuildKeyboardArea(QWidget* parent, const QFont& captionFont) {
  auto* chinese = new SymbolKeyboard(LanguageMode::Chinese, captionFont, parent);
  chinese->setGeometry(kKeyboardPlace);

  auto* panel = new QWidget(parent);
  panel->setObjectName("EngPanel");
  panel->setGeometry(kKeyboardPlace);
  panel->setAutoFillBackground(true);
  auto* english = new SymbolKeyboard(LanguageMode::English, captionFont, panel);
  english->setGeometry(0, 0, kKeyboardPlace.width(), kKeyboardPlace.height());
  return {chinese, panel, english};
}

}  // namespace rotalux
