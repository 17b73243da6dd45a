#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace rotalux {

// The owner that files made in a folder are given: the folder's, when root
// makes them in a folder of another user's (sudo on a system service's
// folder), so that the service's user can still read and replace them.
struct FileOwner {
  uid_t uid;
  gid_t gid;
};
// None when files keep the maker's owner; the system's reason in `fault`
// when the folder cannot be looked at.
std::optional<FileOwner> OwnerToGive(const std::string& folder, std::string& fault);

// An exclusive flock on the lock file, held until the lock is destroyed.
class FolderLock {
 public:
  // The lock file is made 0600 if missing; waits for another holder.
  static std::variant<FolderLock, std::string> Take(const std::string& path,
                                                    std::optional<FileOwner> owner);
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// What tells one version of a file from the next: an atomic replacement
// makes a new inode, an edit in place changes the time or the size.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified = {};
  off_t size = 0;

  bool operator==(const FileStamp& other) const;
};

// The stamp of what stands under `path` now, links followed; none when
// nothing does or it cannot be looked at.
std::optional<FileStamp> StampOf(const std::string& path);

// A file as read: its bytes and stamp. It keeps the file open, so that its
// inode cannot be freed and given to a later version, which would then look
// like this one by its stamp.
struct ReadFile {
  bool absent = false;
  std::string bytes;
  FileStamp stamp;
  std::shared_ptr<const int> open;
};
// The regular file at `path`, at most `most` bytes, or "PATH: REASON".
std::variant<ReadFile, std::string> ReadStateFile(const std::string& path, std::size_t most);

// Replaces `path` atomically with a file of mode 0600, whatever the umask,
// given to `owner` when there is one. Returns "PATH: cannot be written: REASON".
std::optional<std::string> WritePrivateFile(const std::string& path, const std::string& bytes,
                                            std::optional<FileOwner> owner);

// Removes `path`; one that is not there is none. Returns "PATH: cannot be removed: REASON".
std::optional<std::string> RemoveStateFile(const std::string& path);

}  // namespace rotalux
