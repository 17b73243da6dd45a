#include "state_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/shown_path.h"

namespace rotalux::daemon {

namespace {

constexpr char kUserStateDir[] = "/.local/state/rotalux";
constexpr mode_t kStateDirMode = 0700;

bool Given(const std::optional<std::string>& value) {
  return value && !value->empty();
}

// `path` is a folder now, made if missing.
std::optional<std::string> MakeOne(const std::string& path) {
  struct stat status = {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return std::nullopt;
    return ShownPath(path) + ": not a folder";
  }
  const int statError = errno;
  const std::string cannot = "cannot make " + ShownPath(path) + ": ";
  if (statError != ENOENT) return cannot + std::strerror(statError);
  if (::mkdir(path.c_str(), kStateDirMode) != 0) {
    if (errno == EEXIST) return std::nullopt;  // made by someone else meanwhile
    return cannot + std::strerror(errno);
  }
  // The umask may have taken bits of the mode away.
  if (::chmod(path.c_str(), kStateDirMode) != 0) return cannot + std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ResolveStateDir(const StateDirSources& sources) {
  if (Given(sources.option)) return *sources.option;
  if (Given(sources.stateDirectory)) {
    return sources.stateDirectory->substr(0, sources.stateDirectory->find(':'));
  }
  if (sources.userName == kSystemUser || (sources.userName == "root" && sources.systemDirExists)) {
    return std::string(kSystemStateDir);
  }
  if (Given(sources.home)) return *sources.home + kUserStateDir;
  return std::nullopt;
}

std::optional<std::string> MakeStateDir(const std::string& path) {
  // Each parent in turn, so that every folder made is 0700.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (auto fault = MakeOne(path.substr(0, slash))) return fault;
  }
  return MakeOne(path);
}

}  // namespace rotalux::daemon
