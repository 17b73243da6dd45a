#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <string>
#include <vector>

namespace rotalux::daemon {

// What the service says once it serves, after "rotaluxd: ": every address
// with its real port and its scheme ("http", "https"), so that whoever
// started it on port 0 reads the port, and the state folder as shown:
// "listening on http://127.0.0.1:8466 and http://[::1]:8466; state in
// /var/lib/rotalux".
std::string StartLine(const std::vector<boost::asio::ip::tcp::endpoint>& endpoints,
                      const std::string& scheme, const std::string& shownStateDir);

}  // namespace rotalux::daemon
