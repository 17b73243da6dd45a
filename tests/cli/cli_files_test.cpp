#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "files/message_file_parser.h"
#include "render/line_renderer.h"
#include "support/cli_run.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

class CliFiles : public ::testing::Test {
 protected:
  static CliRun Cli(const QStringList& args) { return RunCli(args); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  void Write(const QString& name, const std::string& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
  }

  QTemporaryDir dir_;
};

TEST_F(CliFiles, ImagePrintsOnePayloadPerLineOrWritesTheRawBytes) {
  std::vector<std::string> lines{"Row:01Eng:0", "02HI251", "3841,"};
  lines.back() += BlankImageLine().substr(2);
  lines.insert(lines.end(), 7, BlankImageLine());
  Write("one.led", CrLfLines(lines));

  const CliRun printed = Cli({"image", Path("one.led")});
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(std::count(printed.out.begin(), printed.out.end(), '\n'), 80);
  EXPECT_EQ(printed.out.substr(0, 17), "a01025c0aa000000\n");
  EXPECT_EQ(printed.out.substr(40 * 17, 17), "a010ff01ffffffff\n");
  EXPECT_EQ(printed.out.substr(39 * 17 + 12, 4), "f0fe") << "column 0 goes last";

  ASSERT_EQ(Cli({"image", Path("one.led"), "-o", Path("one.bin")}).status, 0);
  const std::string raw = Read("one.bin");
  ASSERT_EQ(raw.size(), 640u);
  EXPECT_EQ(raw.substr(0, 8), std::string("\xA0\x10\x25\xC0\xAA\0\0\0", 8));
}

TEST_F(CliFiles, ImageOfAFileWithoutRowsIsTheEndBlockOfTheFreshTable) {
  Write("none.led", CrLfLines({"Row:00Eng:0", "1,1,1,"}));
  const CliRun run = Cli({"image", Path("none.led")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 17), "a010ff00ffffffff\n");
  EXPECT_EQ(run.out.size(), 40u * 17);
}

TEST_F(CliFiles, SaveRoundtripWritesWhatSaveWouldAfterOpen) {
  std::vector<std::string> lines{"Row:01Eng:1", "05HELLO120xyz"};
  lines.insert(lines.end(), kUsableLines, BlankImageLine());
  std::string lf = "\xEF\xBB\xBF" + CrLfLines(lines);
  std::erase(lf, '\r');
  Write("in.led", lf);

  const CliRun run = Cli({"save-roundtrip", Path("in.led"), Path("out.led")});
  ASSERT_EQ(run.status, 0) << run.err;
  lines[1] = "05HELLO120";
  EXPECT_EQ(Read("out.led"), CrLfLines(lines));
}

TEST_F(CliFiles, NewTypesEachRowIntoTheTableOfTheMode) {
  const std::string longText(30, 'W');
  const CliRun run = Cli({"new", "-o", Path("new.led"), "--mode", "cn", "--truncate",
                          "\u4E2D@2,5,1", QString::fromStdString(longText), "me@home"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "rotalux-cli: new: warning: row 2 cut to its first 26 characters: dropped \"WWWW\" "
            "(characters 27..30 as typed)\n");
  const ReadResult result = ParseMessageFile(Read("new.led"));
  ASSERT_TRUE(result.file) << result.fault.what;
  const MessageFile& file = *result.file;
  EXPECT_EQ(file.mode, LanguageMode::Chinese);
  ASSERT_EQ(file.rows.size(), 3u);
  EXPECT_EQ(file.rows[0], (RowRecord{u"\u4E2D", 2, 5, 1}));
  EXPECT_EQ(file.rows[1].text, std::u16string(26, u'W')) << "cut as typing would";
  EXPECT_EQ(file.rows[2], (RowRecord{u"me@home", 0, 0, 0}));
  ColumnImage rendered;
  RenderLine(LanguageMode::Chinese, u"\u4E2D", rendered);
  EXPECT_EQ(file.images[0], rendered);
  EXPECT_EQ(file.images[3], ColumnImage{});
}

TEST_F(CliFiles, BadArgumentsExit2AndUnreadableFilesExit1WithOneLine) {
  Write("empty.led", "");
  Write("bad.led", LedFile("Row:01Eng:1", {"02HI700"}));
  struct Case {
    QStringList args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"image"}, 2, "rotalux-cli: image: FILE.led is missing\n"},
      {{"new", "-o", Path("x.led"), "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       2,
       "rotalux-cli: new: 9 rows given, at most 8\n"},
      {{"new", "-o", Path("x.led"), "--mode", "en", "A", "--mode", "cn", "B"},
       2,
       "rotalux-cli: new: --mode is given twice\n"},
      {{"new", "-o", Path("x.led"), "A", "-o", Path("x.led")},
       2,
       "rotalux-cli: new: -o is given twice\n"},
      {{"new", "-o", Path("x.led"), "A@1,2,3"},
       2,
       "rotalux-cli: new: row 1: effects '1,2,3' are not OPEN,CLOSE,TURN in 0..5,0..5,0..2\n"},
      {{"new", "-o", Path("x.led"), "\u00E9"},
       2,
       "rotalux-cli: new: row 1, character 1 as typed: \"\u00E9\" (U+00E9) is not a character "
       "of English mode, which draws a blank column for it; --font-text 1=TEXT sets it in an "
       "installed font\n"},
      {{"save-roundtrip", Path("empty.led")},
       2,
       "rotalux-cli: save-roundtrip: needs IN.led and OUT.led\n"},
      {{"image", Path("empty.led")},
       1,
       "rotalux-cli: " + Path("empty.led").toStdString() + " error! (the file is empty)\n"},
      {{"save-roundtrip", Path("bad.led"), Path("x.led")},
       1,
       "rotalux-cli: " + Path("bad.led").toStdString() +
           ": line 2: open effect digit '7' is out of range 0..5\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Read("x.led"), "<missing>");
}

}  // namespace
}  // namespace rotalux
