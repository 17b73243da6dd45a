#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

MessageFile Parsed(std::string_view bytes) {
  const ReadResult result = ParseMessageFile(bytes);
  EXPECT_TRUE(result.file) << "line " << result.fault.line << ": " << result.fault.what;
  return result.file.value_or(MessageFile{});
}

std::string ImageLine(const std::vector<std::string>& words) {
  std::string line;
  for (int c = 0; c < kColumns; ++c)
    line += (c < static_cast<int>(words.size()) ? words[c] : "0") + ",";
  return line;
}

class MessageFileReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes, const std::string& name = "table.led") {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  // A table that every failed load must leave exactly as it is.
  void FillTable() {
    table_.Row(0).SetText(u"OLD");
    table_.Row(1).SetItemIndex(EffectList::Turn, 2);
    table_.EnableRow(1);
    table_.ColumnImages[0].fill(0x1234);
    table_.ColumnImages[7][3] = 7;
    table_.RowsInUse = 3;
    table_.CurrentLine = 2;
    table_.Modified = true;
  }

  QTemporaryDir dir_;
  PlainMessageTable table_;
};

TEST_F(MessageFileReaderTest, ReplacesModeTextsEffectsEnabledRowsRowsInUseAndImages) {
  FillTable();
  std::vector<LanguageMode> setups;
  table_.onLanguageSetup = [&](LanguageMode mode) { setups.push_back(mode); };
  const std::string path = Write(CrLfLines(
      {"Row:02Eng:0", "02HI122", "00012", ImageLine({"1", "4096", "65535", "65537", "007"}),
       BlankImageLine(), BlankImageLine(), BlankImageLine(), BlankImageLine(), BlankImageLine(),
       BlankImageLine(), ImageLine({"2147483647"})}));

  ASSERT_EQ(LoadMessageFile(path, table_, Audience::Window), std::nullopt);
  EXPECT_EQ(setups, std::vector{LanguageMode::Chinese});
  EXPECT_EQ(table_.Mode, LanguageMode::Chinese);
  EXPECT_EQ(table_.Row(0).Text(), u"HI");
  EXPECT_EQ(table_.Row(1).Text(), u"");
  EXPECT_EQ(table_.Row(0).ItemIndex(EffectList::Open), 1);
  EXPECT_EQ(table_.Row(0).ItemIndex(EffectList::Close), 2);
  EXPECT_EQ(table_.Row(0).ItemIndex(EffectList::Turn), 2);
  EXPECT_EQ(table_.Row(1).ItemIndex(EffectList::Turn), 2);
  for (int line = 0; line < kRowControls; ++line) EXPECT_EQ(table_.Row(line).Enabled(), line <= 2);
  EXPECT_EQ(table_.RowsInUse, 2);
  const ColumnImage& first = table_.ColumnImages[0];
  EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3], first[4], first[5]}),
            (std::vector<int>{1, 4096, 65535, 1, 7, 0}));
  EXPECT_EQ(table_.ColumnImages[7][0], 0xFFFF) << "the low 16 bits of 2147483647";
  EXPECT_EQ(table_.ColumnImages[7][3], 0);
  EXPECT_EQ(table_.CurrentLine, 2);
  EXPECT_FALSE(table_.SuppressEditChange);
}

TEST_F(MessageFileReaderTest, FileWithoutRowsSetsUpTheLanguageButKeepsImagesAndRowsInUse) {
  FillTable();
  const std::string path = Write(CrLfLines({"Row:00Eng:0", ImageLine({"9", "9"})}));
  ASSERT_EQ(LoadMessageFile(path, table_, Audience::Window), std::nullopt);
  EXPECT_EQ(table_.Mode, LanguageMode::Chinese);
  EXPECT_EQ(table_.Row(0).Text(), u"");
  EXPECT_EQ(table_.Row(1).ItemIndex(EffectList::Turn), 0);
  EXPECT_FALSE(table_.Row(1).Enabled());
  EXPECT_EQ(table_.RowsInUse, 3);
  EXPECT_EQ(table_.ColumnImages[0][0], 0x1234);
  EXPECT_EQ(table_.ColumnImages[7][3], 7);
}

TEST_F(MessageFileReaderTest, EmptyFileGivesItsPathFollowedByErrorAndChangesNothing) {
  FillTable();
  const TableSnapshot before(table_);
  const std::pair<std::string, std::string> cases[] = {
      {"", "the file is empty"},
      {"\xEF\xBB\xBF", "the file holds only a byte-order mark"},
      {"\xFF\xFE", "the file holds only a byte-order mark"},
  };
  for (const auto& [bytes, reason] : cases) {
    const std::string path = Write(bytes);
    EXPECT_EQ(LoadMessageFile(path, table_, Audience::Window), path + " error!");
    EXPECT_EQ(LoadMessageFile(path, table_, Audience::CommandLine),
              path + " error! (" + reason + ")");
    EXPECT_EQ(TableSnapshot(table_), before);
  }
}

