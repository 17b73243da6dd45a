// Where the program meets the file system: writes that fail halfway, names
// that are not files, and names that are not UTF-8.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/message_file_loader.h"
#include "files/message_file_writer.h"
#include "files/regular_file.h"
#include "files/shown_path.h"
#include "support/file_system.h"
#include "table/message_table.h"

namespace rotalux {
namespace {

using testing::DirectoryEntries;
using testing::FileBytes;
using testing::KindAt;
using testing::PutFile;

using Names = std::vector<std::string>;

// Gives each test a temporary directory of its own. Entries returns the names in sorted order, dot
// files included, so a comparison with it also shows a temporary file left behind.
class FileEdges : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
  Names Entries() const { return DirectoryEntries(dir_.path()); }

  testing::TemporaryDirectory dir_;
};

TEST(ShownPathTest, KeepsTextAndEscapesControlsAndBytesThatAreNotUtf8) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"/home/me/note.led", "/home/me/note.led"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD.led", "\xE4\xBD\xA0\xE5\xA5\xBD.led"},  // UTF-8 kept as it is
      {"a\nb\rc\td.led", "a\\nb\\rc\\td.led"},
      {"bell\x07 esc\x1B[2J del\x7F", "bell\\x07 esc\\x1b[2J del\\x7f"},
      {"in\xE9.led", "in\\xe9.led"},                         // Latin-1
      {"\xC4\xE3\xBA\xC3.led", "\\xc4\\xe3\\xba\\xc3.led"},  // GBK
      {"csi\xC2\x9B"
       "31m",
       "csi\\u009b31m"},                   // a C1 control in UTF-8
      {"over\xC0\xAF", "over\\xc0\\xaf"},  // overlong "/"
      {"surrogate\xED\xA0\x80", "surrogate\\xed\\xa0\\x80"},
      {"cut\xE4\xBD", "cut\\xe4\\xbd"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownPath(c.name), c.shown) << c.shown;
}

TEST_F(FileEdges, ReplacesTheFileKeepingItsModeAndLeavesNothingBeside) {
  const std::string path = Path("note.led");
  // Far longer than the new content, so a file written over in place without being cut would show
  // its old tail.
  ASSERT_TRUE(PutFile(path, std::string(20000, 'x')));
  // 0640 is neither the 0644 that a new file gets under the usual umask nor the 0600 of a private
  // one, so it can only come from the old file.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  EXPECT_EQ(WriteFileAtomically(path, "new"), std::nullopt);
  EXPECT_EQ(FileBytes(path), "new");
  struct stat status = {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), Names{"note.led"});
}

