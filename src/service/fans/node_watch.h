#pragma once

#include <string>

namespace rotalux {

// Watches fans' nodes for writes by other programs. The fleet takes its
// node out of the watch while it opens the node itself (a probe, a
// download) and puts it back once it has closed it again: so every write
// the watch tells of is another program's.
class NodeWatch {
 public:
  virtual ~NodeWatch() = default;
  virtual void Watch(const std::string& node) = 0;
  virtual void Unwatch(const std::string& node) = 0;
};

}  // namespace rotalux
