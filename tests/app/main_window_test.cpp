#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

// The main window as it opens, its controls and its rows.
class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, NewWindowIsEnglishEmptyWithOnlyRow1EnabledGrayPreviewAndCentred) {
  EXPECT_EQ(form.size(), QSize(691, 432));
  const QRect screen = form.screen()->geometry();
  const QSize outer = form.frameGeometry().size();
  EXPECT_EQ(form.pos(),
            QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
  EXPECT_EQ(form.windowTitle(), "Rotalux - LED fan message editor");
  EXPECT_EQ(form.Table().Mode, LanguageMode::English);
  for (int row = 1; row <= 8; ++row) {
    EXPECT_TRUE(Edit(row)->isVisible()) << row;
    EXPECT_EQ(Edit(row)->isEnabled(), row == 1) << row;
    EXPECT_EQ(Edit(row)->text(), "") << row;
    EXPECT_EQ(Edit(row)->maxLength(), 26) << row;
  }
  EXPECT_EQ(Find<QComboBox>("CBA5")->currentText(), "Left to Right    ");
  EXPECT_EQ(Find<QComboBox>("CBB5")->currentText(), "From left to right    ");
  EXPECT_EQ(Find<QComboBox>("CBC5")->currentText(), "No turn   ");
  EXPECT_EQ(Find<QComboBox>("CBB1")->count(), 6);
  EXPECT_EQ(Find<QComboBox>("CBC1")->count(), 3);
  EXPECT_EQ(Find<QLabel>("ImageLed")->pixmap().toImage().pixelColor(80, 80), QColor(128, 128, 128));
  EXPECT_TRUE(Find("EngPanel")->isVisible());
  EXPECT_FALSE(Find("Label4")->isVisible());
  EXPECT_EQ(Find<QPushButton>("EngBtn17")->text(), "&&");
  EXPECT_FALSE(form.Table().Modified);
  form.close();
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem) {
  struct Case {
    const char* name;
    QRect geometry;
  };
  const Case cases[] = {
      {"Label6", {219, 0, 258, 45}},        {"GroupBox3", {2, 44, 689, 200}},
      {"DataScrollBox", {8, 30, 678, 167}}, {"ME1", {24, 8, 204, 23}},
      {"ME12", {24, 294, 204, 23}},         {"CBA3", {246, 60, 129, 21}},
      {"CBB8", {382, 190, 129, 21}},        {"CBC2", {528, 34, 129, 21}},
      {"GroupBox2", {170, 237, 521, 177}},  {"GroupBox4", {0, 0, 169, 177}},
      {"BtnCn", {6, 13, 65, 31}},           {"BtnEng", {94, 13, 65, 30}},
      {"BtnOpen", {94, 49, 65, 25}},        {"BtnExit", {94, 143, 65, 25}},
      {"CNScrollBox", {168, 6, 353, 169}},  {"EngPanel", {168, 6, 353, 169}},
      {"EngScrollBox", {0, 0, 353, 169}},   {"CNBtn109", {168, 528, 33, 33}},
      {"EngBtn9", {8, 48, 33, 33}},         {"Panel1", {2, 243, 170, 172}},
      {"ImageLed", {4, 6, 160, 160}},       {"USBStatusBar", {0, 413, 691, 19}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.name)->geometry(), c.geometry) << c.name;
  EXPECT_EQ(Find("L8")->y(), 197);
  EXPECT_EQ(Find("CBC7")->property("Tag"), 7);
  EXPECT_EQ(Find("ME11")->property("Tag"), 11);
  EXPECT_EQ(Find("CNBtn109")->property("Tag"), 209);
  EXPECT_EQ(Find("EngBtn105")->property("Tag"), 205);
}

// The "?" sits in space of its own; the button and F1 show the About box.
TEST_F(MainWindowTest, AboutComesFromTheQuestionMarkAndF1AndCoversNoControl) {
  auto* about = Find<QToolButton>("BtnAbout");
  ASSERT_TRUE(about->isVisible());
  for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control == about || !control->isVisible()) continue;
    EXPECT_FALSE(control->geometry().intersects(about->geometry()))
        << control->objectName().toStdString();
  }
  EXPECT_EQ(Find<QLabel>("Label1")->text(), "V" ROTALUX_VERSION);

  QTest::mouseClick(about, Qt::LeftButton);
  QTest::keyClick(&form, Qt::Key_F1);
  ASSERT_EQ(prompts.History().size(), 2u);
  for (const ScriptedPrompts::Shown& shown : prompts.History()) {
    EXPECT_EQ(shown.caption, "About Rotalux");
    EXPECT_EQ(shown.text.rfind("Rotalux " ROTALUX_VERSION "\n", 0), 0u) << shown.text;
    for (const char* named : {"GNU General Public License, version 2 or (at your option) any later",
                              "WenQuanYi Bitmap Song", "Terminus Font", "misc-fixed",
                              "SIL Open Font License 1.1", "\"kvr\"", "NOTICE"}) {
      EXPECT_NE(shown.text.find(named), std::string::npos) << named;
    }
  }
  EXPECT_FALSE(form.Table().Modified);
}

