#pragma once

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace rotalux {

// What one run of a built program gave.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

namespace detail {

inline std::string ReadBack(int fd) {
  std::string bytes;
  char block[4096];
  ssize_t got = 0;
  ::lseek(fd, 0, SEEK_SET);
  while ((got = ::read(fd, block, sizeof block)) > 0) bytes.append(block, got);
  ::close(fd);
  return bytes;
}

}  // namespace detail

// Runs the built program `name` with these arguments, bytes as a shell passes
// them, and waits for it to end, however long that takes: a run that hangs is
// ended by the test's timeout. A run that did not exit normally has the status
// -1. With `fileSizeLimit` every file it writes may grow to that many bytes
// only, and SIGXFSZ has its default action: what the program does about a
// full disk or a quota is its own. Plain fork and exec, which qemu's user-mode
// emulator runs as the kernel does (QProcess's clone flags it refuses).
inline CliRun RunProgramBytes(const std::string& name, const std::vector<std::string>& args,
                              std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const std::string program = ROTALUX_PROGRAM_DIR "/" + name;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Outputs go to memory files, so a long output never blocks the child.
  const int out = ::memfd_create("rotalux-cli-out", MFD_CLOEXEC);
  const int err = ::memfd_create("rotalux-cli-err", MFD_CLOEXEC);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    std::signal(SIGXFSZ, SIG_DFL);
    if (fileSizeLimit) {
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  pid_t waited = -1;
  do {
    waited = child > 0 ? ::waitpid(child, &status, 0) : -1;
  } while (waited < 0 && errno == EINTR);
  const bool exited = waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 127;
  return {exited ? WEXITSTATUS(status) : -1, detail::ReadBack(out), detail::ReadBack(err)};
}

// rotalux-cli with these arguments.
inline CliRun RunCliBytes(const std::vector<std::string>& args,
                          std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  return RunProgramBytes("rotalux-cli", args, fileSizeLimit);
}

// The same with arguments given as text; each is passed in the system's encoding.
inline CliRun RunProgram(const std::string& name, const QStringList& args) {
  std::vector<std::string> bytes;
  for (const QString& arg : args) bytes.push_back(QFile::encodeName(arg).toStdString());
  return RunProgramBytes(name, bytes);
}
inline CliRun RunCli(const QStringList& args) {
  return RunProgram("rotalux-cli", args);
}

}  // namespace rotalux