TEST_F(FileEdges, NewFileGetsTheModeOfAnyNewFile) {
  // The umask belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early. With 022 taken from 0666, a new file should have 0644.
  const mode_t mask = ::umask(022);
  const std::optional<std::string> fault = WriteFileAtomically(Path("new.led"), "new");
  ::umask(mask);
  ASSERT_EQ(fault, std::nullopt);
  struct stat status = {};
  ASSERT_EQ(::stat(Path("new.led").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// A key written where a readable file stood, or where none did, under a lax umask.
TEST_F(FileEdges, PrivateFileIsTheOwnersAloneWhetherNewOrReplacingAReadableOne) {
  const std::string replaced = Path("replaced.pem");
  ASSERT_TRUE(PutFile(replaced, "old"));
  ASSERT_EQ(::chmod(replaced.c_str(), 0644), 0);
  // A umask of 0 takes no permission away, so the 0600 below has to come from Access::Private
  // itself. The replaced file shows that private access does not keep the old mode, as the default
  // access does.
  const mode_t mask = ::umask(0);
  const auto fault_new = WriteFileAtomically(Path("new.pem"), "key", AtomicFile::Access::Private);
  const auto fault_replaced = WriteFileAtomically(replaced, "key", AtomicFile::Access::Private);
  ::umask(mask);
  ASSERT_EQ(fault_new, std::nullopt);
  ASSERT_EQ(fault_replaced, std::nullopt);
  for (const std::string& path : {Path("new.pem"), replaced}) {
    struct stat status = {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << path;
    EXPECT_EQ(FileBytes(path), "key");
  }
}

// As on a full disk: the write fails partway (here at a file-size limit),
// after part of the bytes went out.
// A writer killed mid-write leaves its temporary file; only such files go.
TEST_F(FileEdges, LeftTemporariesAreRemovedAndNothingElse) {
  // Each name misses the pattern of a temporary file, which is ".rotalux-", 16 lower-case hex
  // digits and ".tmp": no prefix at all, another ending, upper-case digits, a word instead of
  // digits, and a character before the prefix.
  const std::vector<std::string> kept = {"shop.led", ".rotalux-0123456789abcdef.led",
                                         ".rotalux-0123456789ABCDEF.tmp", ".rotalux-notes.tmp",
                                         "x.rotalux-0123456789abcdef.tmp"};
  for (const std::string& name : kept) ASSERT_FALSE(WriteFileAtomically(Path(name), "kept"));
  // As a writer leaves them: written partway, never renamed.
  for (const char* name : {".rotalux-0123456789abcdef.tmp", ".rotalux-ffffffffffffffff.tmp"}) {
    const int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "Row:0", 5), 5);
    ::close(fd);
  }
  // The result is empty although two files went, so it does not list what was removed. A folder
  // that does not exist gives an empty result as well.
  EXPECT_TRUE(RemoveLeftTemporaries(dir_.path()).empty());
  Names expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_TRUE(RemoveLeftTemporaries(Path("missing")).empty());
}

TEST_F(FileEdges, WriteThatFailsPartwayKeepsTheOldFileAndSaysWhy) {
  const std::string path = Path("note.led");
  ASSERT_TRUE(PutFile(path, "old content"));
  std::optional<std::string> whole;
  // Opened before the limit applies, so that its failure comes from writing and not from opening.
  AtomicFile streamed(Path("stream.gif"));
  bool streamWritten = streamed.Open();
  {
    // The limit lives only in this block, so it is gone before the checks. Both writers go well
    // past its 1000 bytes: one with 5000 at once, the other with up to 255000 in small pieces.
    const testing::FileSizeLimit limit(1000);
    whole = WriteFileAtomically(path, std::string(5000, 'n'));
    for (int block = 0; streamWritten && block < 1000; ++block) {
      streamWritten = streamed.Write(std::string(255, 'g'));
    }
    // The failure may show in a Write or only here, if bytes were still held back; the test
    // accepts either.
    if (streamWritten) streamWritten = streamed.Commit();
  }
  EXPECT_EQ(whole, path + ": cannot be written: File too large");
  EXPECT_FALSE(streamWritten);
  EXPECT_EQ(streamed.Error(), Path("stream.gif") + ": cannot be written: File too large");
  EXPECT_FALSE(streamed.Commit()) << "a failed file stays failed";
  EXPECT_EQ(FileBytes(path), "old content");
  // Neither stream.gif nor a temporary file is there, although `streamed` still exists: a failed
  // writer cleans up without waiting for its destructor.
  EXPECT_EQ(Entries(), Names{"note.led"});
}

TEST_F(FileEdges, FileGivenUpBeforeCommitLeavesNothing) {
  {
    // The inner block destroys the file without a Commit, and that has to remove what Open and
    // Write put on disk.
    AtomicFile file(Path("note.led"));
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("half"));
  }
  EXPECT_EQ(Entries(), Names{});
}

TEST_F(FileEdges, TargetsThatAreNotRegularFilesAreRefusedAndStayWhatTheyWere) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  const int socket = testing::BindSocket(Path("socket"));
  ASSERT_GE(socket, 0);
  ASSERT_EQ(::symlink("fifo", Path("link-to-fifo").c_str()), 0);
  struct Case {
    std::string path;
    mode_t kind;
    std::string reason;
  };
  // For the link, the reason names what it points to, while the kind is that of the link itself,
  // because KindAt does not follow links.
  std::vector<Case> cases = {
      {Path("fifo"), S_IFIFO, "it is a FIFO, not a regular file"},
      {Path("folder"), S_IFDIR, "it is a directory, not a regular file"},
      {Path("socket"), S_IFSOCK, "it is a socket, not a regular file"},
      {Path("link-to-fifo"), S_IFLNK, "it is a FIFO, not a regular file"},
  };
  // A device node of our own (only root may make one), never the system's.
  if (testing::MakeNullDevice(Path("device"))) {
    cases.push_back({Path("device"), S_IFCHR, "it is a character device, not a regular file"});
  }
  // Taken after the device node may have been added, so the comparison holds with or without root.
  const Names before = Entries();
  for (const Case& c : cases) {
    EXPECT_EQ(WriteFileAtomically(c.path, "x"), c.path + ": cannot be written: " + c.reason);
    // A rename over the target would have left a regular file here.
    EXPECT_EQ(KindAt(c.path), c.kind) << c.path;
  }
  EXPECT_EQ(Entries(), before);
  ::close(socket);
}

