/*
 * Runs a render on the worker's one thread and posts response and responder on to io_. The runner
 * holds this worker by pointer, so it must not be called once the worker is gone.
 */
#include "render_worker.h"

#include <boost/asio/post.hpp>
#include <utility>

namespace rotalux::daemon {

RenderRunner RenderWorker::Runner() {
  return [this](std::function<HttpResponse()> render, Responder respond) {
    boost::asio::post(
        worker_, [this, render = std::move(render), respond = std::move(respond)]() mutable {
          HttpResponse response = render();
          boost::asio::post(io_, [respond = std::move(respond), response = std::move(response)] {
            respond(response);
          });
        });
  };
}

void RenderWorker::Stop() {
  worker_.stop();
  worker_.join();
}

}  // namespace rotalux::daemon
