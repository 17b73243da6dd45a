#include "window_kit/qt_prompts.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace rotalux {

namespace {

// The name as the system spells it, in bytes.
std::optional<std::string> ChosenPath(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

}  // namespace

QString QtNameFilter(const FileFilter& filter) {
  return QString::fromStdString(filter.description) + " (" +
         QString::fromStdString(filter.pattern) + ")";
}

void QtPrompts::ShowMessage(const std::string& text) {
  // A plain notice carries the application's title, as the toolkit's own does.
  QMessageBox::information(parent_, QGuiApplication::applicationDisplayName(),
                           QString::fromStdString(text));
}

void QtPrompts::ShowBox(const std::string& text, const std::string& caption) {
  QMessageBox::information(parent_, QString::fromStdString(caption), QString::fromStdString(text));
}

void QtPrompts::ShowAbout(const std::string& text, const std::string& caption) {
  QMessageBox::about(parent_, QString::fromStdString(caption), QString::fromStdString(text));
}

Answer QtPrompts::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  // Qt makes No the answer to Esc and to the close button when the box has
  // no Cancel. A hidden Cancel takes both, so the box still shows Yes and No.
  box.addButton(QMessageBox::Cancel)->hide();
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Dismissed;
  }
}

OkCancelAnswer QtPrompts::AskOkCancel(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Ok);
  // Qt makes Cancel the answer to Esc and to the close button. A hidden
  // button takes both instead, so Cancel means only its own click.
  QPushButton* dismiss = box.addButton(QMessageBox::Close);
  dismiss->hide();
  box.setEscapeButton(dismiss);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return OkCancelAnswer::Ok;
    case QMessageBox::Cancel:
      return OkCancelAnswer::Cancel;
    default:
      return OkCancelAnswer::Dismissed;
  }
}

std::optional<std::size_t> QtPrompts::AskChoice(const std::string& text, const std::string& caption,
                                                const std::vector<std::string>& choices) {
  QStringList items;
  for (const std::string& choice : choices) items << QString::fromStdString(choice);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(parent_, QString::fromStdString(caption),
                                               QString::fromStdString(text), items, 0, false, &ok);
  const qsizetype index = items.indexOf(chosen);
  if (!ok || index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void QtPrompts::ShowError(const std::string& text) {
  QMessageBox::critical(parent_, QGuiApplication::applicationDisplayName(),
                        QString::fromStdString(text));
}

std::optional<std::string> QtPrompts::AskOpenFileName(const FileFilter& filter) {
  return ChosenPath(
      QFileDialog::getOpenFileName(parent_, QString(), QString(), QtNameFilter(filter)));
}

std::optional<std::string> QtPrompts::AskSaveFileName(const FileFilter& filter) {
  // The program asks about replacing the file itself, under the name it writes.
  return ChosenPath(QFileDialog::getSaveFileName(parent_, QString(), QString(),
                                                 QtNameFilter(filter), nullptr,
                                                 QFileDialog::DontConfirmOverwrite));
}

}  // namespace rotalux
