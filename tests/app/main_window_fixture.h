#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/main_form.h"
#include "app/scripted_prompts.h"
#include "render/line_renderer.h"

namespace rotalux {

// A shown main window whose message boxes are answered by a script.
class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest() : form(prompts) {
    form.show();
    QApplication::setActiveWindow(&form);
  }

  template <typename Control = QWidget>
  Control* Find(const char* name) {
    auto* control = form.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  QLineEdit* Edit(int row) { return form.Row(row - 1).Edit(); }

  // What an input method hands over when the user picks a word.
  static void Commit(QLineEdit* edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
  }

  void Click(const char* buttonName) {
    QTest::mouseClick(Find<QPushButton>(buttonName), Qt::LeftButton);
  }

  ColumnImage Rendered(const QString& text) {
    ColumnImage image{};
    RenderLine(form.Table().Mode, text.toStdU16String(), image);
    return image;
  }

  ScriptedPrompts prompts;
  TMainForm form;
};

}  // namespace rotalux
