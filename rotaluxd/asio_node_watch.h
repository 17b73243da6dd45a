#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <functional>
#include <string>

#include "platform/node_write_watch.h"
#include "service/fans/node_watch.h"

namespace rotalux::daemon {

// The fleet's watch of the real fans' nodes: inotify's descriptor read on
// the service's io_context whenever it turns readable. Each node another
// program has written to is told to `written`; a node that cannot be
// watched, or inotify not there at all, to `fault` as one line.
class AsioNodeWatch : public NodeWatch {
 public:
  AsioNodeWatch(boost::asio::io_context& io, std::function<void(const std::string& node)> written,
                std::function<void(const std::string& line)> fault);
  ~AsioNodeWatch() override;
  AsioNodeWatch(const AsioNodeWatch&) = delete;
  AsioNodeWatch& operator=(const AsioNodeWatch&) = delete;

  void Watch(const std::string& node) override;
  void Unwatch(const std::string& node) override;

 private:
  void Await();

  NodeWriteWatch watch_;
  // Waits on the watch's descriptor, which stays the watch's to close.
  boost::asio::posix::stream_descriptor descriptor_;
  std::function<void(const std::string&)> written_;
  std::function<void(const std::string&)> fault_;
};

}  // namespace rotalux::daemon
