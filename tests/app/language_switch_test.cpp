#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

// The language buttons: the question to save, the rows, captions and keyboards.
class LanguageSwitchTest : public MainWindowFixture {};

TEST_F(LanguageSwitchTest, EnglishButtonInEnglishModeChangesNothing) {
  QTest::keyClicks(Edit(1), "AB");
  Find<QComboBox>("CBA1")->setCurrentIndex(4);
  Edit(2)->setFocus();
  Click("BtnEng");
  EXPECT_EQ(Edit(1)->text(), "AB");
  EXPECT_EQ(Find<QComboBox>("CBA1")->currentIndex(), 4);
  EXPECT_TRUE(Edit(2)->isEnabled());
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(LanguageSwitchTest, SwitchToChineseAsksForAChangedTableThenResetsRowsAndCaptions) {
  for (int row = 1; row <= 3; ++row) QTest::keyClicks(Edit(row), "AB");
  Find<QComboBox>("CBB2")->setCurrentIndex(3);
  const ColumnImage image = form.Table().ColumnImages[1];
  prompts.QueueAnswer(false);
  Click("BtnCn");

  ASSERT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History()[0].text, "You want to save the data?");
  EXPECT_EQ(prompts.History()[0].caption, "Warring");
  EXPECT_EQ(form.Table().Mode, LanguageMode::Chinese);
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(Edit(row)->text(), "") << row;
    EXPECT_EQ(Edit(row)->isEnabled(), row == 1) << row;
  }
  EXPECT_EQ(Find<QComboBox>("CBA2")->currentText(), "从左到右开    ");
  EXPECT_EQ(Find<QComboBox>("CBB2")->currentText(), "从左到右关    ");
  EXPECT_EQ(Find<QComboBox>("CBC2")->currentText(), "不转动    ");
  EXPECT_EQ(Find<QComboBox>("CBA1")->itemText(2), "从两边到中间开    ");
  // Images and RowsInUse stay until the user types, paints, clears or opens.
  EXPECT_EQ(form.Table().ColumnImages[1], image);
  EXPECT_EQ(form.Table().RowsInUse, 3);
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_EQ(form.Table().CurrentLine, 0);
  EXPECT_TRUE(Edit(1)->hasFocus());
  EXPECT_FALSE(Find("EngPanel")->isVisible());
  EXPECT_TRUE(Find("CNScrollBox")->isVisible());
}

TEST_F(LanguageSwitchTest, EachLanguageWritesItsCaptionsAndKeyboard) {
  struct Case {
    const char* control;
    const char* chinese;
    const char* english;
  };
  const Case cases[] = {
      {"BtnStart", "开始   ", "Start     "},
      {"BtnSend", "发送   ", "Download  "},
      {"BtnExit", "退出    ", "Exit        "},
      {"DisplayDataLabel", "显示内容   ", "Dispaly Data"},
      {"TurnOptionLabel", "旋转方式\t  ", "Turn Option"},
      // The hints on the limits are the same in both, blanks and all.
      {"Label2", "中文最多12个汉字               ", "中文最多12个汉字               "},
      {"Label3", "English up to 26 characters        ", "English up to 26 characters        "},
  };
  auto textOf = [this](const char* control) {
    if (auto* button = form.findChild<QAbstractButton*>(control)) return button->text();
    return Find<QLabel>(control)->text();
  };
  Click("BtnCn");
  for (const Case& c : cases)
    EXPECT_EQ(textOf(c.control), QString::fromUtf8(c.chinese)) << c.control;
  EXPECT_EQ(Find<QPushButton>("CNBtn1")->text(), QStringLiteral("\u00B0"));
  EXPECT_EQ(Find<QPushButton>("CNBtn21")->text(), "&&");
  EXPECT_EQ(Find<QComboBox>("CBC1")->itemText(2), "逆时针转    ");

  Click("BtnEng");
  for (const Case& c : cases)
    EXPECT_EQ(textOf(c.control), QString::fromUtf8(c.english)) << c.control;
  EXPECT_EQ(Find<QPushButton>("EngBtn10")->text(), QStringLiteral("\u00AA"));
  EXPECT_EQ(Find<QComboBox>("CBB1")->itemText(3), "From middle to two nearby    ");
  EXPECT_EQ(Find<QComboBox>("CBC1")->itemText(2), "Counterclockwise   ");
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(LanguageSwitchTest, LanguageSetupScrollsTheKeyboardBackToTheTop) {
  auto* keys = Find<QScrollArea>("EngScrollBox");
  keys->verticalScrollBar()->setValue(keys->verticalScrollBar()->maximum());
  ASSERT_GT(keys->verticalScrollBar()->value(), 0);
  form.SetupEnglish();
  EXPECT_EQ(keys->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace rotalux
