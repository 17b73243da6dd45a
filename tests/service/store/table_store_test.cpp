#include "service/store/table_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "files/message_file_parser.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

MessageFile TableOf(const std::string& row) {
  return *ParseMessageFile(LedFile("Row:01Eng:0", {row})).file;
}

TEST(TableName, TakesOnlyTheNamesOfTheRule) {
  for (const std::string& name : {std::string("a"), std::string("Evening_2.v-1"), std::string("0"),
                                  std::string("a..b"), std::string(64, 'x')}) {
    EXPECT_TRUE(IsTableName(name)) << name;
  }
  for (const std::string& name :
       {std::string(), std::string(65, 'x'), std::string(".hidden"), std::string("."),
        std::string(".."), std::string("a/b"), std::string("a b"), std::string("é"),
        std::string("a\0b", 3), std::string("a%2Fb")}) {
    EXPECT_FALSE(IsTableName(name)) << name;
  }
}

class TableStoreTest : public ::testing::Test {
 protected:
  std::string Folder() const { return dir_.filePath("tables").toStdString(); }

  QTemporaryDir dir_;
  TableStore store_{Folder()};
};

TEST_F(TableStoreTest, WritesReadsListsAndRemovesTables) {
  EXPECT_EQ(store_.Read("evening").result, StoredRead::Result::Absent);
  EXPECT_TRUE(store_.List().empty());  // no folder yet

  ASSERT_EQ(store_.Write("evening", TableOf("02HI000")), std::nullopt);
  ASSERT_EQ(store_.Write("alpha", TableOf("03ABC000")), std::nullopt);
  ASSERT_EQ(store_.Write("evening", TableOf("03BYE000")), std::nullopt);

  const StoredRead read = store_.Read("evening");
  ASSERT_EQ(read.result, StoredRead::Result::Found);
  EXPECT_EQ(read.file, TableOf("03BYE000"));
  const std::vector<StoredEntry> entries = store_.List();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "alpha");
  EXPECT_EQ(entries[1].name, "evening");

  EXPECT_EQ(store_.Remove("evening"), std::nullopt);
  EXPECT_EQ(store_.Remove("evening"), std::nullopt);
  EXPECT_EQ(store_.Read("evening").result, StoredRead::Result::Absent);
  EXPECT_EQ(store_.List().size(), 1u);
}

// What else lies in the folder is not a table: temporary files, other names,
// a folder called like a table.
TEST_F(TableStoreTest, ListsOnlyTablesAndSaysWhyAStoredFileCannotBeRead) {
  ASSERT_EQ(store_.Write("kept", TableOf("02HI000")), std::nullopt);
  for (const char* name : {".rotalux-x.tmp", "notes.txt", "bad name.led", "broken.led"}) {
    QFile file(QString::fromStdString(Folder() + "/" + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Row:09Eng:0\r\n");
  }
  ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("folder.led"));

  const std::vector<StoredEntry> entries = store_.List();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "broken");
  EXPECT_EQ(entries[1].name, "kept");
  const StoredRead broken = store_.Read("broken");
  EXPECT_EQ(broken.result, StoredRead::Result::Unreadable);
  EXPECT_NE(broken.fault.find("line 1"), std::string::npos) << broken.fault;
  EXPECT_EQ(store_.Read("folder").result, StoredRead::Result::Unreadable);
}

// A write cut short (here by a file-size limit, as a full disk would) leaves
// the table that stood, whole, and nothing beside it.
TEST_F(TableStoreTest, AFailedWriteLeavesTheOldTable) {
  ASSERT_EQ(store_.Write("evening", TableOf("02HI000")), std::nullopt);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::optional<std::string> fault = store_.Write("evening", TableOf("03BYE000"));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("cannot be written"), std::string::npos) << *fault;
  const StoredRead read = store_.Read("evening");
  ASSERT_EQ(read.result, StoredRead::Result::Found);
  EXPECT_EQ(read.file, TableOf("02HI000"));
  EXPECT_EQ(QDir(QString::fromStdString(Folder()))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"evening.led"});
}

}  // namespace
}  // namespace rotalux
