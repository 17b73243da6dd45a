#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "service/api/render_runner.h"

namespace rotalux::daemon {

// Runs the service's renders one after another on a thread of their own, so
// a long render holds up no request, and answers each back on the service's
// io_context: the responder is called, and dropped, only there.
class RenderWorker {
 public:
  explicit RenderWorker(boost::asio::io_context& io) : io_(io) {}
  ~RenderWorker() { Stop(); }
  RenderWorker(const RenderWorker&) = delete;
  RenderWorker& operator=(const RenderWorker&) = delete;

  RenderRunner Runner();
  // Drops the renders not yet begun and waits for the one running.
  void Stop();

 private:
  boost::asio::io_context& io_;
  boost::asio::thread_pool worker_{1};
};

}  // namespace rotalux::daemon
