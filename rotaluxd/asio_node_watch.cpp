/*
 * Turns writes seen on fan nodes into callbacks on the io_context: a wait for readability hands on
 * the nodes written to, then arms the next wait. With no descriptor from the watch, `fault` is
 * told once at construction, and watching or unwatching a node then does nothing.
 */
#include "asio_node_watch.h"

#include <utility>

namespace rotalux::daemon {

AsioNodeWatch::AsioNodeWatch(boost::asio::io_context& io,
                             std::function<void(const std::string& node)> written,
                             std::function<void(const std::string& line)> fault)
    : descriptor_(io), written_(std::move(written)), fault_(std::move(fault)) {
  if (watch_.Descriptor() < 0) {
    fault_("other programs' downloads to the fans cannot be told: " + watch_.Error());
    return;
  }
  // From here two objects hold the one descriptor, so the destructor releases it; otherwise both
  // would close it.
  descriptor_.assign(watch_.Descriptor());
  Await();
}

AsioNodeWatch::~AsioNodeWatch() {
  // Cancels the wait; its handler, aborted, touches nothing of this.
  if (descriptor_.is_open()) descriptor_.release();
}

void AsioNodeWatch::Watch(const std::string& node) {
  if (descriptor_.is_open() && !watch_.Watch(node)) fault_(watch_.Error());
}

void AsioNodeWatch::Unwatch(const std::string& node) {
  if (descriptor_.is_open()) watch_.Unwatch(node);
}

void AsioNodeWatch::Await() {
  descriptor_.async_wait(boost::asio::posix::stream_descriptor::wait_read,
                         [this](const boost::system::error_code& error) {
                           if (error) return;
                           for (const std::string& node : watch_.TakeWrites()) written_(node);
                           Await();
                         });
}

}  // namespace rotalux::daemon
