#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <cerrno>

#include "app/qt_translations.h"
#include "app/run_settings.h"
#include "download_window_fixture.h"
#include "window_kit/qt_prompts.h"

namespace rotalux {
namespace {

// Texts as std::string, which a failure prints as text.
std::string CancelOfMessageBox() {
  QMessageBox box(QMessageBox::Question, "Warring", "?", QMessageBox::Ok | QMessageBox::Cancel);
  return box.button(QMessageBox::Cancel)->text().toStdString();
}

// The buttons the Yes/No question shows, and what Esc answers there.
std::pair<std::vector<std::string>, Answer> YesNoBoxAnsweredByEsc(QWidget* window) {
  std::vector<std::string> shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
      if (button->isVisible()) shown.push_back(button->text().toStdString());
    QTest::keyClick(box, Qt::Key_Escape);
  });
  QtPrompts prompts(window);
  const Answer answer = prompts.AskYesNo("You want to save the data?", "Warring");
  return {shown, answer};
}

// The Cancel of Qt's own file dialog, shown as Open shows it.
std::string CancelOfFileDialog(QWidget* window) {
  // The dialog keeps its state in Qt's settings as it goes: in a folder of
  // this run, as in the program, removed at the end of the run.
  static const RunSettings settings;
  QFileDialog dialog(window);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.show();
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  EXPECT_NE(buttons, nullptr);
  return buttons ? buttons->button(QDialogButtonBox::Cancel)->text().toStdString() : "";
}

// Qt's own dialogs and Rotalux's own texts beyond the captions follow the
// interface's language.
class QtLanguageTest : public DownloadWiringTest {
 protected:
  void SetUp() override {
    if (!QFile::exists(QDir(QtTranslations::SystemFolder()).filePath("qtbase_zh_CN.qm")))
      GTEST_SKIP() << "Qt's Chinese translation (qt6-translations-l10n) is not installed";
  }

  // The question and the choices Download offers with two fans connected.
  std::pair<std::string, std::vector<std::string>> FanQuestion() {
    prompts.QueueChoice(std::nullopt);
    Click("BtnSend");
    EXPECT_FALSE(prompts.History().empty());
    EXPECT_FALSE(prompts.Choices().empty());
    if (prompts.History().empty() || prompts.Choices().empty()) return {};
    return {prompts.History().back().text, prompts.Choices().back()};
  }
};

TEST_F(QtLanguageTest, QtsButtonsAndTheFanQuestionSpeakChineseInChineseModeAndEnglishAfter) {
  PlugInFans({{}, {}});
  struct Case {
    const char* button;
    const char* cancel;
    std::vector<std::string> yesNo;
    const char* question;
    const char* all;
  };
  const Case cases[] = {
      {"BtnCn", "取消", {"是(&Y)", "否(&N)"}, "连接了多台风扇。要发送到哪一台？", "所有风扇"},
      {"BtnEng",
       "Cancel",
       {"&Yes", "&No"},
       "Several fans are connected. Send to which fan?",
       "All fans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(c.button);
    EXPECT_EQ(CancelOfMessageBox(), c.cancel);
    EXPECT_EQ(CancelOfFileDialog(&form), c.cancel);
    // The hidden Cancel still takes Esc from the translated Yes and No.
    const auto [shown, answer] = YesNoBoxAnsweredByEsc(&form);
    EXPECT_EQ(shown, c.yesNo);
    EXPECT_EQ(answer, Answer::Dismissed);
    const auto [question, choices] = FanQuestion();
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(choices, (std::vector<std::string>{"1-1", "1-2", c.all}));
  }
}

// The box about a fan this user may not open, in Chinese with the same fix.
TEST_F(QtLanguageTest, AFanThatMayNotBeOpenedIsToldOfInChineseInChineseMode) {
  Click("BtnCn");
  FanBehaviour locked;
  locked.openError = EACCES;
  const std::string fan = PlugInFans({locked})[0];
  ASSERT_EQ(prompts.History().size(), 1u);
  const std::string told = prompts.History()[0].text;
  EXPECT_EQ(told.rfind("无法打开位于 " + fan + " 的风扇：Permission denied\n", 0), 0u) << told;
  for (const char* part : {"只有 root 能打开它", "/etc/udev/rules.d/70-rotalux-fan.rules",
                           "\n  sudo udevadm control --reload\n",
                           "\n  sudo udevadm trigger --subsystem-match=hidraw\n",
                           "rotalux(1) 的 \"THE FAN\" 一节。"}) {
    EXPECT_NE(told.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(prompts.History()[0].caption, "LED");
}

// Without Qt's Chinese on the system, Chinese mode leaves Qt's texts English.
TEST(QtTranslations, AMissingTranslationLeavesQtEnglish) {
  QtTranslations missing(QDir::temp().filePath("no-translations-here"));
  EXPECT_FALSE(missing.SpeakIn(LanguageMode::Chinese));
  EXPECT_EQ(CancelOfMessageBox(), "Cancel");
  EXPECT_TRUE(missing.SpeakIn(LanguageMode::English));
}

}  // namespace
}  // namespace rotalux
