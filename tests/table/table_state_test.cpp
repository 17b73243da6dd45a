#include "table/table_state.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

// A Chinese table with something in every kind of field.
void Fill(MessageTable& table) {
  table.SetupLanguage(LanguageMode::Chinese);
  table.Row(0).SetText(u"中文");
  table.Row(1).SetText(u"AB");
  table.Row(1).SetItemIndex(EffectList::Open, 5);
  table.Row(1).SetItemIndex(EffectList::Close, 3);
  table.Row(1).SetItemIndex(EffectList::Turn, 2);
  table.EnableRow(1);
  table.EnableRow(2);
  table.ColumnImages[1][77] = 0x0FFF;
  table.CurrentLine = 1;
  table.EditedLine = 1;
  table.RowsInUse = 3;
  table.Modified = true;
}

TEST(TableState, RestoreUndoesEveryChangeALanguageSwitchAndClearIncluded) {
  PlainMessageTable table;
  Fill(table);
  const TableState before = CaptureTable(table);

  std::vector<LanguageMode> setups;
  table.onLanguageSetup = [&](LanguageMode mode) { setups.push_back(mode); };
  table.Row(1).SetText(u"changed");
  table.Clear();
  table.SetupLanguage(LanguageMode::English);
  table.EnableRow(8);
  table.EditedLine = 4;
  table.SuppressEditChange = true;
  ASSERT_NE(CaptureTable(table), before);
  setups.clear();

  RestoreTable(table, before);
  EXPECT_EQ(CaptureTable(table), before);
  EXPECT_FALSE(table.SuppressEditChange);
  // The window's captions follow the language set up again.
  EXPECT_EQ(setups, std::vector<LanguageMode>{LanguageMode::Chinese});
}

TEST(TableState, RestoreInTheSameLanguageRunsNoSetup) {
  PlainMessageTable table;
  Fill(table);
  const TableState before = CaptureTable(table);
  int setups = 0;
  table.onLanguageSetup = [&](LanguageMode) { ++setups; };
  table.Row(0).SetText(u"");
  table.ColumnImages[1].fill(0);
  RestoreTable(table, before);
  EXPECT_EQ(CaptureTable(table), before);
  EXPECT_EQ(setups, 0);
}

}  // namespace
}  // namespace rotalux
