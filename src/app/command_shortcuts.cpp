#include "app/command_shortcuts.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace rotalux {

namespace {

struct CommandShortcut {
  const char* button;
  QKeyCombination keys;
};

constexpr CommandShortcut kShortcuts[] = {
    {"BtnOpen", Qt::CTRL | Qt::Key_O},
    {"BtnSave", Qt::CTRL | Qt::Key_S},
    {"BtnExit", Qt::CTRL | Qt::Key_Q},
    {"BtnStart", QKeyCombination(Qt::Key_F5)},
    {"BtnStop", QKeyCombination(Qt::Key_Escape)},
};

QPushButton* ButtonOf(QWidget* form, const CommandShortcut& shortcut) {
  return form->findChild<QPushButton*>(shortcut.button);
}

}  // namespace

void AddCommandShortcuts(QWidget* form) {
  for (const CommandShortcut& shortcut : kShortcuts) {
    QObject::connect(new QShortcut(QKeySequence(shortcut.keys), form), &QShortcut::activated,
                     ButtonOf(form, shortcut), &QPushButton::click);
  }
}

void WriteShortcutTips(QWidget* form) {
  for (const CommandShortcut& shortcut : kShortcuts) {
    QPushButton* button = ButtonOf(form, shortcut);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(
        button->text().trimmed(), QKeySequence(shortcut.keys).toString(QKeySequence::NativeText)));
  }
}

}  // namespace rotalux
