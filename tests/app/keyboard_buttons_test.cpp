#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

// The keys of the symbol keyboards, clicked into the window's rows.
class KeyboardButtonsTest : public MainWindowFixture {};

TEST_F(KeyboardButtonsTest, AmpersandKeyInsertsOneAmpersandAsTypingWould) {
  Click("EngBtn17");
  EXPECT_EQ(Edit(1)->text(), "&");
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered("&"));
  EXPECT_TRUE(Edit(2)->isEnabled());
  EXPECT_EQ(form.Table().RowsInUse, 1);
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_TRUE(Edit(1)->hasFocus());
  EXPECT_EQ(Edit(1)->cursorPosition(), 1);
}

TEST_F(KeyboardButtonsTest, KeyInsertsAtTheCaretAndInFrontOfASelection) {
  QTest::keyClicks(Edit(1), "abcd");
  Edit(1)->setCursorPosition(2);
  Click("EngBtn44");
  EXPECT_EQ(Edit(1)->text(), "abAcd");
  EXPECT_EQ(Edit(1)->cursorPosition(), 3);

  Edit(1)->setSelection(1, 2);
  Click("EngBtn1");
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("a\u00A1bAcd"));
  EXPECT_EQ(Edit(1)->cursorPosition(), 2);
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered(Edit(1)->text()));
}

TEST_F(KeyboardButtonsTest, FullEnglishLineRefusesKeysSilentlyWithTheCaretKept) {
  QTest::keyClicks(Edit(1), QString(26, 'a'));
  Edit(1)->setCursorPosition(5);
  Find("BtnStart")->setFocus();
  form.Table().Modified = false;
  Click("EngBtn44");
  EXPECT_EQ(Edit(1)->text(), QString(26, 'a'));
  EXPECT_TRUE(Edit(1)->hasFocus());
  EXPECT_EQ(Edit(1)->cursorPosition(), 5);
  EXPECT_FALSE(form.Table().Modified);
  EXPECT_TRUE(prompts.History().empty());
}

TEST_F(KeyboardButtonsTest, KeyWritesIntoTheRowClickedLastWhereverTheFocusIs) {
  QTest::keyClicks(Edit(1), "a");
  QTest::keyClicks(Edit(2), "b");
  QTest::mouseClick(Edit(3), Qt::LeftButton);
  Edit(1)->setFocus();
  Click("EngBtn76");
  EXPECT_EQ(Edit(3)->text(), "a");
  EXPECT_EQ(Edit(1)->text(), "a");
  EXPECT_TRUE(Edit(3)->hasFocus());
  EXPECT_TRUE(Edit(4)->isEnabled());
  EXPECT_EQ(form.Table().ColumnImages[2], Rendered("a"));
}

TEST_F(KeyboardButtonsTest, ChineseKeyboardStopsAtTwelveWideCharacters) {
  Click("BtnCn");
  Commit(Edit(1), QString(11, QChar(u'中')));
  Click("CNBtn1");
  EXPECT_EQ(Edit(1)->text(), QString(11, QChar(u'中')) + QChar(0x00B0));
  EXPECT_EQ(form.Table().ColumnImages[0], Rendered(Edit(1)->text()));
  Click("CNBtn48");
  EXPECT_EQ(Edit(1)->text().size(), 12);
  EXPECT_TRUE(prompts.History().empty());
}

}  // namespace
}  // namespace rotalux