// In Chinese mode the About box and the "?" speak Chinese, with the version
// and the same names of fonts and licences.
TEST_F(MainWindowTest, AboutSpeaksChineseInChineseMode) {
  Click("BtnCn");
  auto* about = Find<QToolButton>("BtnAbout");
  EXPECT_EQ(about->toolTip(), QString::fromUtf8("关于 Rotalux (F1)"));
  QTest::mouseClick(about, Qt::LeftButton);
  ASSERT_EQ(prompts.History().size(), 1u);
  const ScriptedPrompts::Shown& shown = prompts.History()[0];
  EXPECT_EQ(shown.caption, "关于 Rotalux");
  EXPECT_EQ(shown.text.rfind("Rotalux " ROTALUX_VERSION "\n", 0), 0u) << shown.text;
  for (const char* named : {"许可证：GNU 通用公共许可证第 2 版", "文泉驿点阵宋体", "Terminus Font",
                            "misc-fixed", "SIL Open Font License 1.1", "“kvr”", "NOTICE"}) {
    EXPECT_NE(shown.text.find(named), std::string::npos) << named;
  }
}

TEST_F(MainWindowTest, EditsAndKeysShowTheDisplayFontAtTheirSizes) {
  EXPECT_EQ(QFontInfo(Edit(1)->font()).family(), "kvr");
  EXPECT_EQ(Edit(1)->font().pixelSize(), 15);
  EXPECT_EQ(QFontInfo(Find("EngBtn1")->font()).family(), "kvr");
  EXPECT_EQ(Find("CNBtn1")->font().pixelSize(), 25);
}

TEST_F(MainWindowTest, StatusBarShowsContactLineAndUsbState) {
  auto* bar = Find<QStatusBar>("USBStatusBar");
  const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 2);
  EXPECT_FALSE(panels[0]->text().isEmpty());
  EXPECT_EQ(panels[0]->width(), 500);
  EXPECT_EQ(panels[1]->width(), 180);
  EXPECT_EQ(panels[1]->text(), "USB Disconnect.");
  const std::string fan = hid.AddFan();
  hid.Unplug(fan);
  hid.Plug(fan);
  WaitUntil([&] { return panels[1]->text() == "USB Connected."; });
}

TEST_F(MainWindowTest, TypingIntoRow1RendersEnablesRow2AndMarksModified) {
  QTest::keyClicks(Edit(1), "AB");
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered("AB"));
  EXPECT_TRUE(Edit(2)->isEnabled());
  EXPECT_TRUE(Find("CBC2")->isEnabled());
  EXPECT_FALSE(Edit(3)->isEnabled());
  EXPECT_EQ(form.Table().RowsInUse, 1);
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_TRUE(prompts.History().empty());
}

// The entry rules themselves, which text is refused or cut in each mode, are
// tested in tests/render (entry_rules_test.cpp, row_edit_test.cpp). The window
// tests below check only that the window applies them: the message box, the
// edit's text cut with its caret, and the line drawn.

TEST_F(MainWindowTest, EnglishBadCharacterShowsMessageAndStaysAsBlankColumn) {
  Commit(Edit(1), QStringLiteral("A\u00E9B"));
  ASSERT_EQ(prompts.MessageCount(), 1);
  EXPECT_EQ(prompts.History()[0].text, "The character input does not meet the requirement!");
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("A\u00E9B"));
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered(QStringLiteral("A\u00E9B")));
}

TEST_F(MainWindowTest, ChineseTextCutToTheLineLeavesTheCaretAtTheEndOfTheEdit) {
  Click("BtnCn");
  const QString twelve = QStringLiteral("一二三四五六七八九十百千");
  Commit(Edit(1), twelve);
  Edit(1)->setCursorPosition(0);
  Commit(Edit(1), QStringLiteral("万"));
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("万") + twelve.left(11));
  EXPECT_EQ(Edit(1)->cursorPosition(), 12);
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered(Edit(1)->text()));
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(MainWindowTest, TypingAndInputMethodStopAt26Characters) {
  QTest::keyClicks(Edit(1), QString(30, 'x'));
  EXPECT_EQ(Edit(1)->text(), QString(26, 'x'));
  Commit(Edit(2), QString(30, 'y'));
  EXPECT_EQ(Edit(2)->text(), QString(26, 'y'));
}

TEST_F(MainWindowTest, LongTextSetByProgramStaysWholeUntilTheUserChangesIt) {
  const QString longText(30, 'z');
  form.Table().SuppressEditChange = true;
  form.Row(0).SetText(longText.toStdU16String());
  form.Table().SuppressEditChange = false;
  EXPECT_EQ(Edit(1)->text(), longText);
  EXPECT_FALSE(form.Table().Modified);

  QTest::keyClick(Edit(1), Qt::Key_End);
  QTest::keyClick(Edit(1), Qt::Key_Backspace);
  EXPECT_EQ(Edit(1)->text(), QString(26, 'z'));
  EXPECT_EQ(Edit(1)->maxLength(), 26);
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered(QString(26, 'z')));
}

