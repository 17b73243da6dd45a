#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <vector>

#include "files/file_commands.h"
#include "keyboards/keyboard_keys.h"
#include "preview/fan_preview.h"
#include "render/entry_rules.h"
#include "support/file_system.h"
#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

// The window driven by the keyboard alone.
class KeyboardUseTest : public MainWindowFixture {
 protected:
  static QWidget* Focused() { return QApplication::focusWidget(); }
  static std::string FocusedName() {
    return Focused() ? Focused()->objectName().toStdString() : std::string();
  }

  // The object names the focus passes through from `start` on, `count` presses of `key`.
  static std::vector<std::string> Walk(QWidget* start, Qt::Key key, int count) {
    start->setFocus(Qt::TabFocusReason);
    std::vector<std::string> names{FocusedName()};
    for (int press = 0; press < count; ++press) {
      QTest::keyClick(Focused(), key);
      names.push_back(FocusedName());
    }
    return names;
  }

  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
  }

  // Whether the key lies wholly in the part of its keyboard that shows.
  bool Shown(const char* keyboard, const char* key) {
    auto* box = Find<QScrollArea>(keyboard);
    QWidget* button = Find(key);
    const QRect place(button->mapTo(box->viewport(), QPoint(0, 0)), button->size());
    return box->viewport()->rect().contains(place);
  }

  static std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
  }
};

const std::initializer_list<const char*> kCommandButtons = {
    "BtnCn",   "BtnEng",    "BtnStop", "BtnOpen",  "BtnStart",
    "BtnSave", "BtnEditor", "BtnSend", "BtnClear", "BtnExit"};

std::vector<std::string> TabChain(std::initializer_list<const char*> rows, const char* keyboard) {
  std::vector<std::string> chain(rows.begin(), rows.end());
  chain.insert(chain.end(), kCommandButtons.begin(), kCommandButtons.end());
  chain.push_back(keyboard);
  chain.push_back(chain.front());
  return chain;
}

TEST_F(KeyboardUseTest, TabGoesThroughTheEnabledRowsTheCommandsAndTheKeyboardInReadingOrder) {
  const std::vector<std::string> english = TabChain({"ME1", "CBA1", "CBB1", "CBC1"}, "EngBtn1");
  EXPECT_EQ(Walk(Edit(1), Qt::Key_Tab, static_cast<int>(english.size()) - 1), english);

  QTest::keyClicks(Edit(1), "A");
  const std::vector<std::string> twoRows =
      TabChain({"ME1", "CBA1", "CBB1", "CBC1", "ME2", "CBA2", "CBB2", "CBC2"}, "EngBtn1");
  EXPECT_EQ(Walk(Edit(1), Qt::Key_Tab, static_cast<int>(twoRows.size()) - 1), twoRows);
  std::vector<std::string> backwards(twoRows.rbegin(), twoRows.rend());
  EXPECT_EQ(Walk(Edit(1), Qt::Key_Backtab, static_cast<int>(backwards.size()) - 1), backwards);
  EXPECT_FALSE(Find("BtnAbout")->hasFocus()) << "F1 reaches About, Tab does not";

  prompts.QueueAnswer(false);
  Click("BtnCn");
  const std::vector<std::string> chinese = TabChain({"ME1", "CBA1", "CBB1", "CBC1"}, "CNBtn1");
  EXPECT_EQ(Walk(Edit(1), Qt::Key_Tab, static_cast<int>(chinese.size()) - 1), chinese);
}

