/*
 * Holds a state folder for one service with flock on rotaluxd.pid. The lock alone says whether a
 * service runs; the number in the file only names it, so a file left behind by an ended process
 * blocks nobody. Take and RunningService meet on the same path from LockPath.
 */
#include "service_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "files/shown_path.h"

namespace rotalux::daemon {

namespace {

constexpr char kLockFile[] = "rotaluxd.pid";

std::string LockPath(const std::string& stateDir) {
  return (std::filesystem::path(stateDir) / kLockFile).string();
}

// The process the file names.
std::optional<pid_t> ReadPid(int fd) {
  char text[32] = {};
  const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
  if (read <= 0) return std::nullopt;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return pid > 0 ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
}

}  // namespace

// The source is left with -1, or its destructor would close the descriptor and with it drop the
// lock.
ServiceLock::ServiceLock(ServiceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ServiceLock::~ServiceLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::variant<ServiceLock, std::string> ServiceLock::Take(const std::string& stateDir) {
  const std::string path = LockPath(stateDir);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return "cannot open " + ShownPath(path) + ": " + std::strerror(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept now, since reading the file and closing it may change errno.
    const int error = errno;
    const std::optional<pid_t> other = ReadPid(fd);
    ::close(fd);
    if (error != EWOULDBLOCK) return "cannot lock " + ShownPath(path) + ": " + std::strerror(error);
    return "another rotaluxd serves " + ShownPath(stateDir) +
           (other ? " (process " + std::to_string(*other) + ")" : std::string());
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Reached only with the lock held, so a start that loses never wipes the holder's number.
  // Emptying the file first leaves no rest of a longer number behind a shorter one.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    const int error = errno;
    ::close(fd);
    return "cannot write " + ShownPath(path) + ": " + std::strerror(error);
  }
  return ServiceLock(fd);
}

std::optional<pid_t> RunningService(const std::string& stateDir) {
  const std::string path = LockPath(stateDir);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<pid_t> pid;
  // Locked by a service that has not yet written its process: 0.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) pid = ReadPid(fd).value_or(0);
  ::close(fd);
  return pid;
}

}  // namespace rotalux::daemon
