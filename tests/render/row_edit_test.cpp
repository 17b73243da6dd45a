/*
 * Checks what a change of a row's text or a click on a row does to the MessageTable. Type() sets
 * the text of an EchoingRow, whose callback runs OnRowTextChanged at once, so the table, the row
 * and the recorded feedback can be examined as soon as it returns. The fixture itself is the
 * EntryFeedback and merely records message boxes and caret moves. Plain tests cover the English
 * table and the row bookkeeping, and a table of cases covers the Chinese entry rules. Row numbers
 * start at 1, array indexes and CurrentLine at 0.
 */
#include "render/row_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/line_renderer.h"
#include "text_units.h"

namespace rotalux {
namespace {

using test::kWen;
using test::kZhong;
using test::Repeat;

// Like an edit box, a row reports every change of its text, the program's own included.
class EchoingRow : public PlainRow {
 public:
  std::function<void()> onChange;
  void SetText(const std::u16string& text) override {
    // The text is stored before the callback runs, because the handler reads it back from the row.
    // A handler that shortens the text calls in here again.
    PlainRow::SetText(text);
    if (onChange) onChange();
  }
};

// The window's side of a text change: rows wired to the change handler, the
// message box and the caret.
class RowEditTest : public EntryFeedback, public testing::Test {
 protected:
  // The table receives pointers to the rows, so rows_ must stay declared before table_: members
  // are built in that order and destroyed in reverse.
  RowEditTest() : table_(RowPointers()) {
    for (int n = 1; n <= kRowControls; ++n) {
      // The row number is captured by value, since the loop variable is gone by the time a row
      // changes. Wiring comes before SetupLanguage, so the changes made by the setup reach the
      // handler as well.
      rows_[n - 1].onChange = [this, n] { OnRowTextChanged(table_, n, *this); };
    }
    table_.SetupLanguage(LanguageMode::English);
  }

  void ShowBadCharacterMessage() override { ++messages_; }
  void MoveCaretToEnd(int row) override { caretMovedInRow_ = row; }

  void SetMode(LanguageMode mode) { table_.SetupLanguage(mode); }
  void Type(int row, const std::u16string& text) { rows_[row - 1].SetText(text); }
  std::u16string Text(int row) const { return rows_[row - 1].Text(); }
  const ColumnImage& Image(int row) const { return table_.ColumnImages[row - 1]; }
  // Draws the text in the table's present mode. Comparing with it tests which text reached the
  // line, not how the renderer draws it.
  ColumnImage Rendered(const std::u16string& text) const {
    ColumnImage image;
    RenderLine(table_.Mode, text, image);
    return image;
  }

  std::array<EchoingRow, kRowControls> rows_;
  MessageTable table_;
  int messages_ = 0;
  int caretMovedInRow_ = 0;