TEST_F(FileEdges, LinkToARegularFileReplacesTheFileAndKeepsTheLink) {
  ASSERT_EQ(::mkdir(Path("real").c_str(), 0755), 0);
  ASSERT_TRUE(PutFile(Path("real/note.led"), "old"));
  // A relative target is resolved from the folder of the link, not from the working directory.
  ASSERT_EQ(::symlink("real/note.led", Path("link.led").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere.led", Path("dangling.led").c_str()), 0);

  EXPECT_EQ(WriteFileAtomically(Path("link.led"), "new"), std::nullopt);
  EXPECT_EQ(KindAt(Path("link.led")), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(FileBytes(Path("real/note.led")), "new");
  // The replacement happens in the folder of the real file, so that is where a forgotten temporary
  // would lie.
  EXPECT_EQ(DirectoryEntries(Path("real")), Names{"note.led"});

  EXPECT_EQ(
      WriteFileAtomically(Path("dangling.led"), "new"),
      Path("dangling.led") + ": cannot be written: it is a link to a file that does not exist");
  // Nothing named nowhere.led appears: writing through a dangling link does not create its target.
  EXPECT_EQ(Entries(), (Names{"dangling.led", "link.led", "real"}));
}

TEST_F(FileEdges, NamesThatAreNotUtf8AreWrittenAndReadAsTheirBytes) {
  const std::string latin1 = Path("in\xE9.led");
  const std::string gbk = Path("\xC4\xE3\xBA\xC3.led");
  PlainMessageTable table(LanguageMode::Chinese);
  table.Row(0).SetText(u"\u4F60\u597D");
  table.RowsInUse = 1;
  for (const std::string& path : {latin1, gbk}) {
    ASSERT_EQ(WriteMessageFile(path, table), std::nullopt);
    // A fresh table, so the text compared below can only have come from the file.
    PlainMessageTable reread;
    EXPECT_EQ(LoadMessageFile(path, reread, Audience::Window), std::nullopt);
    EXPECT_EQ(reread.Row(0).Text(), u"\u4F60\u597D");
  }
  // Names sort by unsigned byte value, which puts "in" (0x69) before 0xC4.
  EXPECT_EQ(Entries(), (Names{"in\xE9.led", "\xC4\xE3\xBA\xC3.led"}));
}

TEST_F(FileEdges, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
  // Opening a FIFO without a writer for reading would wait for ever.
  ASSERT_EQ(::mkfifo(Path("fifo.led").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(Path("folder.led").c_str(), 0755), 0);
  const int socket = testing::BindSocket(Path("socket.led"));
  ASSERT_GE(socket, 0);
  struct Case {
    std::string path;
    std::string message;
  };
  // Reading /dev/zero would never reach an end, so it has to be refused by its kind and not by its
  // content.
  const Case cases[] = {
      {Path("fifo.led"), ": cannot be opened: it is a FIFO, not a regular file"},
      {Path("folder.led"), ": cannot be opened: it is a directory, not a regular file"},
      {"/dev/zero", ": cannot be opened: it is a character device, not a regular file"},
      {Path("socket.led"), ": cannot be opened: it is a socket, not a regular file"},
      {Path("missing.led"), ": cannot be opened: No such file or directory"},
  };
  for (const Case& c : cases) {
    PlainMessageTable table;
    // A refused load must leave the table as it was, and this text would show a table cleared too
    // early.
    table.Row(0).SetText(u"KEEP");
    EXPECT_EQ(LoadMessageFile(c.path, table, Audience::Window), c.path + c.message);
    EXPECT_EQ(table.Row(0).Text(), u"KEEP");
  }
  ::close(socket);
}

TEST_F(FileEdges, MessagesNameTheFileOnOneLine) {
  const std::string path = Path("two\nlines\x1B.led");
  ASSERT_TRUE(PutFile(path, ""));
  PlainMessageTable table;
  const std::string shown = dir_.path() + "/two\\nlines\\x1b.led";
  // Both audiences get the same escaped path, but only the command line is told the reason.
  EXPECT_EQ(LoadMessageFile(path, table, Audience::Window), shown + " error!");
  EXPECT_EQ(LoadMessageFile(path, table, Audience::CommandLine),
            shown + " error! (the file is empty)");
  // The line break is in the folder's name here, so the whole path has to be escaped, not just its
  // last part.
  EXPECT_EQ(WriteFileAtomically(Path("no\nfolder/x.led"), "x"),
            dir_.path() + "/no\\nfolder/x.led: cannot be written: No such file or directory");
}

TEST_F(FileEdges, ReaderStopsAtItsLimitWhateverTheFileSays) {
  std::string fault;
  const std::optional<std::string> status = ReadRegularFile("/proc/self/status", 10, fault);
  ASSERT_TRUE(status) << fault;
  // One byte more than the limit of 10 is returned, so a caller can tell a file that is too long
  // from one that just fits.
  EXPECT_EQ(status->size(), 11u) << "a file whose size says 0 is still read, up to the limit";
  ASSERT_TRUE(PutFile(Path("small"), "abc"));
  EXPECT_EQ(ReadRegularFile(Path("small"), 10, fault), "abc");
}

}  // namespace
}  // namespace rotalux