TEST_F(MessageFileReaderTest, MalformedFileGivesOneClearMessageAndLeavesTheTableAsItWas) {
  const std::string blank = BlankImageLine();
  std::string lastWithoutComma = blank;
  lastWithoutComma.pop_back();
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {CrLfLines({"Row:02Eng:1", "02HI000"}),
       "line 3: row 2 is missing; the header announces 2 rows"},
      {CrLfLines({"Row:01Eng:1", "00000", blank, blank, blank, blank, blank, blank, blank}),
       "line 10: the image of row 8 is missing"},
      {CrLfLines({"Row:01Eng:1", "00000", blank.substr(0, 200)}), "line 3: column 100 is missing"},
      {CrLfLines({"Row:01Eng:1", "00000", lastWithoutComma}),
       "line 3: column 155 '0' has no comma after it"},
      {CrLfLines({"Row:01Eng:1", "00000", "12a," + blank}),
       "line 3: column 0 '12a' is not a number"},
      {CrLfLines({"Row:01Eng:1", "00000", "0,-1," + blank}),
       "line 3: column 1 '-1' is not a number"},
      {CrLfLines({"Row:01Eng:1", "00000", " 5," + blank}), "line 3: column 0 ' 5' is not a number"},
      {CrLfLines({"Row:01Eng:1", "00000", ",," + blank}), "line 3: column 0 is missing"},
      {CrLfLines({"Row:01Eng:1", "00000", "2147483648," + blank}),
       "line 3: column 0 '2147483648' is too large"},
      {CrLfLines({"Row:01Eng:1", "00000", std::string(40, '9') + ","}),
       "line 3: column 0 '9999999999999999...' is too large"},
      {LedFile("Row:01Eng:1", {"02HI700"}), "line 2: open effect digit '7' is out of range 0..5"},
      {LedFile("Row:02Eng:1", {"00000", "00060"}),
       "line 3: close effect digit '6' is out of range 0..5"},
      {LedFile("Row:01Eng:1", {"02HI003"}), "line 2: turn effect digit '3' is out of range 0..2"},
      {LedFile("Row:01Eng:1", {"02HI-10"}), "line 2: open effect digit '-' is not a number"},
      {LedFile("Row:01Eng:1", {"02HI12"}), "line 2: turn effect digit is missing"},
      {LedFile("Row:01Eng:1", {"2"}), "line 2: open effect digit is missing"},
      {LedFile("Row:01Eng:1", {""}), "line 2: text length is missing"},
      {LedFile("Row:01Eng:1", {"AB000"}), "line 2: text length 'AB' is not a number"},
      {LedFile("Row:09Eng:1", {}), "line 1: row count 9 is more than 8"},
      {LedFile("Row:99Eng:1", {}), "line 1: row count 99 is more than 8"},
      {LedFile("Row:255Eng:1", {}), "line 1: row count 255 is more than 8"},
      {LedFile("Row:9912345678901234567890Eng:1", {}),
       "line 1: row count 9912345678901234... is more than 8"},
      {LedFile("Row:x1Eng:1", {}), "line 1: row count 'x1' is not a number"},
      {LedFile("Row:", {}), "line 1: row count is missing"},
      {LedFile("Row:0Eng:1", {}), "line 1: row count '0E' is not a number"},
      {LedFile("Row:00Eng:", {}), "line 1: language digit is missing"},
      {LedFile("Row:00Eng:\t", {}), "line 1: language digit '?' is not a number"},
      {LedFile("Row:01Eng:1", {"03\xB0\xFF"
                               "000"}),
       "line 2: the bytes are not valid GBK (code page 936)"},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\xFF\xFF\x03\0>\0",
                   16),
       "line 1: the bytes are not valid GBK (code page 936)"},
      {std::string("\xFF\xFE"
                   "R\0o\0w\0:\0\xFE\xFF"
                   "1\0",
                   14),
       "line 1: row count '\xEF\xBF\xBE"
       "1' is not a number"},
      {std::string("\0\0\0\0\0\0\r\n", 8), "line 1: row count '?\?' is not a number"},
  };
  for (const Case& c : cases) {
    FillTable();
    const TableSnapshot before(table_);
    const std::string path = Write(c.bytes);
    EXPECT_EQ(LoadMessageFile(path, table_, Audience::Window), path + ": " + c.message);
    EXPECT_EQ(TableSnapshot(table_), before) << c.message;
  }
}

TEST_F(MessageFileReaderTest, FileOverOneMebibyteIsRefusedAndOneOfExactlyThatSizeIsRead) {
  const std::string valid = LedFile("Row:00Eng:0", {});
  std::string padded = valid + std::string(kMaxMessageFileBytes - valid.size(), '\n');
  EXPECT_EQ(LoadMessageFile(Write(padded), table_, Audience::Window), std::nullopt);

  FillTable();
  const TableSnapshot before(table_);
  const std::string path = Write(padded + "\n");
  EXPECT_EQ(LoadMessageFile(path, table_, Audience::Window), path + ": is larger than 1 MiB");
  EXPECT_EQ(TableSnapshot(table_), before);
}

