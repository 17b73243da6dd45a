// A message file read into a table document and back saves as it did after
// opening, whatever odd thing the file holds, and the document says plainly
// what the table is.

#include <gtest/gtest.h>

#include <string>

#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "files/message_file_writer.h"
#include "render/line_renderer.h"
#include "support/odd_led_files.h"
#include "table/message_table.h"
#include "table_json/table_json.h"

namespace rotalux {
namespace {

// Both sides of a comparison go through the same opening step, a fresh table filled by
// ApplyMessageFile, so whatever opening itself changes in a file does not count as a difference.
std::string SavedAfterOpening(const MessageFile& file) {
  PlainMessageTable table;
  ApplyMessageFile(file, table);
  return MessageFileBytes(table);
}

class OddFileRoundTrip : public ::testing::TestWithParam<OddLedFile> {};

TEST_P(OddFileRoundTrip, SavesTheBytesOfOpenAndSaveAndReadsBackToTheSameFile) {
  const ReadResult opened = ParseMessageFile(GetParam().bytes);
  ASSERT_TRUE(opened.file) << opened.fault.what;
  const std::string document = TableJsonText(*opened.file);
  const TableJsonRead read = ReadTableJson(document, TextUse::Service);
  // Stops before the dereferences below, since a refused document leaves `read.file` empty; the
  // fault and the document are printed instead.
  ASSERT_TRUE(read.file) << read.problem.detail << "\n" << document;
  EXPECT_EQ(SavedAfterOpening(*read.file), SavedAfterOpening(*opened.file)) << document;
  // Writing the document a second time must give the same text, which also catches a difference
  // that the saved bytes would not show.
  EXPECT_EQ(TableJsonText(*read.file), document);
}

// The name becomes part of the test's name, so the names in OddLedFiles must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryOddFile, OddFileRoundTrip, ::testing::ValuesIn(OddLedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// Finds an odd file by name and gives its document. A name that is not in the list gives a null
// document, and a file that does not parse throws from `value()`.
nlohmann::ordered_json DocumentOf(const std::string& oddFile) {
  for (const OddLedFile& file : OddLedFiles()) {
    if (file.name == oddFile) return TableJson(ParseMessageFile(file.bytes).file.value());
  }
  return {};
}

TEST(TableJsonWriter, ALineDrawnFromItsTextHasNoPictureAndItsEffectsByName) {
  PlainMessageTable table;
  table.Row(0).SetText(u"HI");
  table.Row(0).SetItemIndex(EffectList::Open, 2);
  table.Row(0).SetItemIndex(EffectList::Close, 5);
  table.Row(0).SetItemIndex(EffectList::Turn, 2);
  // Draws the same text in the table's own mode, so the picture matches the text and the document
  // needs no "picture".
  RenderLine(LanguageMode::English, u"HI", table.ColumnImages[0]);
  table.RowsInUse = 1;
  // The outer braces of "lines" make an array with one object in it. ordered_json compares members
  // in order as well, so the order here is part of what is checked. Effect indices turn into
  // names: open 2 is "sides-to-middle", turn 2 is "counterclockwise".
  const nlohmann::ordered_json expected = {{"format", "rotalux-table/1"},
                                           {"mode", "en"},
                                           {"lines",
                                            {{{"text", "HI"},
                                              {"open", "sides-to-middle"},
                                              {"close", "down-to-up"},
                                              {"turn", "counterclockwise"}}}}};
  EXPECT_EQ(TableJson(SavedMessageFile(table)), expected);
}

TEST(TableJsonWriter, PicturesPastTheRowsComeAsLinesNotInUseUpToTheLastOneLit) {
  const nlohmann::ordered_json lines = DocumentOf("images_past_the_rows")["lines"];
  ASSERT_EQ(lines.size(), 7u);
  // A line in use is told by the absence of "inUse"; only the lines past the rows carry it, as
  // false.
  EXPECT_FALSE(lines[1].contains("inUse"));
  EXPECT_EQ(lines[2], nlohmann::ordered_json({{"inUse", false}}));
  EXPECT_EQ(lines[3]["picture"][0], 7);
  EXPECT_FALSE(lines[3].contains("allBits"));
  EXPECT_EQ(lines[6]["allBits"], true);
}

TEST(TableJsonWriter, ATextACharacterOfWhichAFileLacksIsWrittenAsTheFileKeepsIt) {
  // The text kept is "?", which is not what the picture shows, so the picture has to be written
  // beside it.
  const nlohmann::ordered_json line = DocumentOf("utf8_text_outside_gbk")["lines"][0];
  EXPECT_EQ(line["text"], "?");
  EXPECT_EQ(line["picture"][0], 3);
}

}  // namespace
}  // namespace rotalux
