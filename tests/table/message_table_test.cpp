#include "table/message_table.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

TEST(MessageTable, NewTableIsEnglishWithOnlyRow1EnabledAndNothingToAsk) {
  PlainMessageTable table;
  EXPECT_EQ(table.Mode, LanguageMode::English);
  EXPECT_TRUE(table.Row(0).Enabled());
  for (int line = 1; line < kRowControls; ++line) EXPECT_FALSE(table.Row(line).Enabled()) << line;
  for (int line = 0; line < kUsableLines; ++line) {
    EXPECT_EQ(table.Row(line).ItemIndex(EffectList::Open), 0);
    EXPECT_EQ(table.Row(line).ItemIndex(EffectList::Close), 0);
    EXPECT_EQ(table.Row(line).ItemIndex(EffectList::Turn), 0);
  }
  EXPECT_FALSE(table.Modified);
  EXPECT_FALSE(table.ShouldAskToSave());
}

TEST(MessageTable, CountUsedLinesCountsLitLinesWhereverTheyStandAndIgnoresRows9To12) {
  PlainMessageTable table;
  EXPECT_EQ(table.CountUsedLines(), 0);
  table.ColumnImages[0][10] = 1;
  table.ColumnImages[2][155] = 0x8000;
  table.ColumnImages[8][0] = 1;
  table.ColumnImages[11][0] = 1;
  EXPECT_EQ(table.CountUsedLines(), 2);
}

TEST(MessageTable, AsksToSaveOnlyWhenModifiedAndSomeLineHasATextOrAPicture) {
  struct Case {
    const char* what;
    bool modified;
    int textLine;   // -1: no text
    int imageLine;  // -1: every image blank
    bool asks;
  };
  const Case cases[] = {
      {"modified, nothing in the table", true, -1, -1, false},
      {"modified, a text in row 8", true, 7, -1, true},
      {"not modified, a text", false, 7, -1, false},
      {"modified, a drawn picture without text", true, -1, 3, true},
      {"not modified, a drawn picture", false, -1, 3, false},
      {"modified, text and picture only in hidden rows", true, 8, 11, false},
  };
  for (const Case& c : cases) {
    PlainMessageTable table;
    table.Modified = c.modified;
    if (c.textLine >= 0) table.Row(c.textLine).SetText(u"x");
    if (c.imageLine >= 0) table.ColumnImages[c.imageLine][155] = 0x8000;
    EXPECT_EQ(table.ShouldAskToSave(), c.asks) << c.what;
  }
}

TEST(MessageTable, ClickIntoRowSetsCurrentLineAndRaisesRowsInUseUpTo8) {
  struct Case {
    int row;
    int rowsInUseBefore;
    int currentLine;
    int rowsInUse;
  };
  const Case cases[] = {{1, 0, 0, 2}, {3, 0, 2, 4}, {3, 6, 2, 6}, {8, 0, 7, 8}, {9, 0, 5, 8}};
  for (const Case& c : cases) {
    PlainMessageTable table;
    table.CurrentLine = 5;
    table.RowsInUse = static_cast<std::uint8_t>(c.rowsInUseBefore);
    table.NoteRowClicked(c.row);
    EXPECT_EQ(table.CurrentLine, c.currentLine) << "row " << c.row;
    EXPECT_EQ(table.RowsInUse, c.rowsInUse) << "row " << c.row;
    EXPECT_FALSE(table.Modified);
  }
}

TEST(MessageTable, ClearEmptiesTextsAndImagesAndMarksModifiedWithNothingToAsk) {
  PlainMessageTable table(LanguageMode::Chinese);
  table.Row(2).SetText(u"abc");
  table.Row(2).SetItemIndex(EffectList::Turn, 2);
  table.Row(2).SetEnabled(true);
  table.ColumnImages[2].fill(0xFFF);
  table.RowsInUse = 3;
  table.CurrentLine = 2;
  table.Clear();
  EXPECT_EQ(table.Mode, LanguageMode::Chinese);
  EXPECT_EQ(table.Row(2).Text(), u"");
  EXPECT_EQ(table.Row(2).ItemIndex(EffectList::Turn), 0);
  EXPECT_FALSE(table.Row(2).Enabled());
  EXPECT_EQ(table.CountUsedLines(), 0);
  EXPECT_EQ(table.RowsInUse, 0);
  EXPECT_EQ(table.CurrentLine, 0);
  EXPECT_TRUE(table.Modified);
  EXPECT_FALSE(table.ShouldAskToSave());
}

TEST(MessageTable, LanguageSetupKeepsImagesRowsInUseModifiedAndCurrentLine) {
  PlainMessageTable table;
  table.Row(0).SetText(u"HI");
  table.ColumnImages[0][70] = 0x7F;
  table.RowsInUse = 4;
  table.Modified = true;
  table.CurrentLine = 3;
  LanguageMode announced = LanguageMode::English;
  table.onLanguageSetup = [&](LanguageMode mode) { announced = mode; };
  table.SetupLanguage(LanguageMode::Chinese);
  EXPECT_EQ(table.Mode, LanguageMode::Chinese);
  EXPECT_EQ(announced, LanguageMode::Chinese);
  EXPECT_EQ(table.Row(0).Text(), u"");
  EXPECT_EQ(table.ColumnImages[0][70], 0x7F);
  EXPECT_EQ(table.RowsInUse, 4);
  EXPECT_TRUE(table.Modified);
  EXPECT_EQ(table.CurrentLine, 3);
  EXPECT_FALSE(table.SuppressEditChange);
}

TEST(PlainRow, IndexOutsideTheListLeavesNoSelection) {
  PlainRow row;
  row.SetItemIndex(EffectList::Open, 5);
  EXPECT_EQ(row.ItemIndex(EffectList::Open), 5);
  row.SetItemIndex(EffectList::Open, 6);
  EXPECT_EQ(row.ItemIndex(EffectList::Open), -1);
  row.SetItemIndex(EffectList::Turn, 3);
  EXPECT_EQ(row.ItemIndex(EffectList::Turn), -1);
}

}  // namespace
}  // namespace rotalux
