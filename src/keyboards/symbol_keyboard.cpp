#include "keyboards/symbol_keyboard.h"

#include <QPushButton>
#include <QScrollBar>

#include "keyboards/key_names.h"
#include "keyboards/keyboard_keys.h"

namespace rotalux {

namespace {

constexpr char kKeyDescription[] = "Puts this character into the current line at the caret";

}  // namespace

SymbolKeyboard::SymbolKeyboard(LanguageMode keyboard, const QFont& captionFont, QWidget* parent)
    : QScrollArea(parent), keyboard_(keyboard) {
  const bool chinese = keyboard == LanguageMode::Chinese;
  setObjectName(chinese ? "CNScrollBox" : "EngScrollBox");
  setAccessibleName(chinese ? "Chinese symbol keyboard" : "English symbol keyboard");
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* keys = new QWidget;
  const int count = KeyCount(keyboard);
  for (int key = 1; key <= count; ++key) {
    auto* button = new QPushButton(keys);
    button->setObjectName(QStringLiteral("%1%2").arg(chinese ? "CNBtn" : "EngBtn").arg(key));
    button->setProperty("Tag", KeyTag(key));
    button->setFont(captionFont);
    // Read out by what it shows: the caption is a code of the display font's pictures.
    button->setAccessibleName(QString::fromStdString(KeyName(keyboard, key)));
    button->setAccessibleDescription(kKeyDescription);
    // Taking the focus would drop the edit's selection, in front of which the key inserts.
    button->setFocusPolicy(Qt::NoFocus);
    const KeyPosition place = KeyPlace(key);
    button->setGeometry(place.x, place.y, kKeySize, kKeySize);
    buttons_.push_back(button);
  }
  const KeyPosition last = KeyPlace(count);
  keys->resize(KeyPlace(kKeysPerRow).x + kKeySize + kKeyMargin, last.y + kKeySize + kKeyMargin);
  setWidget(keys);
}

void SymbolKeyboard::WriteCaptions() {
  for (int key = 1; key <= static_cast<int>(buttons_.size()); ++key) {
    buttons_[key - 1]->setText(QString::fromStdU16String(KeyCaption(keyboard_, key)));
  }
}

void SymbolKeyboard::ScrollToTop() {
  verticalScrollBar()->setValue(0);
}

}  // namespace rotalux
