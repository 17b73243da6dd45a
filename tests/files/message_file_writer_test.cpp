#include "files/message_file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

std::string RowLineOf(const std::u16string& text, LanguageMode mode = LanguageMode::English) {
  PlainMessageTable table(mode);
  table.Row(0).SetText(text);
  table.RowsInUse = 1;
  const std::string bytes = MessageFileBytes(table);
  const std::size_t start = bytes.find("\r\n") + 2;
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

TEST(MessageFileWrite, EnglishTableWithHiIsHeaderRowLineAndEightImageLinesEachEndingInCrLf) {
  PlainMessageTable table;
  table.Row(0).SetText(u"HI");
  table.RowsInUse = 1;
  table.ColumnImages[0][0] = 127;
  table.ColumnImages[0][155] = 65535;
  table.ColumnImages[9][0] = 5;  // rows 9..12 are never stored

  std::string firstImage = "127,";
  for (int c = 1; c < kColumns - 1; ++c) firstImage += "0,";
  firstImage += "65535,";
  std::vector<std::string> lines{"Row:01Eng:1", "02HI000", firstImage};
  lines.insert(lines.end(), 7, BlankImageLine());
  EXPECT_EQ(MessageFileBytes(table), CrLfLines(lines));
}

TEST(MessageFileWrite, RowLineIsTwoDigitLengthTextAndThreeEffectDigits) {
  PlainMessageTable table(LanguageMode::Chinese);
  table.RowsInUse = 4;
  table.Row(0).SetText(u"ABCDEFGHIJ");
  table.Row(1).SetText(u"ABCDEFGHI");
  table.Row(2).SetItemIndex(EffectList::Open, 5);
  table.Row(2).SetItemIndex(EffectList::Close, 3);
  table.Row(2).SetItemIndex(EffectList::Turn, 1);
  table.Row(3).SetText(u"\u4E2D\u6587\u5B57");
  table.Row(4).SetText(u"row 5 is not in use");

  std::vector<std::string> lines{"Row:04Eng:0", "10ABCDEFGHIJ000", "09ABCDEFGHI000", "00531",
                                 "03\xD6\xD0\xCE\xC4\xD7\xD6"
                                 "000"};
  lines.insert(lines.end(), kUsableLines, BlankImageLine());
  EXPECT_EQ(MessageFileBytes(table), CrLfLines(lines));
}

TEST(MessageFileWrite, CharacterTheCodePageLacksIsOneQuestionMarkCountedAsOne) {
  EXPECT_EQ(RowLineOf(u"a\u0E01b"), "03a?b000");
  EXPECT_EQ(RowLineOf(u"a\U0001F600b"), "03a?b000");
  EXPECT_EQ(RowLineOf(u"\xD800z"), "02?z000");
}

TEST(MessageFileWrite, UnselectedListIsSavedAsItsFirstItemSoTheFileReadsAgain) {
  PlainMessageTable table;
  table.RowsInUse = 1;
  table.Row(0).SetItemIndex(EffectList::Open, -1);
  table.Row(0).SetItemIndex(EffectList::Turn, -1);
  EXPECT_EQ(RowLineOf(u""), "00000");
  EXPECT_NE(MessageFileBytes(table).find("\r\n00000\r\n"), std::string::npos);
}

TEST(MessageFileWrite, WhatIsWrittenReadsBackToTheSameTable) {
  for (LanguageMode mode : {LanguageMode::English, LanguageMode::Chinese}) {
    PlainMessageTable table(mode);
    for (int line = 0; line < kUsableLines; ++line) {
      TableRow& row = table.Row(line);
      row.SetText(std::u16string(line * 3, u'A' + line) + (line == 7 ? u"\u4E2D" : u""));
      row.SetItemIndex(EffectList::Open, line % 6);
      row.SetItemIndex(EffectList::Close, 5 - line % 6);
      row.SetItemIndex(EffectList::Turn, line % 3);
      row.SetEnabled(true);
      for (int c = 0; c < kColumns; ++c)
        table.ColumnImages[line][c] = (line * 4099 + c * 977) & 0xFFFF;
    }
    table.Row(8).SetEnabled(true);
    table.RowsInUse = 8;
    const std::string bytes = MessageFileBytes(table);

    PlainMessageTable reread;
    const ReadResult result = ParseMessageFile(bytes);
    ASSERT_TRUE(result.file) << result.fault.what;
    ApplyMessageFile(*result.file, reread);
    EXPECT_EQ(TableSnapshot(reread), TableSnapshot(table));
    EXPECT_EQ(MessageFileBytes(reread), bytes);
  }
}

class MessageFileWriterTest : public ::testing::Test {
 protected:
  std::string PathOf(const QString& name) { return dir_.filePath(name).toStdString(); }
  static std::string Contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll().toStdString();
  }

  QTemporaryDir dir_;
  PlainMessageTable table_;
};

TEST_F(MessageFileWriterTest, ReplacesAnExistingLongerFileCompletelyAndLeavesNothingBeside) {
  const std::string path = PathOf("note.led");
  QFile old(QString::fromStdString(path));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(20000, 'x'));
  old.close();

  EXPECT_EQ(WriteMessageFile(path, table_), std::nullopt);
  EXPECT_EQ(Contents(path), MessageFileBytes(table_));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"note.led"});
}

TEST_F(MessageFileWriterTest, FailureNamesTheFileAndTheReasonAndWritesNothing) {
  const std::string parent = PathOf("plain");
  QFile file(QString::fromStdString(parent));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("keep");
  file.close();

  const std::string target = parent + "/note.led";
  const std::optional<std::string> message = WriteMessageFile(target, table_);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->rfind(target + ": cannot be written: ", 0), 0u) << *message;
  EXPECT_GT(message->size(), (target + ": cannot be written: ").size());
  EXPECT_EQ(Contents(parent), "keep");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"plain"});
}

}  // namespace
}  // namespace rotalux