TEST_F(KeyboardUseTest, ArrowsWalkTheEnglishKeyboardAndItStaysOneTabStop) {
  EXPECT_EQ(Walk(Find("EngBtn1"), Qt::Key_Left, 1), Names({"EngBtn1", "EngBtn1"}));
  EXPECT_EQ(Walk(Find("EngBtn1"), Qt::Key_Up, 1), Names({"EngBtn1", "EngBtn1"}));
  EXPECT_EQ(Walk(Find("EngBtn1"), Qt::Key_Right, 8),
            Names({"EngBtn1", "EngBtn2", "EngBtn3", "EngBtn4", "EngBtn5", "EngBtn6", "EngBtn7",
                   "EngBtn8", "EngBtn9"}));
  // Down to the short last row, which holds key 105 alone.
  const std::vector<std::string> down = Walk(Find("EngBtn9"), Qt::Key_Down, 13);
  EXPECT_EQ(down[11], "EngBtn97");
  EXPECT_EQ(down[12], "EngBtn105");
  EXPECT_EQ(down[13], "EngBtn105");
  EXPECT_TRUE(Shown("EngScrollBox", "EngBtn105"));
  EXPECT_FALSE(Shown("EngScrollBox", "EngBtn1"));
  EXPECT_EQ(Walk(Find("EngBtn105"), Qt::Key_Right, 1), Names({"EngBtn105", "EngBtn105"}));
  EXPECT_EQ(Walk(Find("EngBtn105"), Qt::Key_Up, 1), Names({"EngBtn105", "EngBtn97"}));

  // Tab comes back to the key reached last, and shows it.
  Find<QScrollArea>("EngScrollBox")->ensureVisible(0, 0);
  EXPECT_EQ(Walk(Find("BtnExit"), Qt::Key_Tab, 1), Names({"BtnExit", "EngBtn97"}));
  EXPECT_TRUE(Shown("EngScrollBox", "EngBtn97"));
  Press(Qt::Key_Tab);
  EXPECT_EQ(FocusedName(), "ME1");
}

TEST_F(KeyboardUseTest, ArrowsWalkTheChineseKeyboardToItsShortLastRow) {
  prompts.QueueAnswer(false);
  Click("BtnCn");
  const std::vector<std::string> down = Walk(Find("CNBtn4"), Qt::Key_Down, 13);
  EXPECT_EQ(down[12], "CNBtn100");
  EXPECT_EQ(down[13], "CNBtn108");
  EXPECT_TRUE(Shown("CNScrollBox", "CNBtn108"));
  EXPECT_EQ(Walk(Find("CNBtn108"), Qt::Key_Right, 2), Names({"CNBtn108", "CNBtn109", "CNBtn109"}));
  EXPECT_EQ(Walk(Find("CNBtn102"), Qt::Key_Down, 1), Names({"CNBtn102", "CNBtn109"}));
  EXPECT_EQ(Walk(Find("CNBtn9"), Qt::Key_Left, 1), Names({"CNBtn9", "CNBtn8"}));
}

// One of the two keyboards, and the row that leaves room for one pictogram
// on it.
struct KeyboardCase {
  const char* name;
  const char* languageButton;
  LanguageMode mode;
  const char* box;
  const char* keyPrefix;
  QString oneShortOfFull;
};

// The keys of either keyboard pressed from the keyboard: each puts its
// character into the current row and keeps the focus, so that the arrows go
// on from it.
class KeyboardPressTest : public KeyboardUseTest,
                          public ::testing::WithParamInterface<KeyboardCase> {
 protected:
  KeyboardPressTest() { Click(GetParam().languageButton); }

  static std::string Key(int key) { return GetParam().keyPrefix + std::to_string(key); }
  static QString Character(int key) { return QChar(KeyCharacter(GetParam().mode, key)); }
  int KeyboardScroll() { return Find<QScrollArea>(GetParam().box)->verticalScrollBar()->value(); }
};

TEST_P(KeyboardPressTest, ArrowsAndSpaceAloneInsertThreeSymbolsInOrderWithTheKeyInView) {
  Edit(1)->setFocus();
  QTest::keyClicks(Edit(1), "ab");
  Press(Qt::Key_Left);
  form.Table().Modified = false;
  Press(Qt::Key_Backtab);
  ASSERT_EQ(FocusedName(), Key(1));

  Press(Qt::Key_Space);
  for (int row = 1; row < 13; ++row) Press(Qt::Key_Down);
  ASSERT_EQ(FocusedName(), Key(97));
  const int scrolled = KeyboardScroll();
  Press(Qt::Key_Space);
  Press(Qt::Key_Right);
  Press(Qt::Key_Space);

  EXPECT_EQ(FocusedName(), Key(98));
  EXPECT_TRUE(Shown(GetParam().box, Key(98).c_str()));
  EXPECT_EQ(KeyboardScroll(), scrolled);
  const QString text = "a" + Character(1) + Character(97) + Character(98) + "b";
  EXPECT_EQ(Edit(1)->text(), text);
  EXPECT_EQ(Edit(1)->cursorPosition(), 4);
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered(text));
  EXPECT_TRUE(form.Table().Modified);
}

