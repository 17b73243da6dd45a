#include <QDir>

#include "main_window_fixture.h"

namespace rotalux {
namespace {

// Pictures of the window in both languages for people to compare with the
// layout; nothing is compared here.
TEST_F(MainWindowTest, GrabsTheWindowInBothLanguages) {
  const QString folder = ROTALUX_BINARY_DIR "/screenshots";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (int key : {1, 2, 3, 15, 44, 82, 88, 80, 76, 17, 27, 28}) {
    Click(qPrintable(QStringLiteral("EngBtn%1").arg(key)));
  }
  QTest::keyClicks(Edit(2), "Hello fan");
  EXPECT_TRUE(form.grab().save(folder + "/main-window-en.png"));

  prompts.QueueAnswer(false);
  Click("BtnCn");
  Commit(Edit(1), QStringLiteral("旋转风扇"));
  for (int key : {1, 3, 14, 48}) Click(qPrintable(QStringLiteral("CNBtn%1").arg(key)));
  Commit(Edit(2), QStringLiteral("你好 LED"));
  EXPECT_TRUE(form.grab().save(folder + "/main-window-cn.png"));
}

}  // namespace
}  // namespace rotalux