TEST_F(MessageFileReaderTest, FileThatCannotBeOpenedIsNamedWithTheReason) {
  const std::string path = dir_.filePath("absent.led").toStdString();
  EXPECT_EQ(LoadMessageFile(path, table_, Audience::Window),
            path + ": cannot be opened: No such file or directory");
  const std::string folder = dir_.path().toStdString();
  EXPECT_EQ(LoadMessageFile(folder, table_, Audience::Window)
                .value_or("")
                .rfind(folder + ": cannot be", 0),
            0u);
}

TEST(MessageFileParse, HeaderFieldsFollowTheirTagsOrCountFromPosition4WithoutThem) {
  struct Case {
    std::string header;
    LanguageMode mode;
  };
  const Case cases[] = {
      {"Row:00Eng:1", LanguageMode::English}, {"Row:00Eng:0", LanguageMode::Chinese},
      {"Row:00Eng:7", LanguageMode::English}, {"  Row:00 Eng:0 ..", LanguageMode::Chinese},
      {"Eng:0Row:00", LanguageMode::Chinese}, {"Row:00Eng:1Eng:0", LanguageMode::English},
      {"abc00Eng:0", LanguageMode::Chinese},  {"xyz1Row:00", LanguageMode::English},
  };
  for (const Case& c : cases) {
    const MessageFile file = Parsed(LedFile(c.header, {}));
    EXPECT_EQ(file.mode, c.mode) << c.header;
    EXPECT_TRUE(file.rows.empty()) << c.header;
  }
  EXPECT_EQ(Parsed(LedFile("abc01xEng:1", {"00000"})).rows.size(), 1u);
}

TEST(MessageFileParse, LengthFieldDecidesWhereTheTextEndsAndTheEffectDigitsStand) {
  const MessageFile file =
      Parsed(LedFile("Row:04Eng:0", {"05HELLO120xyz", "05ABCDE01212", "10ABCDEFGHIJ002",
                                     "03\xD6\xD0\xCE\xC4\xD7\xD6"
                                     "541"}));
  ASSERT_EQ(file.rows.size(), 4u);
  // "05" takes five characters and reads the digits at positions 8, 9 and 10.
  EXPECT_EQ(file.rows[0], (RowRecord{u"HELLO", 1, 2, 0}));
  EXPECT_EQ(file.rows[1], (RowRecord{u"ABCDE", 0, 1, 2}));
  EXPECT_EQ(file.rows[2], (RowRecord{u"ABCDEFGHIJ", 0, 0, 2}));
  EXPECT_EQ(file.rows[3], (RowRecord{u"\u4E2D\u6587\u5B57", 5, 4, 1}));
}

TEST(MessageFileParse, EncodingsAndLineEndsAllReadTheSame) {
  std::string image = "1,2,70000,";
  for (int c = 3; c < kColumns; ++c) image += "0,";
  std::vector<std::string> gbk{"Row:01Eng:0",
                               "02\xD6\xD0"
                               "A102"};
  gbk.insert(gbk.end(), kUsableLines, image);
  const std::string crlf = CrLfLines(gbk);
  MessageFile expected;
  expected.mode = LanguageMode::Chinese;
  expected.rows = {RowRecord{u"\u4E2DA", 1, 0, 2}};
  for (ColumnImage& each : expected.images) {
    each[0] = 1;
    each[1] = 2;
    each[2] = 70000 & 0xFFFF;
  }

  std::string lf = crlf, cr = crlf;
  std::erase(lf, '\r');
  std::erase(cr, '\n');
  std::string utf8 = "\xEF\xBB\xBF" + crlf;
  utf8.replace(utf8.find("\xD6\xD0"), 2, "\xE4\xB8\xAD");
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  for (char ch : crlf.substr(0, crlf.find("\xD6\xD0"))) {
    utf16le += {ch, '\0'};
    utf16be += {'\0', ch};
  }
  utf16le += "\x2D\x4E";
  utf16be += "\x4E\x2D";
  for (char ch : crlf.substr(crlf.find("\xD6\xD0") + 2)) {
    utf16le += {ch, '\0'};
    utf16be += {'\0', ch};
  }
  for (const std::string& bytes :
       {crlf, lf, cr, utf8, utf16le, utf16be, crlf.substr(0, crlf.size() - 2)}) {
    EXPECT_EQ(Parsed(bytes), expected);
  }
}

TEST(MessageFileParse, LinesAfterTheEighthImageAreIgnored) {
  EXPECT_TRUE(ParseMessageFile(LedFile("Row:00Eng:1", {}) + "anything\r\n\xFF\xFF").file);
  EXPECT_TRUE(ParseMessageFile(LedFile("Row:01Eng:1", {"00000"}) + "garbage").file);
}

}  // namespace
}  // namespace rotalux
