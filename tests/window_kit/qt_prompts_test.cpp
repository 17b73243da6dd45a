#include "window_kit/qt_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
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

TEST(QtPrompts, TheOkCancelBoxTellsEscAndTheCloseButtonFromCancel) {
  QWidget window;
  window.show();
  QtPrompts prompts(&window);
  struct Case {
    const char* what;
    std::function<void(QMessageBox&)> act;
    OkCancelAnswer expected;
  };
  const Case cases[] = {
      {"OK", [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }, OkCancelAnswer::Ok},
      {"Cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); },
       OkCancelAnswer::Cancel},
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
       OkCancelAnswer::Ok},
      {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
       OkCancelAnswer::Dismissed},
      {"close button", [](QMessageBox& box) { box.close(); }, OkCancelAnswer::Dismissed},
  };
  for (const Case& c : cases) {
    QStringList shownButtons;
    AnswerNextBox(c.act, shownButtons);
    EXPECT_EQ(prompts.AskOkCancel("Data has been changed, the need to save?", "Data archiving"),
              c.expected)
        << c.what;
    EXPECT_EQ(shownButtons.size(), 2) << c.what;
  }
}

// The choice box offers the choices in order, the first one picked; the
// keyboard picks another, Enter takes it and Esc cancels.
TEST(QtPrompts, TheChoiceBoxGivesTheIndexOfThePickedChoiceOrNoneForEsc) {
  QWidget window;
  window.show();
  QtPrompts prompts(&window);
  const std::vector<std::string> choices = {"1-1.2", "1-1.3", "All fans"};
  struct Case {
    std::vector<Qt::Key> keys;
    std::optional<std::size_t> expected;
  };
  for (const Case& c :
       {Case{{Qt::Key_Return}, 0}, Case{{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 2},
        Case{{Qt::Key_Down, Qt::Key_Escape}, std::nullopt}}) {
    QStringList offered;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* combo = dialog->findChild<QComboBox*>();
      ASSERT_NE(combo, nullptr);
      for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
      // Arrows move in the list; Enter and Esc go to the box.
      for (Qt::Key key : c.keys) {
        QTest::keyClick(key == Qt::Key_Down ? static_cast<QWidget*>(combo) : dialog, key);
      }
    });
    EXPECT_EQ(prompts.AskChoice("Send to which fan?", "LED", choices), c.expected);
    EXPECT_EQ(offered, QStringList({"1-1.2", "1-1.3", "All fans"}));
  }
}

}  // namespace
}  // namespace rotalux
