// rotalux-cli where it meets the file system: every writer past a file-size
// limit, targets and inputs that are not regular files, and names in any bytes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/file_system.h"
#include "support/table_snapshot.h"

namespace rotalux {
namespace {

using Args = std::vector<std::string>;
using Names = std::vector<std::string>;

class CliFileEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::PutFile(Path("in.led"), LedFile("Row:01Eng:1", {"02HI000"})));
  }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
  Names Entries() const { return testing::DirectoryEntries(dir_.path()); }

  testing::TemporaryDirectory dir_;
};

// Past the limit the write fails with EFBIG as it fails with ENOSPC on a full
// disk; SIGXFSZ keeps its default action, which would end the program.
TEST_F(CliFileEdges, EveryWriterThatFailsKeepsTheOldFileAndSaysWhyOnOneLine) {
  const std::string out = Path("out");
  const Args commands[] = {
      {"save-roundtrip", Path("in.led"), out},
      {"new", "-o", out, "HELLO"},
      {"image", Path("in.led"), "-o", out},
      {"preview", Path("in.led"), "-o", out + ".png"},
      {"preview", Path("in.led"), "-o", out + ".gif"},
      {"glyphs", "--png", out},
  };
  for (const Args& args : commands) {
    const std::string target = args[0] == "preview" ? args.back() : out;
    ASSERT_TRUE(testing::PutFile(target, "old"));
    const Names before = Entries();
    const CliRun run = RunCliBytes(args, 300);
    EXPECT_EQ(run.status, 1) << args[0] << " " << target;
    EXPECT_EQ(run.err, "rotalux-cli: " + target + ": cannot be written: File too large\n");
    EXPECT_EQ(testing::FileBytes(target), "old") << args[0];
    EXPECT_EQ(Entries(), before) << args[0];
    ASSERT_EQ(RunCliBytes(args).status, 0) << "without the limit " << args[0] << " writes";
    EXPECT_NE(testing::FileBytes(target), "old");
  }
}

TEST_F(CliFileEdges, TargetsThatAreNotRegularFilesAreRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  struct Case {
    std::string target;
    mode_t kind;
    std::string reason;
  };
  std::vector<Case> cases = {{Path("fifo"), S_IFIFO, "a FIFO"},
                             {Path("folder"), S_IFDIR, "a directory"}};
  // As root "image x.led -o /dev/hidraw0" must not delete the fan's node.
  if (testing::MakeNullDevice(Path("hidraw0"))) {
    cases.push_back({Path("hidraw0"), S_IFCHR, "a character device"});
  }
  const Names before = Entries();
  for (const Case& c : cases) {
    const CliRun run = RunCliBytes({"image", Path("in.led"), "-o", c.target});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "rotalux-cli: " + c.target + ": cannot be written: it is " + c.reason +
                           ", not a regular file\n");
    EXPECT_EQ(testing::KindAt(c.target), c.kind) << c.target;
    EXPECT_EQ(RunCliBytes({"save-roundtrip", Path("in.led"), c.target}).status, 1);
    EXPECT_EQ(testing::KindAt(c.target), c.kind) << c.target;
  }
  EXPECT_EQ(Entries(), before);
}

// Opening a FIFO for reading waits for a writer: a run that hung would be
// ended by the test's timeout.
TEST_F(CliFileEdges, AFifoGivenAsInputIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("f.led").c_str(), 0644), 0);
  for (const Args& args :
       {Args{"image", Path("f.led")}, Args{"frames", Path("f.led"), "--ticks", "1"},
        Args{"save-roundtrip", Path("f.led"), Path("out.led")}}) {
    const CliRun run = RunCliBytes(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "rotalux-cli: " + Path("f.led") +
                           ": cannot be opened: it is a FIFO, not a regular file\n");
  }
  EXPECT_EQ(Entries(), (Names{"f.led", "in.led"}));
}

TEST_F(CliFileEdges, NamesInAnyBytesAreOpenedWrittenAndShownOnOneLine) {
  const std::string gbk = Path("\xC4\xE3\xBA\xC3.led");  // a GBK name from a Chinese system
  const std::string latin1 = Path("in\xE9.bin");
  ASSERT_EQ(RunCliBytes({"new", "-o", gbk, "HI"}).status, 0);
  const CliRun image = RunCliBytes({"image", gbk, "-o", latin1});
  ASSERT_EQ(image.status, 0) << image.err;
  EXPECT_EQ(testing::FileBytes(latin1).size(), 640u);
  EXPECT_EQ(Entries(), (Names{"in.led", "in\xE9.bin", "\xC4\xE3\xBA\xC3.led"}));

  const CliRun missing = RunCliBytes({"image", Path("gone\n\xE9\x1B[2J.led")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "rotalux-cli: " + Path("gone\\n\\xe9\\x1b[2J.led") +
                             ": cannot be opened: No such file or directory\n");
  const CliRun extra = RunCliBytes({"image", Path("in.led"), "x\ny"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_EQ(extra.err, "rotalux-cli: image: unexpected argument 'x\\ny'\n");
}

TEST_F(CliFileEdges, UnknownModesAreQuotedOnOneLineByEveryCommand) {
  for (const std::string command : {"new", "render"}) {
    SCOPED_TRACE(command);
    const CliRun run = RunCliBytes({command, "--mode", "e\n\xE9", "-o", Path("m.led"), "A"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "rotalux-cli: " + command + ": unknown mode 'e\\n\\xe9' (en or cn)\n");
  }
}

}  // namespace
}  // namespace rotalux