 private:
  std::array<TableRow*, kRowControls> RowPointers() {
    std::array<TableRow*, kRowControls> pointers;
    for (int i = 0; i < kRowControls; ++i) pointers[i] = &rows_[i];
    return pointers;
  }
};

// A change in row 3 opens row 4, which is rows_[3], and leaves row 5 closed.
TEST_F(RowEditTest, ATextChangeRendersTheRowsLineEnablesTheNextRowAndMarksTheTable) {
  Type(3, u"HI");
  EXPECT_EQ(table_.CurrentLine, 2);
  EXPECT_EQ(Image(3), Rendered(u"HI"));
  EXPECT_TRUE(rows_[3].Enabled());
  EXPECT_FALSE(rows_[4].Enabled());
  EXPECT_EQ(table_.RowsInUse, 3);
  EXPECT_TRUE(table_.Modified);
  EXPECT_EQ(messages_, 0);
}

TEST_F(RowEditTest, ALanguageSetupIsNotTakenForTyping) {
  Type(1, u"HI");
  const ColumnImage before = Image(1);
  // Typing has set the flag, so it is cleared to show that the setup does not set it again.
  table_.Modified = false;
  SetMode(LanguageMode::Chinese);
  EXPECT_FALSE(table_.Modified);
  EXPECT_EQ(Text(1), u"");
  // The setup empties the row, but the line keeps its old picture because the handler does not
  // render during a setup.
  EXPECT_EQ(Image(1), before);
  EXPECT_FALSE(rows_[1].Enabled());
}

// U+00E9 would normally bring up the message, so a count of 0 shows that the flag also holds back
// the character check.
TEST_F(RowEditTest, ASuppressedChangeIsIgnored) {
  table_.SuppressEditChange = true;
  Type(2, u"\xE9");
  EXPECT_EQ(table_.CurrentLine, 0);
  EXPECT_EQ(Image(2), ColumnImage{});
  EXPECT_FALSE(rows_[2].Enabled());
  EXPECT_EQ(table_.RowsInUse, 0);
  EXPECT_FALSE(table_.Modified);
  EXPECT_EQ(messages_, 0);
}

TEST_F(RowEditTest, DeletingTheTextBlanksTheLineButKeepsTheRowsItOpened) {
  Type(3, u"HI");
  table_.Modified = false;
  Type(3, u"");
  EXPECT_EQ(Image(3), ColumnImage{});
  EXPECT_TRUE(rows_[3].Enabled());
  EXPECT_EQ(table_.RowsInUse, 3);
  EXPECT_TRUE(table_.Modified);
}

TEST_F(RowEditTest, RowsInUseIsNeverLowered) {
  Type(5, u"A");
  Type(2, u"B");
  EXPECT_EQ(table_.RowsInUse, 5);
}

TEST_F(RowEditTest, AChangeInRow8EnablesTheHiddenRow9) {
  Type(8, u"A");
  EXPECT_TRUE(rows_[8].Enabled());
  EXPECT_EQ(table_.RowsInUse, 8);
}

// Row 9 becomes the current line, yet neither row 10 nor the count of rows in use changes.
TEST_F(RowEditTest, AChangeInAHiddenRowEnablesNothing) {
  Type(9, u"A");
  EXPECT_EQ(table_.CurrentLine, 8);
  EXPECT_FALSE(rows_[9].Enabled());
  EXPECT_EQ(table_.RowsInUse, 0);
}

// A click counts the row after the clicked one too, unlike typing, where a change in row 3 gives
// 3. It does not mark the table as modified.
TEST_F(RowEditTest, ClickingRow1OfAnEmptyTableCountsTwoRows) {
  OnRowClicked(table_, 1);
  EXPECT_EQ(table_.CurrentLine, 0);
  EXPECT_EQ(table_.RowsInUse, 2);
  EXPECT_FALSE(table_.Modified);
}

TEST_F(RowEditTest, EnglishBadCharacterShowsTheMessageStaysAndDrawsABlankColumn) {
  Type(1, u"A\xE9");
  EXPECT_EQ(messages_, 1);
  EXPECT_EQ(Text(1), u"A\xE9");
  EXPECT_EQ(Image(1), Rendered(u"A\xE9"));
  // The whole text is checked at each change, so a bad character left in the row brings the
  // message back even when the new character is good.
  Type(1,
       u"A\xE9"
       "B");
  EXPECT_EQ(messages_, 2);
  EXPECT_TRUE(table_.Modified);
}

TEST_F(RowEditTest, EnglishTakesAChineseCharacterByItsLowByte) {
  Type(1, {kZhong});
  EXPECT_EQ(messages_, 0);
  EXPECT_EQ(Image(1), Rendered(u"-"));
}

TEST_F(RowEditTest, EnglishTextOverTheEditLimitIsCutOnItsNextChange) {
  // Thirty characters get into the row only while changes are suppressed; otherwise the handler
  // would cut them straight away.
  table_.SuppressEditChange = true;
  Type(1, Repeat('A', 30));
  table_.SuppressEditChange = false;
  Type(1, Repeat('A', 30) + u"B");
  EXPECT_EQ(Text(1), Repeat('A', 26));
  EXPECT_EQ(Image(1), Rendered(Repeat('A', 26)));
  // The English cut leaves the caret alone, whereas the Chinese cut moves it to the end.
  EXPECT_EQ(caretMovedInRow_, 0);
  EXPECT_EQ(messages_, 0);
}

// One change of a row's text in a Chinese table, and what the row and its
// line are left with.
struct ChineseEditCase {
  std::string name;
  int row;
  std::u16string before;  // the row's text before the change
  std::u16string typed;   // the text the change gives the row
  std::u16string kept;    // the row's text afterwards
  std::u16string drawn;   // the text whose rendering the line shows
  int caretMovedInRow;    // 0: the caret stays where the change left it
  int messages;           // how often the message box is shown
};

void PrintTo(const ChineseEditCase& c, std::ostream* os) {
  *os << c.name;
}

// The limit is the 156 columns of the line. Eleven hanzi and two ASCII characters take 143 + 12 =
// 155 and fit, while a third ASCII character would make 161. A bad character uses up room as well
// although it draws nothing: in front of twelve hanzi it costs the last one.
std::vector<ChineseEditCase> ChineseEditCases() {
  const std::u16string twelve = Repeat(kZhong, 12);
  const std::u16string eleven = Repeat(kZhong, 11);
  const std::u16string fits = eleven + u"ab";
  const std::u16string badInTheMiddle = u"A\u00E9B";
  const std::u16string chineseAndPictogram = u"\u4E2D\u00A1";
  const std::u16string badFirst = u"\u00E9";
  std::vector<ChineseEditCase> cases = {
      {"TwelveChineseCharactersAreAccepted", 1, u"", twelve, twelve, twelve, 0, 0},
      {"AThirteenthChineseCharacterIsCutOffWithTheCaretAtTheEnd", 2, u"", twelve + kWen, twelve,
       twelve, 2, 0},
      {"ElevenChineseAndTwoAsciiFit", 1, u"", fits, fits, fits, 0, 0},
      {"AThirdAsciiAfterElevenChineseIsCutOff", 1, fits, fits + u"c", fits, fits, 1, 0},
      {"InsertingAtTheFrontOfAFullLineDropsTheLastCharacter", 1, twelve, kWen + twelve,
       kWen + eleven, kWen + eleven, 1, 0},
      {"BadCharacterShowsTheMessageStaysAndDrawsNothing", 1, u"", badInTheMiddle, badInTheMiddle,
       u"AB", 0, 1},
      {"EnglishPictogramAfterAChineseCharacterShowsTheMessageAndStays", 1, u"", chineseAndPictogram,
       chineseAndPictogram, u"\u4E2D", 0, 1},
      {"ACutBackTextWithABadCharacterShowsTheMessageOnce", 3, u"", badFirst + twelve,
       badFirst + eleven, badFirst + eleven, 3, 1},
  };
  // The ten pictograms of the English keyboard, 161 to 170, draw nothing here.
  for (char16_t unit = 161; unit <= 170; ++unit) {
    // Parentheses matter here: braces would make a string of two units, 1 and the pictogram.
    const std::u16string pictogram(1, unit);
    cases.push_back({"EnglishPictogram" + std::to_string(unit) + "ShowsTheMessageAndDrawsNothing",
                     1, u"", pictogram, pictogram, u"", 0, 1});
  }
  return cases;
}

// Adds only the parameter interface, because RowEditTest already derives from testing::Test and a
// second copy of that base would be ambiguous.
class ChineseRowEditTest : public RowEditTest, public testing::WithParamInterface<ChineseEditCase> {
 protected:
  ChineseRowEditTest() { SetMode(LanguageMode::Chinese); }
};

TEST_P(ChineseRowEditTest, KeepsTheTextTheEntryRulesAllowAndDrawsIt) {
  const ChineseEditCase& c = GetParam();
  // The earlier text passes through the same handler, so it must itself obey the rules. The
  // assertion stops the case if it was altered, and the resets make the checks below count the
  // second change alone.
  if (!c.before.empty()) {
    Type(c.row, c.before);
    ASSERT_EQ(Text(c.row), c.before);
    messages_ = 0;
    caretMovedInRow_ = 0;
    table_.Modified = false;
  }
  Type(c.row, c.typed);
  EXPECT_EQ(Text(c.row), c.kept);
  EXPECT_EQ(Image(c.row), Rendered(c.drawn));
  EXPECT_EQ(caretMovedInRow_, c.caretMovedInRow);
  EXPECT_EQ(messages_, c.messages);
  EXPECT_TRUE(table_.Modified);
  // A flag left set after a cut would make the handler ignore the next typing.
  EXPECT_FALSE(table_.SuppressEditChange);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChineseRowEditTest, testing::ValuesIn(ChineseEditCases()),
                         [](const testing::TestParamInfo<ChineseEditCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace rotalux
