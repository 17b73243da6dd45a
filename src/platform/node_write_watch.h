#pragma once

#include <map>
#include <string>
#include <vector>

namespace rotalux {

// Tells which watched files were closed by someone who had them open for
// writing (inotify's IN_CLOSE_WRITE): a fan's node another program has
// downloaded to. The inotify descriptor does not block; the program reads
// it whenever it is readable. Linux only, no toolkit.
class NodeWriteWatch {
 public:
  NodeWriteWatch();
  ~NodeWriteWatch();
  NodeWriteWatch(const NodeWriteWatch&) = delete;
  NodeWriteWatch& operator=(const NodeWriteWatch&) = delete;

  // -1 when inotify could not be set up; Error() then says why.
  int Descriptor() const { return fd_; }
  const std::string& Error() const { return error_; }

  // False when the file cannot be watched (gone, no rights); Error() says why.
  bool Watch(const std::string& path);
  // Closes after this are not told; those before it still are.
  void Unwatch(const std::string& path);

  // The files closed after a write since the last call, in order; closes of
  // one file that follow each other may come as one, as inotify merges them.
  std::vector<std::string> TakeWrites();

 private:
  int fd_ = -1;
  std::string error_;
  std::map<std::string, int> watches_;
  // What each watch descriptor named, kept until the kernel says it is gone,
  // so that events queued before an Unwatch keep their name.
  std::map<int, std::string> names_;
};

}  // namespace rotalux
