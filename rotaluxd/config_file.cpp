/*
 * Reads a whole config file into memory, within a limit, and has ParseConfigFile turn it into
 * options. Failures to open or read come back marked unreadable; text that makes no sense does
 * not.
 */
#include "config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/shown_path.h"

namespace rotalux::daemon {

namespace {

// More than a config file ever holds; ParseConfigFile refuses what is longer.
constexpr std::size_t kMostRead = 64 * 1024 + 1;

}  // namespace

std::variant<DaemonOptions, ConfigFault> LoadConfigFile(const std::optional<std::string>& given) {
  const std::string path = given.value_or(kDefaultConfigFile);
  const std::string cannot = "cannot read " + ShownPath(path) + ": ";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only the default file may be missing, which gives empty options; a missing file named by the
    // caller is a fault.
    if (!given && errno == ENOENT) return DaemonOptions{};
    return ConfigFault{cannot + std::strerror(errno), true};
  }
  struct stat status = {};
  // One byte over the parser's limit: a longer file fills all 65537 bytes and is refused as too
  // long, not silently cut short.
  std::string text(kMostRead, '\0');
  std::size_t length = 0;
  std::string fault;
  if (::fstat(fd, &status) != 0) {
    fault = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    fault = "not a file";
  } else {
    while (length < text.size()) {
      const ssize_t got = ::read(fd, text.data() + length, text.size() - length);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fault = std::strerror(errno);
      if (got <= 0) break;
      length += static_cast<std::size_t>(got);
    }
  }
  ::close(fd);
  if (!fault.empty()) return ConfigFault{cannot + fault, true};
  text.resize(length);
  std::variant<DaemonOptions, UsageFault> options = ParseConfigFile(text, ShownPath(path));
  if (auto* usage = std::get_if<UsageFault>(&options)) return ConfigFault{usage->message};
  return std::get<DaemonOptions>(options);
}

}  // namespace rotalux::daemon
