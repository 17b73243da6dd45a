// What the table document reader refuses, each refusal with the members that
// say where, and what it warns of; the texts of a row's text are `new`'s, or
// the service's, which speaks as the window does.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "render/line_renderer.h"
#include "render/row_text_check.h"
#include "table_json/row_text_notes.h"
#include "table_json/table_json.h"

namespace rotalux {

// GoogleTest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace, so it stands outside the one below. An absent line or position prints as 0 and an
// absent field or character as "-", so a problem holding those very values prints the same as one
// without them.
void PrintTo(const TableProblem& problem, std::ostream* os) {
  *os << "{" << static_cast<int>(problem.kind) << ", \"" << problem.detail << "\", line "
      << problem.line.value_or(0) << ", field " << problem.field.value_or("-") << ", character "
      << problem.character.value_or("-") << ", position " << problem.position.value_or(0) << "}";
}

namespace {

// A JSON array of `words` numbers, of which only the first may be other than 0. The default fills
// a row exactly, and 155 makes a picture one word short. `first` is unsigned, so the case of a
// negative word edits the finished string instead: in "[0,0..." the character at index 1 becomes
// "-1".
std::string Picture(unsigned first, std::size_t words = 156) {
  std::string picture = "[" + std::to_string(first);
  for (std::size_t c = 1; c < words; ++c) picture += ",0";
  return picture + "]";
}

// A document of `lines` in `mode`.
std::string Table(const std::string& lines, const std::string& mode = "en") {
  // Both arguments are pasted in as they are, without escaping: `lines` must already be JSON
  // objects separated by commas, or deliberately something else, and "{},{}" gives two rows. The
  // mode member is always written, so a test of a document without one has to spell the document
  // out.
  return R"({"format":"rotalux-table/1","mode":")" + mode + R"(","lines":[)" + lines + "]}";
}

// One case of a parameterized test. The name becomes part of the test's name, so it must be unique
// within its list. The problem is the whole expected result, not just its text.
struct Refusal {
  const char* name;
  std::string document;
  TableProblem problem;
};

TableProblem Problem(TableProblemKind kind, std::string detail, std::optional<int> line = {},
                     std::optional<std::string> field = {},
                     std::optional<std::string> character = {}, std::optional<int> position = {}) {
  return {kind, std::move(detail), line, std::move(field), std::move(character), position};
}

// Also expected for an empty document and for one over the size limit, not only for broken syntax.
constexpr TableProblemKind kNotJson = TableProblemKind::Unreadable;
// For input within the size limit whose content is not a table's. Excessive nesting and overlong
// strings belong here as well, so they are not reported as unreadable.
constexpr TableProblemKind kNotATable = TableProblemKind::NotATable;

// The cases for callers that want `new`'s wording. Each document is meant to break one rule. Where
// it could break several, the expected problem fixes which one is reported, so reordering the
// reader's checks can fail a case here.
std::vector<Refusal> Refusals() {
  // The five arrays sit inside the document's object, which makes six levels. A real table needs
  // four: the document, its lines, a row and the row's picture.
  const std::string deep = std::string(5, '[') + std::string(5, ']');
  // Numeric cases stand just past their limits: 4097 bytes against 4096, nine rows against 8, 27
  // letters against 26, 65536 against 65535. The word 128 fits in sixteen bits but is bit 7 alone,
  // the first above English mode's bits 0..6. A text beside a picture is held to what a file can
  // keep instead of what the mode draws, hence its own limit, where 100 units fail against 99.
  return {
      {"EmptyDocument", "", Problem(kNotJson, "the document is empty")},
      {"OnlySpaces", " \r\n\t", Problem(kNotJson, "the document is empty")},
      {"LargerThanOneMiB", std::string(kMaxTableJsonBytes + 1, ' '),
       Problem(kNotJson, "the document is larger than 1 MiB")},
      {"NestedTooDeep", R"({"format":"rotalux-table/1","lines":)" + deep + "}",
       Problem(kNotATable, "the document nests deeper than a table's 4 levels")},
      {"StringTooLong", Table(R"({"text":")" + std::string(4097, 'A') + R"("})"),
       Problem(kNotATable, "the document holds a string longer than 4096 bytes")},
      {"NotAnObject", "[1]",
       Problem(kNotATable,
               "the document is not an object with the member 'format': 'rotalux-table/1'", {},
               "format")},
      {"WrongFormat", R"({"format":"rotalux-table/2"})",
       Problem(kNotATable, "the format 'rotalux-table/2' is not 'rotalux-table/1'", {}, "format")},
      {"UnknownMember", R"({"format":"rotalux-table/1","colour":1})",
       Problem(kNotATable, "the document has a member 'colour' that a table does not have", {},
               "colour")},
      {"UnknownMode", Table("", "fr"),
       Problem(kNotATable, "the mode 'fr' is not 'en' or 'cn'", {}, "mode")},
      {"NineLines", Table("{},{},{},{},{},{},{},{},{}"),
       Problem(kNotATable, "9 rows given, at most 8", {}, "lines")},
      {"LineNotAnObject", Table(R"({},"HI")"), Problem(kNotATable, "row 2 is not an object", 2)},
      {"UnknownLineMember", Table(R"({"txt":"HI"})"),
       Problem(kNotATable, "row 1 has a member 'txt' that a table does not have", 1, "txt")},
      {"UnknownEffect", Table(R"({},{"turn":"sideways"})"),
       Problem(kNotATable,
               "row 2: the turn effect 'sideways' is not one of none, clockwise, "
               "counterclockwise",
               2, "turn")},
      {"EffectAsNumber", Table(R"({"open":1})"),
       Problem(kNotATable,
               "row 1: the open effect '1' is not one of left-to-right, right-to-left, "
               "sides-to-middle, middle-to-sides, up-to-down, down-to-up",
               1, "open")},
      {"CharacterTheModeDoesNotTake", Table(R"({"text":"Hé"})"),
       Problem(kNotATable,
               "row 1, character 2 as typed: \"é\" (U+00E9) is not a character of English mode, "
               "which draws a blank column for it; --font-text 1=TEXT sets it in an installed "
               "font",
               1, "text", "é", 2)},
      {"CharacterAFileLacks", Table(R"({"text":"中ḁ"})", "cn"),
       Problem(kNotATable,
               "row 1, character 2 as typed: \"ḁ\" (U+1E01) is drawn blank in Chinese mode, "
               "which has glyphs for GB2312 only; nor can a .led file keep it, since code page "
               "936 lacks it: it would read back as \"?\"; --font-text 1=TEXT sets it in an "
               "installed font",
               1, "text", "ḁ", 2)},
      {"TextTooLong", Table(R"({"text":")" + std::string(27, 'A') + R"("})"),
       Problem(kNotATable,
               "row 1 is 27 characters long, and an English row holds 26; --truncate keeps the "
               "first 26 characters",
               1, "text")},
      {"ShortPicture", Table(R"({"picture":)" + Picture(0, 155) + "}"),
       Problem(kNotATable, "row 1's picture is not 156 column words", 1, "picture")},
      {"WordAboveSixteenBits", Table(R"({"picture":)" + Picture(65536) + "}"),
       Problem(kNotATable, "row 1's picture column 0, '65536', is not a number 0..65535", 1,
               "picture")},
      {"NegativeWord", Table(R"({"picture":)" + Picture(0).replace(1, 1, "-1") + "}"),
       Problem(kNotATable, "row 1's picture column 0, '-1', is not a number 0..65535", 1,
               "picture")},
      {"WordBeyondTheModesLeds", Table(R"({"picture":)" + Picture(128) + "}"),
       Problem(kNotATable,
               "row 1's picture column 0, 128, lights LEDs that English mode does not have (it "
               "has bits 0..6); allBits: true keeps every bit",
               1, "picture")},
      {"AllBitsWithoutPicture", Table(R"({"allBits":true})"),
       Problem(kNotATable, "row 1: allBits needs a picture", 1, "allBits")},
      {"LineBreakInTheTextOfAPicture", Table(R"({"text":"A\nB","picture":)" + Picture(1) + "}"),
       Problem(kNotATable,
               "row 1, character 2 as typed: a line break cannot be kept in a .led file, whose "
               "rows are lines",
               1, "text", "\n", 2)},
      {"CharacterAFileLacksInTheTextOfAPicture",
       Table(R"({"text":"ḁ","picture":)" + Picture(1) + "}"),
       Problem(kNotATable,
               "row 1, character 1 as typed: \"ḁ\" (U+1E01) cannot be kept in a .led file, since "
               "code page 936 lacks it",
               1, "text", "ḁ", 1)},
      {"TextOfAPictureLongerThanAFileKeeps",
       Table(R"({"text":")" + std::string(100, 'A') + R"(","picture":)" + Picture(1) + "}"),
       Problem(kNotATable,
               "row 1's text is 100 UTF-16 units long, and a .led file keeps at most 99", 1,
               "text")},
      {"InUseAfterARowNotInUse", Table(R"({},{"inUse":false},{})"),
       Problem(kNotATable, "row 3 is in use after a row that is not; the rows in use come first", 3,
               "inUse")},
      {"NotInUseWithoutRowsInUse", Table(R"({"inUse":false,"picture":)" + Picture(1) + "}"),
       Problem(kNotATable, "row 1 is not in use, and a table without rows in use keeps no pictures",
               1, "inUse")},
      {"TextOfARowNotInUse", Table(R"({},{"inUse":false,"text":"A"})"),
       Problem(kNotATable,
               "row 2, which is not in use, has a member 'text' that a table does not have", 2,
               "text")},
  };
}

// Carries no state. It exists as a suite of its own because every instantiation feeds all the
// parameterized tests of its suite.
class TableJsonRefusal : public ::testing::TestWithParam<Refusal> {};

// A refusal has two halves: no file comes back, so nothing half read can be used, and the problem
// equals the expected one in every member.
TEST_P(TableJsonRefusal, IsAProblemNamingWhatIsWrongAndWhere) {
  const TableJsonRead read = ReadTableJson(GetParam().document, TextUse::New);
  EXPECT_FALSE(read.file);
  EXPECT_EQ(read.problem, GetParam().problem);
}

// The last argument names each test after its case instead of its index, so a failure can be found
// by name. GoogleTest takes only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(EveryRefusal, TableJsonRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// The service refuses a row's text as the window would: its message box or
// its hint on the limit, and no command-line option.
std::vector<Refusal> ServiceRefusals() {
  // Built in a loop because "中" is several bytes in UTF-8, which the repeat constructor of
  // std::string, taking a single char, cannot repeat. Each one takes 13 columns, so twelve fill
  // the 156 exactly and thirteen need 169.
  const std::string hanzi13 = [] {
    std::string text;
    for (int i = 0; i < 13; ++i) text += "中";
    return text;
  }();
  // The case beyond U+FFFF ends in an ordinary literal, since a raw string would keep the \U
  // escape as typed. U+1F641 is the UTF-16 pair D83D DE41, whose low bytes 3D and 41 are the "="
  // and "A" of its message. After 25 letters it is character 26, while the text is 27 units long.
  return {
      {"CharacterEnglishDoesNotTake", Table(R"({"text":"Hé"})"),
       Problem(kNotATable,
               "The character input does not meet the requirement! row 1, character 2: \"é\" "
               "(U+00E9) is not a character of English mode",
               1, "text", "é", 2)},
      {"CharacterChineseDoesNotTake", Table(R"({},{"text":"中文é"})", "cn"),
       Problem(kNotATable,
               "The character input does not meet the requirement! row 2, character 3: \"é\" "
               "(U+00E9) is not a character of 中文 mode",
               2, "text", "é", 3)},
      {"CharacterTheOtherModeDraws", Table(R"({"text":"A文"})"),
       Problem(kNotATable,
               "The character input does not meet the requirement! row 1, character 2: \"文\" "
               "(U+6587) is not a character of English mode; 中文 mode draws it",
               1, "text", "文", 2)},
      // Not the window's message: the window takes it, a .led file cannot.
      {"CharacterAFileLacks", Table(R"({"text":"中ḁ"})", "cn"),
       Problem(kNotATable,
               "row 1, character 2: \"ḁ\" (U+1E01) is drawn blank in 中文 mode, which has "
               "glyphs for GB2312 only; nor can a .led file keep it, since code page 936 lacks "
               "it: it would read back as \"?\"",
               1, "text", "ḁ", 2)},
      // A character beyond U+FFFF is one position; no file keeps it, so it is
      // refused before the text's length is.
      {"CharacterBeyondU+FFFFAtTheLimit",
       Table(R"({"text":")" + std::string(25, 'A') + "\U0001F641\"}"),
       Problem(kNotATable,
               "row 1, character 26: \"\U0001F641\" (U+1F641) is drawn as \"=\" and \"A\" in "
               "English mode, from the low 8 bits of its code; nor can a .led file keep it, since "
               "code page 936 lacks it: it would read back as \"?\"",
               1, "text", "\U0001F641", 26)},
      {"EnglishTextTooLong", Table(R"({"text":")" + std::string(27, 'A') + R"("})"),
       Problem(kNotATable, "row 1 is 27 characters long: English up to 26 characters", 1, "text")},
      {"ChineseTextTooLong", Table(R"({"text":")" + hanzi13 + R"("})", "cn"),
       Problem(kNotATable,
               "row 1 takes 169 columns of the 156 a row has, 13 for a pictogram or a character "
               "above U+0100 and 6 for an ASCII character: 中文最多12个汉字",
               1, "text")},
  };
}

// Separate from TableJsonRefusal so that these cases are read only with TextUse::Service. In one
// shared suite each list would also run against the other's wording.
class ServiceTextRefusal : public ::testing::TestWithParam<Refusal> {};

// The same two checks as for `new`, so a change of wording for one use that leaks into the other
// shows up in one of the two suites.
TEST_P(ServiceTextRefusal, IsWordedAsTheWindowWouldWord) {
  const TableJsonRead read = ReadTableJson(GetParam().document, TextUse::Service);
  EXPECT_FALSE(read.file);
  EXPECT_EQ(read.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(EveryTextRefusal, ServiceTextRefusal,
                         ::testing::ValuesIn(ServiceRefusals()), [](const auto& info) {
                           // Names pass through unchanged except for the plus sign of
                           // "CharacterBeyondU+FFFFAtTheLimit", which GoogleTest does not accept
                           // in a test name. It becomes "CharacterBeyondUFFFFAtTheLimit", so a new
                           // case must not differ from another by a plus sign alone.
                           std::string name = info.param.name;
                           std::erase(name, '+');
                           return name;
                         });

// No document reaches it, since a file keeps no character beyond U+FFFF, but
// the hint says characters where the limit counts UTF-16 units.
TEST(ServiceTextNotes, ALengthInMoreUnitsThanCharactersSaysTheLimitCountsUnits) {
  // The last character is a surrogate pair: 26 characters, 27 units.
  const std::u16string text = std::u16string(25, u'A') + u"\U0001F641";
  // Calls the note maker directly. The empty first member leaves out any finding about single
  // characters and passes on only the length, so the refusal of the last character cannot take the
  // place of the hint under test.
  const std::vector<TextNote> notes =
      RowTextNotes({{}, CheckRowText(LanguageMode::English, text).tooLong}, LanguageMode::English,
                   NotedRow{1, "row 1"}, TextUse::Service);
  // Asserted rather than expected, because the lines below index the first note.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].refusal);
  EXPECT_EQ(notes[0].text,
            "row 1 is 26 characters long in 27 UTF-16 units, and the limit counts the units: "
            "English up to 26 characters");
}

// The low byte of U+4E2D is 2D, the code of "-". That makes the character drawable, if wrongly, so
// the row is accepted with a warning, whereas "é" in the same mode is refused.
TEST(TableJsonReader, ACharacterDrawnAsAnotherIsAWarningInNewsWordsAndDrawnSo) {
  const TableJsonRead read = ReadTableJson(Table(R"({"text":"A中"})"), TextUse::New);
  // Stops the test here on a refusal, since the file is dereferenced below, and prints the
  // reader's reason.
  ASSERT_TRUE(read.file) << read.problem.detail;
  EXPECT_EQ(read.warnings,
            std::vector<std::string>{
                "row 1, character 2 as typed: \"中\" (U+4E2D) is drawn as \"-\" in English mode, "
                "from the low 8 bits of its code; --mode cn draws it"});
  // The expected image is rendered from the text with the substitute typed in, while the row must
  // keep the character as it was given: image and text differ on purpose.
  ColumnImage drawn{};
  RenderLine(LanguageMode::English, u"A-", drawn);
  EXPECT_EQ(read.file->images[0], drawn);
  EXPECT_EQ(read.file->rows[0].text, u"A中");
}

// Image and text part ways in the other direction here: the image shows the pictogram, while the
// text already holds the "?" that reading a saved file would give.
TEST(TableJsonReader, APictogramAFileLacksIsDrawnAndKeptAsTheFileKeepsIt) {
  const TableJsonRead read = ReadTableJson(Table(R"({"text":"²"})", "cn"), TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  // Only the number of warnings matters here; the service's wording for this character is checked
  // in the next test.
  ASSERT_EQ(read.warnings.size(), 1u);
  EXPECT_EQ(read.file->rows[0].text, u"?");
  ColumnImage drawn{};
  // Rendered from the typed character, not from the "?" kept as text. A reader that replaced the
  // character before drawing would fail this comparison.
  RenderLine(LanguageMode::Chinese, u"²", drawn);
  EXPECT_EQ(read.file->images[0], drawn);
}

// The service's warnings are today's sentences, naming the other mode by its
// button where it draws the character, and no command-line option.
TEST(TableJsonReader, TheServiceWarnsWithoutACommandLineRemedy) {
  // One case for each kind of warning: a character drawn as another, and one drawn rightly that a
  // file cannot keep as text.
  const struct {
    std::string document;
    std::string warning;
  } cases[] = {
      {Table(R"({"text":"A中"})"),
       "row 1, character 2: \"中\" (U+4E2D) is drawn as \"-\" in English mode, from the low 8 "
       "bits of its code; 中文 mode draws it"},
      {Table(R"({"text":"²"})", "cn"),
       "row 1, character 1: \"²\" (U+00B2) is drawn as the pictogram of its code on 中文 mode's "
       "symbol keyboard; code page 936, the code of .led files, lacks it: the row's image keeps "
       "the pictogram, its text reads back with \"?\" in its place"},
  };
  // Comparing the whole list also rules out a second warning. A refused document ends the test, so
  // later cases then do not run.
  for (const auto& c : cases) {
    const TableJsonRead read = ReadTableJson(c.document, TextUse::Service);
    ASSERT_TRUE(read.file) << read.problem.detail;
    EXPECT_EQ(read.warnings, std::vector<std::string>{c.warning});
  }
}

TEST(TableJsonReader, WhatADocumentLeavesOutIsWhatNewLeavesOut) {
  // Written out in full because Table would add a mode. With the mode and every member of the row
  // missing, all of them must come from defaults.
  const TableJsonRead read =
      ReadTableJson(R"({"format":"rotalux-table/1","lines":[{}]})", TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  MessageFile expected;
  // One default row for the single empty object. The images stay as a new MessageFile has them, so
  // an empty row must not light anything that a default file does not.
  expected.rows.resize(1);
  EXPECT_EQ(*read.file, expected);
  EXPECT_TRUE(read.warnings.empty());
}

// The text would be refused twice if it had to be drawn: it has an "é", and its 27 characters are
// one over the English limit. With a picture given it is only kept, so neither rule applies and no
// warning is due.
TEST(TableJsonReader, APictureOfAllBitsIsTakenAsGivenWhateverItsText) {
  const TableJsonRead read =
      ReadTableJson(Table(R"({"text":"Hé and more than twenty-six","allBits":true,"picture":)" +
                          Picture(65535) + "}"),
                    TextUse::New);
  ASSERT_TRUE(read.file) << read.problem.detail;
  // 65535 sets all sixteen bits, nine more than English mode has. Without allBits the word would
  // be refused, as 128 is above, and a reader that masked it to bits 0..6 would give 127.
  EXPECT_EQ(read.file->images[0][0], 65535);
  EXPECT_EQ(read.file->rows[0].text, u"Hé and more than twenty-six");
  EXPECT_TRUE(read.warnings.empty());
}

}  // namespace
}  // namespace rotalux
