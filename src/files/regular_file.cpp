#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace rotalux {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> NotRegularReason(mode_t mode) {
  const char* kind = nullptr;
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) {
    kind = "a directory";
  } else if (S_ISFIFO(mode)) {
    kind = "a FIFO";
  } else if (S_ISCHR(mode)) {
    kind = "a character device";
  } else if (S_ISBLK(mode)) {
    kind = "a block device";
  } else if (S_ISSOCK(mode)) {
    kind = "a socket";
  } else {
    kind = "a special file";
  }
  return std::string("it is ") + kind + ", not a regular file";
}

std::string SystemReason(int error) {
  return std::system_category().message(error);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t most,
                                           std::string& fault) {
  // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status = {};
  if (file.get() < 0) {
    const int error = errno;
    // A socket cannot be opened at all; say what it is rather than "No such device".
    const bool special = ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    fault =
        "cannot be opened: " + (special ? *NotRegularReason(status.st_mode) : SystemReason(error));
    return std::nullopt;
  }
  if (::fstat(file.get(), &status) != 0) {
    fault = "cannot be opened: " + SystemReason(errno);
    return std::nullopt;
  }
  if (const std::optional<std::string> reason = NotRegularReason(status.st_mode)) {
    fault = "cannot be opened: " + *reason;
    return std::nullopt;
  }
  // The size is only a first guess: a file that grows is still never read past the limit.
  const std::size_t wanted = most + 1;
  std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), wanted), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() == wanted) break;
      bytes.resize(std::min(wanted, bytes.size() * 2 + 4096));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      fault = "cannot be read: " + SystemReason(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace rotalux
