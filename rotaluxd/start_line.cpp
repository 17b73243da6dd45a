/*
 * Builds the line by position: the first address follows a plain space, the last " and ", those
 * between a comma, so three read as A, B and C.
 */
#include "start_line.h"

#include "daemon_options.h"

namespace rotalux::daemon {

std::string StartLine(const std::vector<boost::asio::ip::tcp::endpoint>& endpoints,
                      const std::string& scheme, const std::string& shownStateDir) {
  std::string line = "listening on";
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    const bool last = i + 1 == endpoints.size();
    line += i == 0 ? " " : last ? " and " : ", ";
    line += scheme + "://" + EndpointText(endpoints[i]);
  }
  return line + "; state in " + shownStateDir;
}

}  // namespace rotalux::daemon
