#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <utility>

#include "files/regular_file.h"
#include "files/shown_path.h"

namespace rotalux {

namespace {

// Small writes (a GIF is written in blocks of 255 bytes) are gathered first.
constexpr std::size_t kBufferBytes = 64 * 1024;
// Names for the temporary file are drawn at random; a clash is tried again.
constexpr int kTemporaryNameTries = 100;
// The mode bits a replaced file passes on to its successor.
constexpr mode_t kModeBits = 07777;
constexpr mode_t kSharedMode = 0666;
constexpr mode_t kPrivateMode = 0600;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A temporary file is ".rotalux-" 16 hex digits ".tmp": hidden, and never a
// name a user or the service's stores give a file.
constexpr std::string_view kTemporaryPrefix = ".rotalux-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;

std::string TemporaryName(const std::string& directory, std::mt19937_64& random) {
  char suffix[kTemporaryDigits + 1];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  return directory + "/" + std::string(kTemporaryPrefix) + suffix + std::string(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Syncs the directory so the rename itself survives a crash. Some file
// systems cannot sync a directory; the file's own data is already on disk.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::~AtomicFile() {
  Cancel();
}

bool AtomicFile::Fail(const std::string& reason) {
  if (error_.empty()) error_ = ShownPath(path_) + ": cannot be written: " + reason;
  Cancel();
  return false;
}

bool AtomicFile::FailWithErrno() {
  return Fail(SystemReason(errno));
}

bool AtomicFile::Open() {
  return ResolveTarget() && CreateTemporary();
}

bool AtomicFile::ResolveTarget() {
  target_ = path_;
  struct stat status = {};
  if (::lstat(path_.c_str(), &status) != 0) return errno == ENOENT || FailWithErrno();
  if (S_ISLNK(status.st_mode)) {
    char* resolved = ::realpath(path_.c_str(), nullptr);
    if (resolved == nullptr) {
      if (errno == ENOENT) return Fail("it is a link to a file that does not exist");
      return FailWithErrno();
    }
    target_ = resolved;
    std::free(resolved);
  }
  return TargetStillRegular();
}

bool AtomicFile::TargetStillRegular() {
  struct stat status = {};
  if (::lstat(target_.c_str(), &status) != 0) return errno == ENOENT || FailWithErrno();
  if (const std::optional<std::string> reason = NotRegularReason(status.st_mode)) {
    return Fail(*reason);
  }
  return true;
}

bool AtomicFile::CreateTemporary() {
  const std::string directory = DirectoryOf(target_);
  std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < kTemporaryNameTries && fd_ < 0; ++attempt) {
    const std::string name = TemporaryName(directory, random);
    // 0666 under the umask: a new file gets the mode any other new file would.
    const mode_t mode = access_ == Access::Private ? kPrivateMode : kSharedMode;
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd_ >= 0) temporary_ = name;
    if (fd_ < 0 && errno != EEXIST) return FailWithErrno();
  }
  if (fd_ < 0) return FailWithErrno();

  // A replaced file keeps its mode, so a private file does not become readable
  // to others by being saved; and when root saves a user's file, its owner.
  struct stat old = {};
  if (::stat(target_.c_str(), &old) != 0) return true;
  const bool givesFileBack =
      ::geteuid() == 0 && (old.st_uid != ::geteuid() || old.st_gid != ::getegid());
  if (givesFileBack && ::fchown(fd_, old.st_uid, old.st_gid) != 0) return FailWithErrno();
  // A private file stays private even where it replaces one others could read.
  const mode_t mode = access_ == Access::Private ? kPrivateMode : old.st_mode & kModeBits;
  if (::fchmod(fd_, mode) != 0) return FailWithErrno();
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  buffer_.append(bytes);
  return buffer_.size() < kBufferBytes || Flush();
}

bool AtomicFile::Flush() {
  std::string_view rest = buffer_;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return FailWithErrno();
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  buffer_.clear();
  return true;
}

bool AtomicFile::SyncAndClose() {
  if (::fsync(fd_) != 0) return FailWithErrno();
  const int fd = std::exchange(fd_, -1);
  // A failed close can be the first report of a failed write (on NFS, say).
  if (::close(fd) != 0) return FailWithErrno();
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) return false;
  if (!Flush() || !SyncAndClose() || !TargetStillRegular()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return FailWithErrno();
  temporary_.clear();
  SyncDirectory(DirectoryOf(target_));
  return true;
}

void AtomicFile::Cancel() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, std::string()).c_str());
  buffer_.clear();
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                               AtomicFile::Access access) {
  AtomicFile file(path, access);
  if (file.Open() && file.Write(bytes) && file.Commit()) return std::nullopt;
  return file.Error();
}

std::vector<std::string> RemoveLeftTemporaries(const std::string& folder) {
  std::vector<std::string> faults;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!IsTemporaryName(entry.path().filename().string())) continue;
    if (::unlink(entry.path().c_str()) != 0 && errno != ENOENT) {
      faults.push_back(ShownPath(entry.path().string()) +
                       ": cannot be removed: " + SystemReason(errno));
    }
  }
  return faults;
}

}  // namespace rotalux
