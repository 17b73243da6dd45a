#include "app/qt_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace rotalux {
namespace {

// Answers the message box about to open, from inside its own event loop.
void AnswerNextBox(std::function<void(QMessageBox&)> answer, QStringList& shownButtons) {
  QTimer::singleShot(0, [answer = std::move(answer), &shownButtons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
      if (button->isVisible()) shownButtons << button->text();
    answer(*box);
  });
}

TEST(QtPrompts, TheYesNoBoxTellsEscAndTheCloseButtonFromNo) {
  QWidget window;
  window.show();
  QtPrompts prompts(&window);
  struct Case {
    const char* what;
    std::function<void(QMessageBox&)> act;
    Answer expected;
  };
  const Case cases[] = {
      {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, Answer::Yes},
      {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, Answer::No},
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, Answer::Yes},
      {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, Answer::Dismissed},
      {"close button", [](QMessageBox& box) { box.close(); }, Answer::Dismissed},
  };
  for (const Case& c : cases) {
    QStringList shownButtons;
    AnswerNextBox(c.act, shownButtons);
    EXPECT_EQ(prompts.AskYesNo("You want to save the data?", "Warring"), c.expected) << c.what;
    EXPECT_EQ(shownButtons.size(), 2) << c.what;
  }
}

}  // namespace
}  // namespace rotalux
