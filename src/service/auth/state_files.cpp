#include "service/auth/state_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "files/shown_path.h"

namespace rotalux {

namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kModeBits = 07777;

std::string Failed(const std::string& path, const std::string& what) {
  return ShownPath(path) + ": " + what + ": " + SystemReason(errno);
}

// The file open as `fd` made private and given to `owner`; the system's
// reason when it cannot be.
bool MakePrivate(int fd, std::optional<FileOwner> owner) {
  struct stat status = {};
  if (::fstat(fd, &status) != 0) return false;
  if (owner && (status.st_uid != owner->uid || status.st_gid != owner->gid) &&
      ::fchown(fd, owner->uid, owner->gid) != 0) {
    return false;
  }
  return (status.st_mode & kModeBits) == kPrivateMode || ::fchmod(fd, kPrivateMode) == 0;
}

// Before the atomic replacement, which passes a file's mode and owner on to
// its successor but makes a new one under the umask: a missing file is made
// here, empty, private and given to the owner; a regular one is made so.
// Returns whether the file was made here, so that a failed write removes it.
std::variant<bool, std::string> Prepare(const std::string& path, std::optional<FileOwner> owner) {
  const int existing = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (existing >= 0) {
    struct stat status = {};
    const bool regular = ::fstat(existing, &status) == 0 && S_ISREG(status.st_mode);
    const bool made = !regular || MakePrivate(existing, owner);
    const int error = errno;
    ::close(existing);
    errno = error;
    if (!made) return Failed(path, "cannot be made private");
    return false;
  }
  // A link is left to the atomic replacement, which replaces the file it names.
  if (errno == ELOOP) return false;
  if (errno != ENOENT) return Failed(path, "cannot be opened");
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
  if (fd < 0) return Failed(path, "cannot be made");
  const bool made = MakePrivate(fd, owner);
  const int error = errno;
  ::close(fd);
  if (!made) {
    ::unlink(path.c_str());
    errno = error;
    return Failed(path, "cannot be made private");
  }
  return true;
}

}  // namespace

std::optional<FileOwner> OwnerToGive(const std::string& folder, std::string& fault) {
  struct stat status = {};
  if (::stat(folder.c_str(), &status) != 0) {
    fault = Failed(folder, "cannot be looked at");
    return std::nullopt;
  }
  if (::geteuid() != 0 || (status.st_uid == ::geteuid() && status.st_gid == ::getegid())) {
    return std::nullopt;
  }
  return FileOwner{status.st_uid, status.st_gid};
}

std::variant<FolderLock, std::string> FolderLock::Take(const std::string& path,
                                                       std::optional<FileOwner> owner) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
  if (fd < 0) return Failed(path, "cannot be opened");
  FolderLock lock(fd);
  if (!MakePrivate(fd, owner)) return Failed(path, "cannot be made private");
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return Failed(path, "cannot be locked");
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileStamp::operator==(const FileStamp& other) const {
  return device == other.device && inode == other.inode &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
         size == other.size;
}

namespace {

FileStamp StampFrom(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_mtim, status.st_size};
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat status = {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return StampFrom(status);
}

std::variant<ReadFile, std::string> ReadStateFile(const std::string& path, std::size_t most) {
  // Not blocking, so that a FIFO under the name is refused rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    ReadFile none;
    none.absent = true;
    return none;
  }
  if (fd < 0) return Failed(path, "cannot be opened");
  auto open = std::shared_ptr<const int>(new int(fd), [](const int* held) {
    ::close(*held);
    delete held;
  });
  struct stat status = {};
  if (::fstat(fd, &status) != 0) return Failed(path, "cannot be read");
  if (const std::optional<std::string> reason = NotRegularReason(status.st_mode)) {
    return ShownPath(path) + ": " + *reason;
  }
  std::string bytes;
  char block[16 * 1024];
  while (bytes.size() <= most) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(path, "cannot be read");
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  if (bytes.size() > most) {
    return ShownPath(path) + ": is larger than " + std::to_string(most) + " bytes";
  }
  // An empty file is the one a first write makes before it puts the content
  // in place (see Prepare), or that a write cut short then left: it holds nothing.
  const bool empty = bytes.empty();
  return ReadFile{empty, std::move(bytes), StampFrom(status), std::move(open)};
}

std::optional<std::string> WritePrivateFile(const std::string& path, const std::string& bytes,
                                            std::optional<FileOwner> owner) {
  std::variant<bool, std::string> prepared = Prepare(path, owner);
  if (auto* fault = std::get_if<std::string>(&prepared)) return *fault;
  std::optional<std::string> fault = WriteFileAtomically(path, bytes);
  if (fault && std::get<bool>(prepared)) ::unlink(path.c_str());
  return fault;
}

std::optional<std::string> RemoveStateFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return std::nullopt;
  return Failed(path, "cannot be removed");
}

}  // namespace rotalux
