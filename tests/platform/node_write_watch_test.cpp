/*
 * Runs a NodeWriteWatch on ordinary files in a temporary directory and opens them with plain
 * system calls, as another program would. The fixture creates the files first, since a path must
 * exist to be watched; the tests then open and close them and compare what TakeWrites returns with
 * the closes that followed an open for writing. No data is written: the access mode of the open
 * decides what is told.
 */
#include "platform/node_write_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/file_system.h"

namespace rotalux {
namespace {

using Paths = std::vector<std::string>;

// Opens the file as another program would, and closes it.
void OpenAndClose(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  ::close(fd);
}

class NodeWriteWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(watch.Descriptor(), 0) << watch.Error();
    ASSERT_TRUE(testing::PutFile(node, ""));
    ASSERT_TRUE(testing::PutFile(other, ""));
  }

  // Comes before node and other, whose initialisers read its path, and outlives the watch, as
  // members are destroyed in reverse order.
  testing::TemporaryDirectory directory;
  const std::string node = directory.path() + "/hidraw0";
  const std::string other = directory.path() + "/hidraw1";
  NodeWriteWatch watch;
};

TEST_F(NodeWriteWatchTest, TellsOfEachCloseAfterWritingAndOfNoCloseAfterReading) {
  ASSERT_TRUE(watch.Watch(node));
  ASSERT_TRUE(watch.Watch(other));
  OpenAndClose(node, O_RDONLY);
  EXPECT_EQ(watch.TakeWrites(), Paths{});
  OpenAndClose(node, O_RDWR);
  OpenAndClose(other, O_RDWR);
  OpenAndClose(node, O_WRONLY);
  EXPECT_EQ(watch.TakeWrites(), (Paths{node, other, node}));
  // Taking also empties the list.
  EXPECT_EQ(watch.TakeWrites(), Paths{});
}

// The fleet unwatches a node before it opens it itself.
TEST_F(NodeWriteWatchTest, ClosesWhileUnwatchedAreNotToldButThoseBeforeAre) {
  ASSERT_TRUE(watch.Watch(node));
  OpenAndClose(node, O_RDWR);
  watch.Unwatch(node);
  OpenAndClose(node, O_RDWR);
  ASSERT_TRUE(watch.Watch(node));
  OpenAndClose(node, O_RDWR);
  EXPECT_EQ(watch.TakeWrites(), (Paths{node, node}));
}

TEST_F(NodeWriteWatchTest, FileThatIsNotThereCannotBeWatchedAndSaysWhy) {
  EXPECT_FALSE(watch.Watch(directory.path() + "/hidraw9"));
  EXPECT_EQ(watch.Error(),
            directory.path() + "/hidraw9: cannot be watched: No such file or directory");
}

}  // namespace
}  // namespace rotalux
