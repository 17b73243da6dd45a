#include "keyboards/symbol_keyboard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

#include "keyboards/key_names.h"
#include "keyboards/keyboard_keys.h"
#include "keyboards/keyboard_walk.h"

namespace rotalux {

namespace {

constexpr char kKeyDescription[] = "Puts this character into the current line at the caret";
constexpr char kKeyDescriptionChinese[] = "在当前行的光标处插入此字符";

std::optional<KeyStep> StepOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return KeyStep::Left;
    case Qt::Key_Right:
      return KeyStep::Right;
    case Qt::Key_Up:
      return KeyStep::Up;
    case Qt::Key_Down:
      return KeyStep::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

SymbolKeyboard::SymbolKeyboard(LanguageMode keyboard, const QFont& captionFont, QWidget* parent)
    : QScrollArea(parent), keyboard_(keyboard) {
  const bool chinese = keyboard == LanguageMode::Chinese;
  setObjectName(chinese ? "CNScrollBox" : "EngScrollBox");
  setAccessibleName(chinese ? "中文符号键盘" : "English symbol keyboard");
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
    // Read out by what it shows: the caption is a code of the display font's
    // pictures. A keyboard is shown only while the interface speaks its language.
    button->setAccessibleName(QString::fromStdString(KeyName(keyboard, key, keyboard)));
    button->setAccessibleDescription(chinese ? kKeyDescriptionChinese : kKeyDescription);
    // A click never takes the focus: that would drop the edit's selection, in
    // front of which the key inserts. Only the key Tab reaches may take it.
    button->setFocusPolicy(key == tabKey_ ? Qt::TabFocus : Qt::NoFocus);
    button->installEventFilter(this);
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

bool SymbolKeyboard::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area watches its own widget through this filter too.
  auto* key = qobject_cast<QPushButton*>(watched);
  if (!key) return QScrollArea::eventFilter(watched, event);
  const int number = KeyOfTag(key->property("Tag").toInt());
  if (event->type() == QEvent::FocusIn) {
    // However the key got the focus, it is now the one Tab comes back to.
    MakeTabKey(number);
    ensureWidgetVisible(key, 0, kKeyMargin);
  }
  if (event->type() != QEvent::KeyPress) return QScrollArea::eventFilter(watched, event);
  const auto* press = static_cast<QKeyEvent*>(event);
  if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
    // The window is no dialog: Qt would leave Enter to a default button.
    if (!press->isAutoRepeat()) key->click();
    return true;
  }
  const std::optional<KeyStep> step = StepOf(press->key());
  if (!step) return QScrollArea::eventFilter(watched, event);
  MakeTabKey(KeyReached(static_cast<int>(buttons_.size()), number, *step));
  // A move by keyboard, so that the style keeps drawing the focus.
  buttons_[tabKey_ - 1]->setFocus(Qt::TabFocusReason);
  return true;
}

void SymbolKeyboard::MakeTabKey(int key) {
  buttons_[tabKey_ - 1]->setFocusPolicy(Qt::NoFocus);
  tabKey_ = key;
  buttons_[tabKey_ - 1]->setFocusPolicy(Qt::TabFocus);
}

}  // namespace rotalux
