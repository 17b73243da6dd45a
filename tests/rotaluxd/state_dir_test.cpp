/*
 * Covers the two steps toward a state folder: ResolveStateDir picks a path from the option,
 * systemd's folders, the user and the home, and MakeStateDir creates that path on disk. The first
 * is driven by a table of sources. The second runs in a fixture with a temporary folder and a
 * strict umask, and returns nothing on success or a message naming the obstacle.
 */
#include "state_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "support/file_system.h"

namespace rotalux::daemon {
namespace {

// The rows fill sources by position: option, systemd's folders, user name, home, and whether the
// system's folder exists. A row that omits the last gets its default.
struct StateDirCase {
  const char* what;
  StateDirSources sources;
  std::optional<std::string> expected;
};

TEST(StateDirTest, TheFirstSourceThatNamesAFolderWins) {
  const std::vector<StateDirCase> cases = {
      {"the option first", {"/opt/s", "/run/sd", "rotalux", "/home/u"}, "/opt/s"},
      {"then systemd's folder",
       {std::nullopt, "/var/lib/rotalux-x", "rotalux", "/home/u"},
       "/var/lib/rotalux-x"},
      {"the first of systemd's folders",
       {std::nullopt, "/var/lib/a:/var/lib/b", "u", "/h"},
       "/var/lib/a"},
      {"an empty option or variable counts as none",
       {"", "", "u", "/home/u"},
       "/home/u/.local/state/rotalux"},
      {"then the system user's",
       {std::nullopt, std::nullopt, "rotalux", "/home/r"},
       "/var/lib/rotalux"},
      {"a user named otherwise is not the system user",
       {std::nullopt, std::nullopt, "rotalux2", "/home/r"},
       "/home/r/.local/state/rotalux"},
      {"root takes the system's folder where there is one",
       {std::nullopt, std::nullopt, "root", "/root", true},
       "/var/lib/rotalux"},
      {"and its own where there is none",
       {std::nullopt, std::nullopt, "root", "/root", false},
       "/root/.local/state/rotalux"},
      {"another user keeps its own beside the system's",
       {std::nullopt, std::nullopt, "ann", "/home/ann", true},
       "/home/ann/.local/state/rotalux"},
      {"then the user's own",
       {std::nullopt, std::nullopt, "ann", "/home/ann"},
       "/home/ann/.local/state/rotalux"},
      {"no home, no folder", {std::nullopt, std::nullopt, "ann", std::nullopt}, std::nullopt},
      {"an empty home, no folder", {std::nullopt, std::nullopt, "ann", ""}, std::nullopt},
  };
  for (const StateDirCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ResolveStateDir(c.sources), c.expected);
  }
}

// st_mode holds the file type as well as the permissions, so one comparison checks both. A failed
// stat gives 0, which matches no folder.
mode_t ModeOf(const std::string& path) {
  struct stat status = {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

class MakeStateDirTest : public ::testing::Test {
 protected:
  // The umask must not narrow or widen the folders made.
  MakeStateDirTest() : umask_(::umask(0277)) {}
  // The umask belongs to the whole process, so it is put back for the tests that follow.
  ~MakeStateDirTest() override { ::umask(umask_); }

  // Members are initialised in the order declared, so the temporary folder exists before root
  // reads its path and before the umask changes.
  QTemporaryDir temporary;
  const std::string root = temporary.path().toStdString();

 private:
  mode_t umask_;
};

TEST_F(MakeStateDirTest, MissingFoldersAreMadeOwnerOnly) {
  // Under umask 0277 a plain mkdir with 0700 would give 0500, so 0700 at each level shows that the
  // umask had no say.
  const std::string state = root + "/home/.local/state/rotalux";
  EXPECT_EQ(MakeStateDir(state), std::nullopt);
  for (const std::string& made :
       {root + "/home", root + "/home/.local", root + "/home/.local/state", state}) {
    EXPECT_EQ(ModeOf(made), S_IFDIR | 0700) << made;
  }
}

TEST_F(MakeStateDirTest, AFolderAlreadyThereKeepsItsMode) {
  ASSERT_EQ(::mkdir((root + "/state").c_str(), 0755), 0);
  // The umask has turned the 0755 above into 0500, so the mode is set again here.
  ASSERT_EQ(::chmod((root + "/state").c_str(), 0755), 0);
  EXPECT_EQ(MakeStateDir(root + "/state"), std::nullopt);
  EXPECT_EQ(ModeOf(root + "/state"), S_IFDIR | 0755);
}

TEST_F(MakeStateDirTest, AFileInTheWayIsNamed) {
  ASSERT_TRUE(testing::PutFile(root + "/file", "x"));
  EXPECT_EQ(MakeStateDir(root + "/file"), root + "/file: not a folder");
  // The message names the file that blocks the path, not the folder asked for.
  EXPECT_EQ(MakeStateDir(root + "/file/state"), root + "/file: not a folder");
  EXPECT_EQ(testing::FileBytes(root + "/file"), "x");
}

}  // namespace
}  // namespace rotalux::daemon
