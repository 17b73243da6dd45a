#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hidapi_backend.h"

namespace rotalux {
namespace {

namespace fs = std::filesystem;

// The real backend's lock on a file of the test's own standing in for a
// hidraw node: flock treats both alike.
class NodeLockTest : public ::testing::Test {
 protected:
  NodeLockTest() : node_(fs::temp_directory_path() / ("node-lock-" + std::to_string(getpid()))) {
    std::ofstream(node_.string()).put('\0');
  }
  ~NodeLockTest() override { fs::remove(node_); }

  // The descriptors of this process open on the node.
  std::vector<int> DescriptorsOnNode() const {
    std::vector<int> descriptors;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (fs::read_symlink(entry.path(), error) == node_) {
        descriptors.push_back(std::stoi(entry.path().filename()));
      }
    }
    return descriptors;
  }

  std::string Node() const { return node_.string(); }

  HidapiBackend backend_;
  fs::path node_;
};

// flock locks belong to open file descriptions, so two links in one program
// exclude each other as two programs do.
TEST_F(NodeLockTest, ASecondLockOnTheNodeIsRefusedAtOnceUntilTheFirstIsGone) {
  FanLockAttempt first = backend_.TryLock(Node());
  ASSERT_NE(first.lock, nullptr) << first.error;
  EXPECT_EQ(first.error, 0);

  const FanLockAttempt second = backend_.TryLock(Node());
  EXPECT_EQ(second.lock, nullptr);
  EXPECT_TRUE(second.InUse()) << second.error;

  first.lock.reset();
  EXPECT_EQ(DescriptorsOnNode(), std::vector<int>{});
  EXPECT_NE(backend_.TryLock(Node()).lock, nullptr);
}

TEST_F(NodeLockTest, AnotherProgramsLockOnTheNodeIsSeenAndTheBackendsIsSeenByIt) {
  const int other = open(Node().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(backend_.TryLock(Node()).InUse());
  // The refused attempt leaves no descriptor open.
  EXPECT_EQ(DescriptorsOnNode(), std::vector<int>{other});

  flock(other, LOCK_UN);
  const FanLockAttempt ours = backend_.TryLock(Node());
  ASSERT_NE(ours.lock, nullptr);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  close(other);
}

// A program the window starts must not inherit the fan, and holding it must
// never read a report or wait on the device.
TEST_F(NodeLockTest, TheLockIsHeldOnAReadOnlyNonBlockingDescriptorClosedOnExec) {
  const FanLockAttempt held = backend_.TryLock(Node());
  ASSERT_NE(held.lock, nullptr);
  const std::vector<int> descriptors = DescriptorsOnNode();
  ASSERT_EQ(descriptors.size(), 1u);
  const int descriptor = descriptors[0];
  EXPECT_TRUE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC);
  const int flags = fcntl(descriptor, F_GETFL);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  EXPECT_TRUE(flags & O_NONBLOCK);
}

TEST_F(NodeLockTest, ANodeThatCannotBeOpenedIsNotInUseButSaysWhy) {
  const FanLockAttempt missing = backend_.TryLock(Node() + ".gone");
  EXPECT_EQ(missing.lock, nullptr);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_FALSE(missing.InUse());
}

}  // namespace
}  // namespace rotalux
