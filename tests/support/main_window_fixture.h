#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/main_form.h"
#include "fake_fans/simulated_hid.h"
#include "render/line_renderer.h"
#include "support/active_window.h"
#include "support/scripted_prompts.h"

namespace rotalux {

// A shown main window whose message boxes are answered by a script and
// whose HID interfaces are simulated (no fan unless a test adds one).
class MainWindowFixture : public ::testing::Test {
 protected:
  MainWindowFixture() : form(prompts, hid, hid) {
    hid.SetPoster(PostToEventLoop);
    form.show();
    EXPECT_TRUE(ActivateWindow(form));
  }

  // Device changes reach the window through its event loop, as the real ones do.
  static void PostToEventLoop(std::function<void()> job) {
    QTimer::singleShot(0, qApp, std::move(job));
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

  // Runs the event loop until `condition` holds. There is no bound: only the
  // test's CTest timeout ends a wait for something that never happens.
  template <typename Condition>
  static void WaitUntil(Condition condition) {
    while (!condition()) QTest::qWait(1);
  }

  ColumnImage Rendered(const QString& text) {
    ColumnImage image{};
    RenderLine(form.Table().Mode, text.toStdU16String(), image);
    return image;
  }

  ScriptedPrompts prompts;
  SimulatedHid hid;
  TMainForm form;
};

}  // namespace rotalux
