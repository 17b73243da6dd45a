// The commands that take a row's text, given texts longer than the row and
// characters that the line or a file would not keep as given: new refuses
// what it would change, or warns; render and frames keep their output and
// only warn.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>

#include "files/message_file_parser.h"
#include "support/cli_run.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

// Exactly the 26 characters an English row holds, so whatever a case appends is just the part that
// does not fit.
const QString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

class CliRowText : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Parses a written file back. The result is empty both when the file cannot be opened and when
  // the parser rejects it, so callers that expect a table must check it before use.
  std::optional<MessageFile> Written(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ParseMessageFile(file.readAll().toStdString()).file;
  }

  QTemporaryDir dir_;
};

TEST_F(CliRowText, NewRefusesWhatItWouldChangeAndWarnsOfWhatItDrawsAsAnother) {
  // One run of new with its full stderr. The field written is compared only when status is 0, so
  // the refused cases leave it at its default.
  struct Case {
    const char* name;
    QStringList args;  // after "new -o OUT.led"
    int status;
    std::string err;
    std::u16string written = u"";  // row 1 of the file, when it is written
  };
  // Stderr is compared as a whole and each fault has a line of its own, so a case with two faults
  // repeats this prefix for the second.
  const std::string en = "rotalux-cli: new: ";
  const std::string warning = "rotalux-cli: new: warning: ";
  // The numbers follow from the row's size. 26 letters and 14 more make 40 characters; 13 Chinese
  // characters of 13 columns make 169, over the 156 that 12 of them fill exactly. English mode's
  // low 8 bits turn U+4E2D into 0x2D, a hyphen, and U+0141 into 0x41, the letter A. The first is
  // only a warning because the file can keep the character; the second is refused because it
  // cannot. The two --truncate cases put the option before and after the text, and both places
  // work.
  const Case cases[] = {
      {"too long in English",
       {kLetters + "0123456789ABCD"},
       2,
       en + "row 1 is 40 characters long, and an English row holds 26; --truncate keeps the "
            "first 26 characters\n"},
      {"too long in Chinese, where Chinese characters take 13 columns",
       {"--mode", "cn", QString(13, QChar(0x4E2D))},
       2,
       en + "row 1 takes 169 columns, and a Chinese row holds 156 (13 a Chinese character or "
            "pictogram, 6 any other character); --truncate keeps the first 12 characters\n"},
      {"cut with --truncate",
       {"--truncate", kLetters + "0123"},
       0,
       warning + "row 1 cut to its first 26 characters: dropped \"0123\" (characters 27..30 as "
                 "typed)\n",
       kLetters.toStdU16String()},
      {"what --truncate drops is not checked",
       {kLetters + "\u00E9", "--truncate"},
       0,
       warning + "row 1 cut to its first 26 characters: dropped \"\u00E9\" (character 27 as "
                 "typed)\n",
       kLetters.toStdU16String()},
      {"a character English mode does not take",
       {"A\u20AC"},
       2,
       en + "row 1, character 2 as typed: \"\u20AC\" (U+20AC) is not a character of English "
            "mode, which draws a blank column for it; --font-text 1=TEXT sets it in an "
            "installed font\n"},
      {"one Chinese mode draws as another is a warning",
       {"A\u4E2D"},
       0,
       warning + "row 1, character 2 as typed: \"\u4E2D\" (U+4E2D) is drawn as \"-\" in English "
                 "mode, from the low 8 bits of its code; --mode cn draws it\n",
       u"A\u4E2D"},
      {"one Chinese mode draws blank is a warning",
       {"--mode", "cn", "\u20AC"},
       0,
       warning + "row 1, character 1 as typed: \"\u20AC\" (U+20AC) is drawn blank in Chinese "
                 "mode, which has glyphs for GB2312 only; --font-text 1=TEXT sets it in an "
                 "installed font\n",
       u"\u20AC"},
      {"one drawn as another that a file cannot keep",
       {"\u0141"},
       2,
       en + "row 1, character 1 as typed: \"\u0141\" (U+0141) is drawn as \"A\" in English mode, "
            "from the low 8 bits of its code; nor can a .led file keep it, since code page 936 "
            "lacks it: it would read back as \"?\"; --font-text 1=TEXT sets it in an installed "
            "font\n"},
      // The window's own keyboard puts it there; a file keeps its picture only.
      {"a pictogram the file lacks is a warning",
       {"\u00AA"},
       0,
       warning + "row 1, character 1 as typed: \"\u00AA\" (U+00AA) is drawn as the pictogram of "
                 "its code on English mode's symbol keyboard; code page 936, the code of .led "
                 "files, lacks it: the row's image keeps the pictogram, its text reads back with "
                 "\"?\" in its place\n",
       u"?"},
      {"positions count characters as typed: the emoji is one",
       {"OK", "\U0001F600x\u00E9"},
       2,
       en +
           "row 2, character 1 as typed: \"\U0001F600\" (U+1F600) is not a character of English "
           "mode, which draws a blank column for it; --font-text 2=TEXT sets it in an "
           "installed font\n" +
           en +
           "row 2, character 3 as typed: \"\u00E9\" (U+00E9) is not a character of English "
           "mode, which draws a blank column for it; --font-text 2=TEXT sets it in an "
           "installed font\n"},
      {"every row's fault, and no warning when one refuses",
       {kLetters + "!", "\u4E2D", "\u00B0"},
       2,
       en +
           "row 1 is 27 characters long, and an English row holds 26; --truncate keeps the "
           "first 26 characters\n" +
           en +
           "row 3, character 1 as typed: \"\u00B0\" (U+00B0) is not a character of English "
           "mode, which draws a blank column for it; --font-text 3=TEXT sets it in an "
           "installed font\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's index names its output, 0.led, 1.led and so on, so a file left by an earlier case
    // cannot pass for this one's. The loop variable must stay a reference, since the index is its
    // address minus that of the array.
    const QString out = QString("%1.led").arg(&c - cases);
    // The case's arguments come after the output option, so a case may start with options or go
    // straight to its texts.
    const CliRun run = RunCli(QStringList{"new", "-o", Path(out)} + c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    const std::optional<MessageFile> file = Written(out);
    if (c.status != 0) {
      EXPECT_FALSE(file) << "a refused table is not written";
      // There is no table to look into after a refusal, so the checks on its rows are skipped.
      continue;
    }
    ASSERT_TRUE(file);
    // Guards the access to the first row below, which a table without rows does not have.
    ASSERT_FALSE(file->rows.empty());
    // This is the text as it reads back from the file, not as it was typed: the pictogram U+00AA
    // comes back as a question mark, though the run succeeded.
    EXPECT_EQ(file->rows[0].text, c.written);
  }
}

// render is the renderer's own view: its words and status stay those of the
// text as typing leaves it, and only stderr says what the line does not show.
TEST_F(CliRowText, RenderPrintsTheSameWordsAndWarnsOnStderrOnly) {
  // Rather than spelling out the drawn words, a case names a second text known to give them, and
  // the two outputs are compared.
  struct Case {
    const char* mode;
    QString text;
    QString drawn;  // a text that draws the same words without a warning
    std::string err;
  };
  const std::string warning = "rotalux-cli: render: warning: ";
  // U+4E2D ends in the byte 0x2D, so English mode must draw it just as it draws a hyphen. U+00E9
  // must match a space there, and U+20AC in Chinese mode must match the empty text. The advice
  // names new --font-text, with ROW left open, because render is given a text and no row number.
  const Case cases[] = {
      {"en", "HI", "HI", ""},
      {"en", kLetters + "0123", kLetters,
       warning + "the text is 30 characters long, and an English row holds 26; only the first "
                 "26 characters are drawn\n"},
      {"en", "\u4E2D", "-",
       warning + "character 1 as typed: \"\u4E2D\" (U+4E2D) is drawn as \"-\" in English mode, "
                 "from the low 8 bits of its code; --mode cn draws it\n"},
      {"en", "\u00E9", " ",
       warning + "character 1 as typed: \"\u00E9\" (U+00E9) is not a character of English mode, "
                 "which draws a blank column for it; rotalux-cli new --font-text ROW=TEXT sets "
                 "it in an installed font\n"},
      {"cn", "\u20AC", "",
       warning + "character 1 as typed: \"\u20AC\" (U+20AC) is drawn blank in Chinese mode, "
                 "which has glyphs for GB2312 only; rotalux-cli new --font-text ROW=TEXT sets it "
                 "in an installed font\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const CliRun run = RunCli({"render", "--mode", c.mode, c.text});
    // A text that is cut or drawn as something else still succeeds here, where new refuses some of
    // the same texts with status 2.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.err);
    const CliRun drawn = RunCli({"render", "--mode", c.mode, c.drawn});
    // The text to compare with must itself pass without a warning; otherwise equal output would
    // say little about the case.
    ASSERT_EQ(drawn.err, "");
    EXPECT_EQ(run.out, drawn.out);
  }
}

TEST_F(CliRowText, FramesTakesAStartLineOfTheTableOnly) {
  {
    // The inner block closes the file, and so flushes it, before the first command opens it.
    QFile file(Path("one.led"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(LedFile("Row:01Eng:1", {"02HI000"})));
  }
  // Covers the first value past the end, one further on, a negative number and a word; all four
  // get the same message and status.
  for (const char* line : {"8", "9", "-1", "x"}) {
    SCOPED_TRACE(line);
    const CliRun run = RunCli({"frames", Path("one.led"), "--ticks", "1", "--start-line", line});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "rotalux-cli: frames: --start-line needs a line 0..7\n");
  }
  // The highest valid line. Two ticks must print two lines, one for each frame.
  const CliRun run = RunCli({"frames", Path("one.led"), "--ticks", "2", "--start-line", "7"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
}

// A file may hold texts that the window would cut at their next change or
// not show as they are, and characters (from a UTF-8 file) that saving
// replaces with "?": every command that reads one does what it always did,
// and says so on stderr.
TEST_F(CliRowText, EveryCommandThatReadsAFileWarnsOfTextsTheWindowWouldChange) {
  {
    // As above, the block ends the file's life so that its bytes are on disk before the commands
    // run.
    QFile file(Path("texts.led"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte order mark marks the file as UTF-8, which lets it hold U+0141, a character that
    // code page 936 lacks. Row 1 declares and holds 30 characters, four more than an English row
    // takes. The file reads without an error all the same, so both rows can reach the warnings.
    file.write(QByteArray::fromStdString(
        "\xEF\xBB\xBF" + LedFile("Row:02Eng:1", {"30" + std::string(30, 'W') + "000",
                                                 "01\u0141"
                                                 "000"})));
  }
  const std::string file = Path("texts.led").toStdString();
  // Builds the expected stderr for one command. Apart from the command's name the two lines are
  // the same for all four, which is why one function serves them.
  const auto warnings = [&](const QString& command) {
    const std::string start = "rotalux-cli: " + command.toStdString() + ": warning: " + file;
    return start +
           ": row 1 is 30 characters long, and an English row holds 26; the window cuts it to "
           "the first 26 characters at its next change\n" +
           start +
           ": row 2, character 1: \"\u0141\" (U+0141) is drawn as \"A\" in English mode, from "
           "the low 8 bits of its code; nor can a .led file keep it, since code page 936 lacks "
           "it: it would read back as \"?\"\n";
  };
  // The order does not matter to the warnings, but save-roundtrip must be among these, as its
  // out.led is read after the loop.
  const QStringList commands[] = {{"image", Path("texts.led")},
                                  {"save-roundtrip", Path("texts.led"), Path("out.led")},
                                  {"preview", Path("texts.led"), "-o", Path("out.png")},
                                  {"frames", Path("texts.led"), "--ticks", "1"}};
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.front().toStdString());
    const CliRun run = RunCli(command);
    // The warnings leave the status at 0, so a script that uses these commands goes on working
    // with such a file.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, warnings(command.front()));
  }
  const std::optional<MessageFile> saved = Written("out.led");
  ASSERT_TRUE(saved);
  // Index 1 is the file's row 2. U+0141 has no code in code page 936, so a question mark takes its
  // place, as the warning foretold.
  EXPECT_EQ(saved->rows[1].text, u"?") << "as the window's Save writes it";
}

}  // namespace
}  // namespace rotalux
