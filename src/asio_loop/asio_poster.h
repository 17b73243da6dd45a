#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <functional>
#include <utility>

namespace rotalux {

// Runs each job later on `io`'s thread: how the simulated fans' plugs and
// unplugs reach the service, as udev's events reach it from outside.
inline std::function<void(std::function<void()>)> PosterOn(boost::asio::io_context& io) {
  return [&io](std::function<void()> job) { boost::asio::post(io, std::move(job)); };
}

}  // namespace rotalux
