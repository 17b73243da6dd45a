/*
 * Shows each prompt as a modal QMessageBox over the parent window, so a call returns only once the
 * box is closed.
 */
#include "app/qt_prompts.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

namespace rotalux {

void QtPrompts::ShowMessage(const std::string& text) {
  // A plain notice carries the application's title, as the toolkit's own does.
  QMessageBox::information(parent_, QGuiApplication::applicationDisplayName(),
                           QString::fromStdString(text));
}

void QtPrompts::ShowBox(const std::string& text, const std::string& caption) {
  QMessageBox::information(parent_, QString::fromStdString(caption), QString::fromStdString(text));
}

bool QtPrompts::AskYesNo(const std::string& text, const std::string& caption) {
  // Yes is the default button, so Enter gives true; closing the box with Escape counts as No and
  // gives false.
  return QMessageBox::question(parent_, QString::fromStdString(caption),
                               QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace rotalux
