// One line of a table changed by a line object: the other lines kept as they
// were, and the change checked as the whole document would be, in `new`'s
// words or the service's.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/line_renderer.h"
#include "table_json/table_json.h"

namespace rotalux {
namespace {

// A table of three rows: a typed one, a painted one with a text it does not
// draw, and one with every effect set, and a picture past the rows.
MessageFile ThreeRows() {
  MessageFile file;
  // After the text come the indices of the open, close and turn effects, in that order.
  file.rows = {{u"HELLO", 4, 5, 1}, {u"PAINTED", 0, 0, 0}, {u"END", 2, 3, 2}};
  RenderLine(LanguageMode::English, u"HELLO", file.images[0]);
  // 0x7F is bits 0 to 6, the whole height an English column has, so this picture is valid in the
  // mode and yet not what "PAINTED" would draw.
  file.images[1][0] = 0x7F;
  RenderLine(LanguageMode::English, u"END", file.images[2]);
  file.images[5][10] = 0x41;
  return file;
}

// Gives the JSON array of a whole picture: the first column as asked and zeros up to kColumns.
// LinePicture(0x55) starts "[85,0,0". The loop starts at 1 because the first column is already in
// the string.
std::string LinePicture(unsigned first) {
  std::string picture = "[" + std::to_string(first);
  for (int c = 1; c < kColumns; ++c) picture += ",0";
  return picture + "]";
}

TEST(TableLineChange, ReplacesOnlyItsLine) {
  const MessageFile held = ThreeRows();
  const TableJsonRead read = ReadLineChange(
      held, 2, R"({"text":"NEW","open":"right-to-left","turn":"clockwise"})", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  MessageFile expected = held;
  // "right-to-left" is open effect 1 and "clockwise" turn effect 1; the close effect is not named
  // and becomes 0.
  expected.rows[1] = {u"NEW", 1, 0, 1};
  // Blanks the painted 0x7F column first, so the expected picture holds nothing but what
  // RenderLine puts there.
  expected.images[1] = {};
  RenderLine(LanguageMode::English, u"NEW", expected.images[1]);
  EXPECT_EQ(*read.file, expected);
  EXPECT_TRUE(read.warnings.empty());
}

TEST(TableLineChange, APictureLineIsTakenAsGivenWithItsText) {
  const TableJsonRead read = ReadLineChange(
      ThreeRows(), 1, R"({"text":"LOGO","picture":)" + LinePicture(0x55) + "}", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  // 0x55 is bits 0, 2, 4 and 6, all within the seven of English mode, so the line needs no
  // allBits.
  ColumnImage picture{};
  picture[0] = 0x55;
  // The picture wins over the text: "LOGO" is kept as the row's text but is not drawn.
  EXPECT_EQ(read.file->images[0], picture);
  // The row had effects 4, 5 and 1. They go to 0 because the object replaces the line as a whole;
  // members it leaves out are not carried over from the old line.
  EXPECT_EQ(read.file->rows[0], (RowRecord{u"LOGO", 0, 0, 0}));
  EXPECT_EQ(read.file->rows.size(), 3u);
}

// The rows between the table's last and the line become rows with no text;
// a picture past the rows stays that line's.
TEST(TableLineChange, ALinePastTheRowsMakesTheRowsBeforeItRowsWithNoText) {
  const MessageFile held = ThreeRows();
  const TableJsonRead read = ReadLineChange(held, 7, R"({"text":"LAST"})", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  ASSERT_EQ(read.file->rows.size(), 7u);
  for (int line = 3; line < 6; ++line) {
    EXPECT_EQ(read.file->rows[line], RowRecord{}) << "line " << line + 1;
    // Index 5 is the one that matters here: its 0x41 column must survive although the line has now
    // become a row.
    EXPECT_EQ(read.file->images[line], held.images[line]) << "line " << line + 1;
  }
  EXPECT_EQ(read.file->rows[6].text, u"LAST");
  // The line after the changed one stays blank, so the new text was drawn at index 6 and did not
  // spill over.
  EXPECT_EQ(read.file->images[7], ColumnImage{});
}

TEST(TableLineChange, OnATableWithoutRowsMakesTheFirstRows) {
  // The table has a mode but neither rows nor pictures. The change names no mode, so Chinese must
  // be kept and the text drawn in it.
  const TableJsonRead read = ReadLineChange(MessageFile{LanguageMode::Chinese, {}, {}}, 2,
                                            R"({"text":"AB"})", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  EXPECT_EQ(read.file->mode, LanguageMode::Chinese);
  ASSERT_EQ(read.file->rows.size(), 2u);
  EXPECT_EQ(read.file->rows[0], RowRecord{});
  ColumnImage drawn{};
  RenderLine(LanguageMode::Chinese, u"AB", drawn);
  EXPECT_EQ(read.file->images[1], drawn);
}

// The mode is the whole table's: the other typed rows are drawn in it, the
// painted one keeps its picture.
TEST(TableLineChange, AModeChangesTheWholeTable) {
  const MessageFile held = ThreeRows();
  const TableJsonRead read = ReadLineChange(held, 3, R"({"text":"中","mode":"cn"})", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  EXPECT_EQ(read.file->mode, LanguageMode::Chinese);
  ColumnImage hello{};
  RenderLine(LanguageMode::Chinese, u"HELLO", hello);
  // Makes sure the two modes draw "HELLO" differently; if they did not, the next check would pass
  // even without a new drawing.
  EXPECT_NE(hello, held.images[0]);
  EXPECT_EQ(read.file->images[0], hello);
  EXPECT_EQ(read.file->images[1], held.images[1]);
  EXPECT_EQ(read.file->rows[2].text, u"中");
}

TEST(TableLineChange, WarnsAsTheWholeDocumentWould) {
  // The code of 中 is 0x4E2D and its low 8 bits are 0x2D, which is "-". The text is therefore
  // accepted with a warning and not refused.
  const TableJsonRead read = ReadLineChange(ThreeRows(), 2, R"({"text":"A中"})", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  EXPECT_EQ(read.warnings,
            std::vector<std::string>{
                "row 2, character 2 as typed: \"中\" (U+4E2D) is drawn as \"-\" in English mode, "
                "from the low 8 bits of its code; --mode cn draws it"});
}

// A line's text in the service's words, as the window would word it; the
// mode of a change is the whole table's.
TEST(TableLineChange, TheServiceRefusesAndWarnsOfALinesTextAsTheWindowWould) {
  // `character` and `position` stay empty where the fault is the length of the whole text and not
  // one character of it. Positions count characters from 1, not bytes: in "ok é" the é is
  // character 4. For the length in Chinese mode, 13 characters of 13 columns take 169, while 156
  // is room for 12; in English, 26 characters of 6 columns fill the same 156.
  const struct {
    int line;
    std::string change;
    std::string detail;
    std::optional<std::string> character;
    std::optional<int> position;
  } refusals[] = {
      {4, R"({"text":"ok é"})",
       "The character input does not meet the requirement! row 4, character 4: \"é\" (U+00E9) "
       "is not a character of English mode",
       "é", 4},
      {2, R"({"text":"文","mode":"en"})",
       "The character input does not meet the requirement! row 2, character 1: \"文\" (U+6587) "
       "is not a character of English mode; 中文 mode draws it",
       "文", 1},
      {1,
       R"({"text":"中中中中中中中中中中中中中","mode":"cn"})",
       "row 1 takes 169 columns of the 156 a row has, 13 for a pictogram or a character above "
       "U+0100 and 6 for an ASCII character: 中文最多12个汉字",
       {},
       {}},
      {3,
       R"({"text":"ABCDEFGHIJKLMNOPQRSTUVWXYZ!"})",
       "row 3 is 27 characters long: English up to 26 characters",
       {},
       {}},
  };
  // These are EXPECTs, so one wrong refusal does not hide the others; the change is printed to
  // tell which case it was.
  for (const auto& refusal : refusals) {
    const TableJsonRead read =
        ReadLineChange(ThreeRows(), refusal.line, refusal.change, TextUse::Service);
    // A refusal gives no file at all, not a table with the change half made.
    EXPECT_FALSE(read.file) << refusal.change;
    EXPECT_EQ(read.problem.detail, refusal.detail);
    EXPECT_EQ(read.problem.line, refusal.line) << refusal.change;
    EXPECT_EQ(read.problem.field, "text") << refusal.change;
    EXPECT_EQ(read.problem.character, refusal.character) << refusal.change;
    EXPECT_EQ(read.problem.position, refusal.position) << refusal.change;
  }
  // The same text as in the test for `new`, and accepted here too: 中 ends in 0x2D, which English
  // mode draws, while 文, U+6587, ends in 0x87 and was refused above.
  const TableJsonRead warned =
      ReadLineChange(ThreeRows(), 2, R"({"text":"A中"})", TextUse::Service);
  ASSERT_TRUE(warned.file) << warned.problem.detail;
  // Only the wording depends on the TextUse: the service leaves out "as typed" and points to the
  // 中文 mode instead of the `--mode` option.
  EXPECT_EQ(warned.warnings,
            std::vector<std::string>{
                "row 2, character 2: \"中\" (U+4E2D) is drawn as \"-\" in English mode, from the "
                "low 8 bits of its code; 中文 mode draws it"});
}

// One refused change and the whole problem expected for it. `line` is the line asked for; it is
// kept apart from `problem.line`, which is empty when the fault lies in the JSON or in the mode
// and not in a line.
struct ChangeRefusal {
  const char* name;
  int line;
  std::string change;
  // Filled in the order kind, detail, line, field, character, position; an empty pair of braces
  // means that the problem must leave that part unset.
  TableProblem problem;
};

class TableLineChangeRefusal : public ::testing::TestWithParam<ChangeRefusal> {};

TEST_P(TableLineChangeRefusal, NamesWhatIsWrongAndWhere) {
  const TableJsonRead read =
      ReadLineChange(ThreeRows(), GetParam().line, GetParam().change, TextUse::New);
  EXPECT_FALSE(read.file);
  // The kind is compared with the detail printed, since a wrong kind usually means that another
  // check refused the change first.
  EXPECT_EQ(read.problem.kind, GetParam().problem.kind) << read.problem.detail;
  EXPECT_EQ(read.problem.detail, GetParam().problem.detail);
  // Compared as optionals, so a line, field or position reported where none is expected fails as
  // well.
  EXPECT_EQ(read.problem.line, GetParam().problem.line);
  EXPECT_EQ(read.problem.field, GetParam().problem.field);
  EXPECT_EQ(read.problem.character, GetParam().problem.character);
  EXPECT_EQ(read.problem.position, GetParam().problem.position);
}

// Shorthand for the kind that the cases below share, except NotJson, whose text does not parse at
// all.
constexpr TableProblemKind kLineRefused = TableProblemKind::NotATable;

INSTANTIATE_TEST_SUITE_P(
    EveryKind, TableLineChangeRefusal,
    ::testing::Values(
        ChangeRefusal{"NotJson",
                      2,
                      "{",
                      {TableProblemKind::Unreadable,
                       "the document is not JSON: parse error at line 1, column 2: syntax error "
                       "while parsing object key - unexpected end of input; expected string "
                       "literal",
                       {},
                       {},
                       {},
                       {}}},
        ChangeRefusal{
            "NotAnObject", 4, "[1]", {kLineRefused, "row 4 is not an object", 4, {}, {}, {}}},
        ChangeRefusal{"UnknownEffect",
                      5,
                      R"({"turn":"sideways"})",
                      {kLineRefused,
                       "row 5: the turn effect 'sideways' is not one of none, clockwise, "
                       "counterclockwise",
                       5,
                       "turn",
                       {},
                       {}}},
        ChangeRefusal{"MemberALineDoesNotHave",
                      1,
                      R"({"format":"rotalux-table/1"})",
                      {kLineRefused,
                       "row 1 has a member 'format' that a table does not have",
                       1,
                       "format",
                       {},
                       {}}},
        ChangeRefusal{"UnknownMode",
                      1,
                      R"({"mode":"de"})",
                      {kLineRefused, "the mode 'de' is not 'en' or 'cn'", {}, "mode", {}, {}}},
        ChangeRefusal{"LineBreakInAPictureLine",
                      3,
                      R"({"text":"A\nB","picture":)" + LinePicture(1) + "}",
                      {kLineRefused,
                       "row 3, character 2 as typed: a line break cannot be kept in a .led file, "
                       "whose rows are lines",
                       3, "text", "\n", 2}},
        // Twelve LEDs' worth in a picture of English mode.
        ChangeRefusal{"PictureBeyondTheModesLeds",
                      2,
                      R"({"picture":)" + LinePicture(0x800) + "}",
                      {kLineRefused,
                       "row 2's picture column 0, 2048, lights LEDs that English mode does not "
                       "have (it has bits 0..6); allBits: true keeps every bit",
                       2,
                       "picture",
                       {},
                       {}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rotalux
