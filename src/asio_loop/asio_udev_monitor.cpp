#include "asio_loop/asio_udev_monitor.h"

#include <utility>

namespace rotalux {

AsioUdevMonitor::~AsioUdevMonitor() {
  // Cancels the wait; its handler, aborted, touches nothing of this.
  if (descriptor_.is_open()) descriptor_.release();
}

bool AsioUdevMonitor::Register(std::function<void(DeviceChange)> onChange) {
  if (!events_.Open()) return false;
  onChange_ = std::move(onChange);
  descriptor_.assign(events_.Descriptor());
  Watch();
  return true;
}

void AsioUdevMonitor::Watch() {
  descriptor_.async_wait(boost::asio::posix::stream_descriptor::wait_read,
                         [this](const boost::system::error_code& error) {
                           if (error) return;
                           events_.Read(onChange_);
                           Watch();
                         });
}

}  // namespace rotalux
