/*
 * Collects the paths of watched files that a writer has closed, through one non-blocking inotify
 * descriptor. Two maps share the work: watches_ leads from path to watch descriptor for removal,
 * names_ leads back from descriptor to path when events are read. TakeWrites drains the queue and
 * drops a name only at IN_IGNORED.
 */
#include "platform/node_write_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rotalux {

NodeWriteWatch::NodeWriteWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) error_ = std::string("inotify: ") + std::strerror(errno);
}

NodeWriteWatch::~NodeWriteWatch() {
  if (fd_ >= 0) close(fd_);
}

bool NodeWriteWatch::Watch(const std::string& path) {
  if (fd_ < 0) return false;
  const int wd = inotify_add_watch(fd_, path.c_str(), IN_CLOSE_WRITE);
  if (wd < 0) {
    error_ = path + ": cannot be watched: " + std::strerror(errno);
    return false;
  }
  watches_[path] = wd;
  names_[wd] = path;
  return true;
}

void NodeWriteWatch::Unwatch(const std::string& path) {
  const auto watch = watches_.find(path);
  if (watch == watches_.end()) return;
  inotify_rm_watch(fd_, watch->second);
  // names_ keeps its entry; the IN_IGNORED that the removal queues lets TakeWrites drop it.
  watches_.erase(watch);
}

std::vector<std::string> NodeWriteWatch::TakeWrites() {
  std::vector<std::string> written;
  if (fd_ < 0) return written;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    // An empty queue makes the non-blocking read return -1, which ends the loop.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const auto name = names_.find(event->wd);
      if (name != names_.end()) {
        if (event->mask & IN_CLOSE_WRITE) written.push_back(name->second);
        // The watch has ended (removed, or its file gone): nothing more comes for it.
        if (event->mask & IN_IGNORED) names_.erase(name);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return written;
}

}  // namespace rotalux
