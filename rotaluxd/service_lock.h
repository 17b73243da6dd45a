#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <variant>

namespace rotalux::daemon {

// The running service's hold on its state folder: a lock on a file there
// that names its process. One service a folder; and `rotaluxd status` learns
// from it whether one runs. The lock ends with the process, however it ends.
class ServiceLock {
 public:
  ServiceLock(ServiceLock&& other) noexcept;
  ServiceLock& operator=(ServiceLock&&) = delete;
  ~ServiceLock();

  // The lock, or why not (another service holds it: its process named).
  static std::variant<ServiceLock, std::string> Take(const std::string& stateDir);

 private:
  explicit ServiceLock(int fd) : fd_(fd) {}
  int fd_;
};

// The process of the service running on the folder, if one does (0 while
// it starts).
std::optional<pid_t> RunningService(const std::string& stateDir);

}  // namespace rotalux::daemon