TEST_P(KeyboardPressTest, ReturnAndEnterInsertAsSpaceDoesUntilTheRowIsFull) {
  const QString& start = GetParam().oneShortOfFull;
  Edit(1)->setFocus();
  Commit(Edit(1), start);
  Edit(1)->setCursorPosition(2);
  Press(Qt::Key_Backtab);
  Press(Qt::Key_Return);
  const QString full = start.left(2) + Character(1) + start.mid(2);
  EXPECT_EQ(Edit(1)->text(), full);
  EXPECT_EQ(Edit(1)->cursorPosition(), 3);
  EXPECT_EQ(FocusedName(), Key(1));

  form.Table().Modified = false;
  Press(Qt::Key_Right);
  Press(Qt::Key_Enter);
  EXPECT_EQ(Edit(1)->text(), full);
  EXPECT_EQ(Edit(1)->cursorPosition(), 3);
  EXPECT_EQ(FocusedName(), Key(2));
  EXPECT_FALSE(form.Table().Modified);
  EXPECT_TRUE(prompts.History().empty());

  // A click, which never gives a key the focus, still hands it to the row.
  Click(Key(3).c_str());
  EXPECT_TRUE(Edit(1)->hasFocus());
  EXPECT_EQ(Edit(1)->cursorPosition(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    BothKeyboards, KeyboardPressTest,
    ::testing::Values(KeyboardCase{"English", "BtnEng", LanguageMode::English, "EngScrollBox",
                                   "EngBtn", QString(kEditMaxLength - 1, 'a')},
                      KeyboardCase{"Chinese", "BtnCn", LanguageMode::Chinese, "CNScrollBox",
                                   "CNBtn", QString(11, QChar(u'中'))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardUseTest, ShortcutsRunTheirCommandsAndNameThemInTheTooltips) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("keys.led").toStdString();
  QTest::keyClicks(Edit(1), "KEYS");
  prompts.QueueFileName(path);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(form.Table().Modified);
  EXPECT_FALSE(testing::FileBytes(path).empty());

  Click("BtnClear");
  prompts.QueueFileName(path);
  Press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Edit(1)->text(), "KEYS");
  EXPECT_EQ(form.OpenedFileName(), path);
  ASSERT_EQ(prompts.Dialogs().size(), 2u);
  EXPECT_EQ(prompts.Dialogs()[1].filter, kMessageFileFilter);

  Press(Qt::Key_F5);
  EXPECT_TRUE(form.Preview().IsRunning());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(form.Preview().IsRunning());
  EXPECT_TRUE(prompts.History().empty());

  const std::pair<const char*, const char*> tips[] = {{"BtnOpen", "Open (Ctrl+O)"},
                                                      {"BtnSave", "Save (Ctrl+S)"},
                                                      {"BtnExit", "Exit (Ctrl+Q)"},
                                                      {"BtnStart", "Start (F5)"},
                                                      {"BtnStop", "Stop (Esc)"}};
  for (const auto& [button, tip] : tips) EXPECT_EQ(Find(button)->toolTip(), tip) << button;
  Click("BtnCn");
  EXPECT_EQ(Find("BtnOpen")->toolTip(), QStringLiteral("打开 (Ctrl+O)"));
}

TEST_F(KeyboardUseTest, CtrlQAsksTheQuestionToSaveAsExitDoes) {
  QTest::keyClicks(Edit(1), "A");
  Click("BtnStart");
  prompts.QueueAnswer(Answer::Dismissed);
  Press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(prompts.QuestionCount(), 1);
  EXPECT_EQ(prompts.History().back().text, "You want to save the data?");
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.Preview().IsRunning()) << "Exit stops the preview first";

  prompts.QueueAnswer(false);
  Press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(prompts.QuestionCount(), 2);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace rotalux