TEST_F(MainWindowTest, ClickingRowsMovesCurrentLineAndRowsInUseOnly) {
  QTest::mouseClick(Edit(1), Qt::LeftButton);
  EXPECT_EQ(form.Table().CurrentLine, 0);
  EXPECT_EQ(form.Table().RowsInUse, 2);
  EXPECT_FALSE(form.Table().Modified);
  EXPECT_FALSE(Edit(2)->isEnabled());

  QTest::keyClicks(Edit(1), "a");
  QTest::keyClicks(Edit(2), "b");
  form.Table().Modified = false;
  QTest::mouseClick(Edit(3), Qt::LeftButton);
  EXPECT_EQ(form.Table().CurrentLine, 2);
  EXPECT_EQ(form.Table().RowsInUse, 4);
  EXPECT_FALSE(form.Table().Modified);
}

TEST_F(MainWindowTest, UserChangesOfTheListsOfEveryRowMarkModified) {
  for (int row = 1; row < kUsableLines; ++row) QTest::keyClicks(Edit(row), "a");
  form.Table().Modified = false;
  form.Row(1).SetItemIndex(EffectList::Open, 3);
  EXPECT_FALSE(form.Table().Modified) << "a selection by program";
  for (int row = 1; row <= kUsableLines; ++row) {
    for (const char* prefix : {"CBA", "CBB", "CBC"}) {
      const std::string name = prefix + std::to_string(row);
      auto* list = Find<QComboBox>(name.c_str());
      form.Table().Modified = false;
      const int before = list->currentIndex();
      QTest::keyClick(list, Qt::Key_Down);
      EXPECT_EQ(list->currentIndex(), before + 1) << name;
      EXPECT_TRUE(form.Table().Modified) << name;
    }
  }
}

TEST_F(MainWindowTest, ExitAfterChangingAnEffectOfRow2Asks) {
  QTest::keyClicks(Edit(1), "a");
  QTest::keyClicks(Edit(2), "b");
  form.Table().Modified = false;
  QTest::keyClick(Find("CBB2"), Qt::Key_Down);
  Click("BtnExit");
  EXPECT_EQ(prompts.QuestionCount(), 1);
}

TEST_F(MainWindowTest, ClearEmptiesTextsAndImagesAndLeavesNothingToAsk) {
  QTest::keyClicks(Edit(1), "AB");
  QTest::keyClicks(Edit(2), "C");
  Find<QComboBox>("CBC1")->setCurrentIndex(2);
  Click("BtnClear");
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(Edit(row)->text(), "") << row;
  EXPECT_EQ(form.Table().CountUsedLines(), 0);
  EXPECT_EQ(Find<QComboBox>("CBC1")->currentIndex(), 0);
  EXPECT_FALSE(Edit(2)->isEnabled());
  EXPECT_EQ(form.Table().RowsInUse, 0);
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_TRUE(Edit(1)->hasFocus());
  form.close();
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(MainWindowTest, ClosingAChangedTableAsksToSaveWhateverTheAnswer) {
  const QTemporaryDir dir;
  for (bool yes : {true, false}) {
    ScriptedPrompts script;
    TMainForm window(script, hid, hid);
    window.show();
    const QString saved = dir.filePath(yes ? "yes" : "no");
    script.QueueAnswer(yes);
    script.QueueFileName(saved.toStdString());
    QTest::keyClicks(window.Row(0).Edit(), "A");
    window.close();
    ASSERT_EQ(script.QuestionCount(), 1);
    EXPECT_EQ(script.History()[0].text, "You want to save the data?");
    EXPECT_EQ(script.History()[0].caption, "Warring");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QFile::exists(saved + ".led"), yes);
  }
}

TEST_F(MainWindowTest, ExitAsksForAChangedTableAndCloses) {
  QTest::keyClicks(Edit(1), "A");
  Click("BtnExit");
  EXPECT_EQ(prompts.QuestionCount(), 1);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindowTest, Rows9To12NeverBecomeVisible) {
  auto hiddenRows = [this] {
    for (int row = 9; row <= 12; ++row) {
      for (const char* prefix : {"L", "ME", "CBA", "CBB", "CBC"}) {
        const QString name = QString::fromLatin1(prefix) + QString::number(row);
        EXPECT_FALSE(form.findChild<QWidget*>(name)->isVisible()) << name.toStdString();
      }
    }
  };
  for (int row = 1; row <= 8; ++row) QTest::keyClicks(Edit(row), "x");
  EXPECT_TRUE(Edit(9)->isEnabled());
  hiddenRows();
  Click("BtnCn");
  hiddenRows();
  Click("BtnClear");
  hiddenRows();
}

}  // namespace
}  // namespace rotalux
